// Diagram drawing: the view and the full redraw, shared by all programs.
#pragma once

namespace zeb {

class Model;
class Display;
class Console;

struct View {
    float m = 1.0f;    // magnification (single precision, as the editor holds it)
    int cx = 0, cy = 0;
    int g = 8;         // grid spacing
    int hh = 0, hw = 0;
    int left = 0, right = 0, bottom = 0, top = 0;
    bool gridShown = true;
};

// Recomputes hh, hw and the view rectangle and sets the display's window.
void setView(View& view, Display& display);

// Things a redraw must save and restore around itself (the editor's cursor);
// the converters pass none.
class RedrawHooks {
public:
    virtual ~RedrawHooks() = default;
    virtual void beforeRedraw() {}
    virtual void afterRedraw() {}
    virtual void clearTopRow() {}
};

struct RedrawOptions {
    bool blockTexts = true;  // false: leave block texts out ("e" display)
    bool frame = true;
    bool grid = true;        // honoured only when view.gridShown
};

// The full redraw of a model whose wires were resolved (resolveAllWires).
// Returns false when it met a wire without contact rows: the redraw stops
// there, the wires after it and the grid undrawn.
bool fullRedraw(const Model& model, const View& view, Display& display, Console& console,
                RedrawHooks* hooks = nullptr, RedrawOptions options = {});

void drawElement(const Model& model, int i, Display& display, Console& console,
                 bool blockTexts = true, int colour = -1);
void drawArrowhead(Display& display, double fx, double fy, double tx, double ty, bool negative,
                   int colour);
void drawGrid(const View& view, Display& display);
// Label text on the screen through the stroke font.
void drawText(Display& display, Console& console, const char* text, double x, double y, int kind,
              int colour = -1);

}  // namespace zeb
