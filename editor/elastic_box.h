// The elastic box that "t" and "Y" draw as feedback: the rectangle itself and
// the key loop that sizes it or carries it with the cursor.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

namespace zeb {

class Editor;

// True when `key` is one of `keys`.
bool isKey(const std::string& key, std::initializer_list<const char*> keys);

// The feedback rectangle from corner A to corner B.
void setBox(Editor& ed, float ax, float ay, float bx, float by);

// The rectangle of "t" and "Y" when a selection was dragged: corner A
// (top left) in (ax, ay), the cursor on corner B (bottom right), the elastic
// box between them, and the selection cleared. False when there is none.
bool takeSelection(Editor& ed, float& ax, float& ay);

// The start of sizing that rectangle by keys: the message, corner A on the
// cursor snapped to the grid, the cursor on corner B four grid steps right
// and three down, the elastic box between them.
void startSizingBox(Editor& ed, float& ax, float& ay);

// Reads keys while `placeBox` puts the box where the cursor has it: true on
// RETURN, "c" or "m", false on Esc, Backspace or "w". The space bar snaps the
// cursor to the half grid.
bool followWithBox(Editor& ed, const std::function<void()>& placeBox);

}  // namespace zeb
