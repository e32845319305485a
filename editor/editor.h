// ZEBEDIT's one global state record and the operations every command family
// shares (message line, prompt, text screen and back, redraw, waits, beeps).
//
// Sections:
//   EditorState      the fields of the command loop
//   Editor           model + platform + view + state, and the shared operations
// Command families live in their own files (see editor/commands.h).
#pragma once

#include <string>

#include "core/drawing.h"
#include "core/model.h"
#include "core/options.h"
#include "platform/platform.h"

namespace zeb {

enum class Feedback { Normal, ElasticWire, ElasticBox };
enum class PromptShown { Normal, Wire };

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
    Image cursorImage;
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

    bool blockDiagramMode() const { return !model.sketch; }

    // --- message line and prompts ----------------------------------------
    void clearMessageLine();      // 68 blanks at row 1, text position row 1 col 1
    void showPromptAgain();
    void printCoordinates();      // cursor x, y with "######" at row 1, column 69
    void message(const std::string& text);  // clear message line, print text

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

    // RedrawHooks: the cursor and anchor survive a redraw.
    void beforeRedraw() override;
    void afterRedraw() override;
    void clearTopRow() override;  // 80 blanks at row 1, text position row 1 col 1
};

}  // namespace zeb
