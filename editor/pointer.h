// The mouse where the pointer is (a window, or a key script with pointer
// items): the cursor stands on the model point under the pointer, snapped to
// the cursor's small steps; a cursor that keys or commands moved takes the
// pointer along unless the user moved it since; the wheel zooms and pans; a
// left drag moves an element or drags out a selection rectangle.
//
// Without an absolute pointer (a script's "mouse dx dy" motion counts) none
// of this runs and the cursor moves by the motion counts.
#pragma once

namespace zeb {

class Editor;

// True when the cursor lies outside what the screen shows of the model: the
// view rectangle, or in the modern view the canvas (which a larger window
// widens); the loop then centres the view on it.
bool cursorOutOfSight(const Editor& ed);
// The movement step by the pointer: true when the user moved it onto another
// snapped point and the cursor went there.
bool cursorToPointer(Editor& ed);
// The pointer onto the cursor when the cursor or the view changed since the
// two last agreed and the user has not moved the pointer since.
void pointerToCursor(Editor& ed);
// The wheel's steps since the last look: Ctrl+wheel zooms about the pointer
// (twice or half the magnification a step), the wheel pans up and down,
// Shift+wheel (and a sideways wheel) across.
void wheelView(Editor& ed);
// A left press (just counted) that the pointer drags while the button is
// held: an element under it moves as "m" moves it (one undo step), on empty
// space a selection rectangle is drawn; Esc lets go. True when the press was
// a drag (the pass then counts as a cursor move); false for a click (the
// button came up where it went down).
bool leftDrag(Editor& ed);

}  // namespace zeb
