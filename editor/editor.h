// ZEBEDIT's one global state record and the operations every command family
// shares (message line, prompt, text screen and back, redraw, waits, beeps,
// nearest-item searches, grid snap, free-slot searches, the loop's input step).
//
// Sections:
//   Keys             the key strings the commands compare with
//   EditorState      the fields of the command loop
//   Editor           model + platform + view + state, and the shared operations
// Command families live in their own files (see editor/commands.h).
#pragma once

#include <string>
#include <vector>

#include "canvas/canvas_view.h"
#include "core/model.h"
#include "core/options.h"
#include "editor/undo.h"
#include "platform/platform.h"
#include "scene/figure.h"
#include "screen/drawing.h"

namespace zeb {

// --- Keys -----------------------------------------------------------------
inline const std::string KeyEnter = "\r";
inline const std::string KeyEsc = "\x1b";
inline const std::string KeyBackspace = "\b";
inline const std::string KeyCtrlC = "\x03";
inline const std::string KeyCtrlY = "\x19";   // redo (Ctrl-Shift-Z arrives as it too)
inline const std::string KeyCtrlZ = "\x1a";   // undo

enum class Feedback { Normal, ElasticWire, ElasticBox };
enum class PromptShown { Normal, Wire };

// The two prompt lines of the command loop.
inline constexpr const char* NormalPrompt =
    "i=input, s=summer, b=block, o=output, w=wire, h=help, Q=quit";
inline constexpr const char* WirePrompt =
    "RET=Corner, b=Block, s=Summer, + (or - on summer) to connect, or ESC.";

// Distance returned by the nearest-item searches when there is no candidate.
inline constexpr float NoneNear = 1.0e6f;

struct EditorState {
    float cursorX = 0, cursorY = 0;
    float lastDx = 0, lastDy = 0;
    bool moved = false;
    float smallStepX = 4, smallStepY = 4, largeStepX = 64, largeStepY = 64;
    bool wireInProgress = false;
    Feedback feedback = Feedback::Normal;
    float anchorX = 0, anchorY = 0;
    PromptShown promptShown = PromptShown::Wire;
    bool autocorner = true;
    // Moves keep the wires at the moved elements horizontal and vertical
    // (editor/square_wires.h). It follows the view (on in the modern view,
    // off in the classic one) until F6 toggles it: from then on it is the
    // user's choice.
    bool squareWires = false;
    bool squareWiresChosen = false;
    bool attributesPending = false;
    int pendingBlock = 0;          // the block whose attributes are pending
    bool mousePresent = false;
    int mouseButtons = 0;
    int mouseRemX = 0, mouseRemY = 0;
    // Elastic box corners (translate), model units.
    float boxX1 = 0, boxY1 = 0, boxX2 = 0, boxY2 = 0;
    // The wire being drawn: its current start element and pin.
    int wireFrom = 0, wireFromPin = 0;
    // Time of the last error the editor survived (seconds since midnight).
    double lastErrorTime = 0;
    // A save, export or listing of this run could not be written: the
    // program's exit status is then 1.
    bool outputFailed = false;
    // The file the model was last saved to in this run ("" when none, or
    // when a load or clear came after it).
    std::string savedAs;
    Image cursorImage;
    // The current source contact of the wire being drawn (contact row).
    int wireSource = 0;
    // Where the output contact of the block whose attributes are pending lies
    // (the wire is re-anchored there after the attribute entry).
    float pendingOutX = 0, pendingOutY = 0;
    // Where the cursor image's own point lies in it (the crosshair's centre;
    // the small X of the keyboard's cursor has it at its top left).
    int cursorHotX = 0, cursorHotY = 0;
    // A rectangle dragged with the mouse on empty space: "D" (or Delete)
    // deletes, "Y" copies and "t" moves what lies inside it; Esc clears it.
    struct Selection {
        bool active = false;
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;   // x1 < x2, y1 < y2
    } selection;
    // The cursor and the view when the pointer last stood on the cursor: a
    // cursor moved since by keys or commands takes the pointer along.
    struct PointerSync {
        float cursorX = 0, cursorY = 0;
        View view;
        CanvasView canvas;
    } pointerSync;
    // The modern view (--view modern, F5): the drawing painted at the
    // window's resolution instead of the classic frame, and how it maps the
    // model onto the window (zoom, pan and resize change it; M and C reset it).
    bool modernView = false;
    CanvasView canvas;
    // How the modern view shows blocks' texts (zebedit --blocks).
    BlockTexts figureBlocks = BlockTexts::Titles;
    // The graphics screen shows the drawing (a redraw came after the last
    // change of screen mode), not one of the commands' own screens.
    bool drawingShown = false;
};

class Editor : public RedrawHooks {
public:
    Editor(Model& model, Platform& platform, const Options& options);

    Model& model;
    Platform& platform;
    Display& display;
    Options options;
    View view;
    EditorState st;
    UndoHistory history;

    bool blockDiagramMode() const { return !model.sketch; }

    // --- message line and prompts ----------------------------------------
    void clearMessageLine();      // 68 blanks at row 1, text position row 1 col 1
    void showPromptAgain();
    void printCoordinates();      // cursor x, y with "######" at row 1, column 69
    void message(const std::string& text);  // clear message line, print text
    // Clear the message line, print text, wait, clear the message line.
    void flash(const std::string& text, double seconds);
    // The same with the whole top row (the wire-end refusals use it).
    void flashTopRow(const std::string& text, double seconds);
    // Prints the prompt line that fits the wire state (no line feed).
    void printPrompt();
    // The proximity refusal of connectors and corners: "Too close to existing
    // contact." for 0.7 s, then cleared by 30 blanks.
    void refuseTooClose();

    // --- screens ---------------------------------------------------------
    void textScreen();
    void backToGraphics();
    void graphicsScreen();        // mode and colours only
    void recomputeSteps();
    void centreOnCursor();
    void redraw(bool blockTexts = true);

    // --- time and sound --------------------------------------------------
    void wait(double seconds) { platform.wait(seconds); }
    void beep() { platform.tone(2000, 0.2); }
    void nearMissBeep() { platform.tone(4000, 0.2); }

    // --- the loop's input step (also used by the commands' own loops) -----
    // Draws the cursor image by exclusive-or at the cursor (twice erases it).
    void drawCursor();
    // Cursor feedback and movement for one pass: animates the cursor (or the
    // elastic wire or box), moves it by mouse or by `key`, sets st.moved.
    // True when the pointer carried the cursor, so that `key` did nothing.
    bool feedbackAndMovement(const std::string& key);
    // Mouse buttons: a click (or double click) replaces the key.
    // With `mayDrag` (the command loop) a left press that the pointer drags
    // moves an element or draws a selection (editor/pointer.h) instead.
    std::string mouseButtonKey(const std::string& key, bool mayDrag = false);
    // Reads a key without waiting, runs feedback and movement and the mouse
    // buttons; returns the key (a click's key replaces it).
    std::string pollInput();
    // The space-bar rule: each coordinate to the nearest multiple of half the
    // grid spacing, halfway going down; then the coordinates are shown.
    void snapToHalfGrid();

    // --- searches and placement helpers -----------------------------------
    // Contact in use nearest (x, y) by Manhattan distance (lowest row wins
    // ties); 0 and NoneNear when there is none.
    int nearestContact(float x, float y, float& distance) const;
    // Element nearest (x, y) by its centre (lowest number wins ties).
    int nearestElement(float x, float y, float& distance) const;
    // Nearest grid point when the grid is shown, halfway going to the lower.
    void gridSnap(float& x, float& y) const;
    void gridSnapCursor() { gridSnap(st.cursorX, st.cursorY); }
    // Free-slot searches: the lowest free row, 0 when there is none. When the
    // search reaches the last row of its table the memory report is shown.
    // `report` false keeps the memory report back (the copy shows it itself,
    // with the counts of the tables as they end up).
    int freeElement(bool report = true);
    // First of `count` consecutive free contact rows.
    int freeContacts(int count, bool report = true);
    // The last link row is never used.
    int freeLink(bool report = true);
    // Releases contact rows c..c+count-1 (x = 30000, the rest 0).
    void releaseContacts(int c, int count);

    // RedrawHooks: the cursor and anchor survive a redraw.
    void beforeRedraw() override;
    void afterRedraw() override;
    void clearTopRow() override;  // 80 blanks at row 1, text position row 1 col 1

private:
    float savedCursorX_ = 0, savedCursorY_ = 0, savedAnchorX_ = 0, savedAnchorY_ = 0;
    std::vector<std::string> heldLines_;  // the wire resolution's messages, shown after the wires
};

}  // namespace zeb
