// The modern view's drawing: a Figure drawn with cairo at the window's
// native resolution, anti-aliased, on a white sheet with a light grid, and
// the overlays on top. Everything that does not change from frame to frame
// (the texts' glyphs, every item's extent) is worked out once when the
// figure is set, so a frame only walks the items it can see.
#pragma once

#include <cairo.h>

#include <vector>

#include "canvas/canvas_view.h"
#include "canvas/overlays.h"
#include "canvas/text_layout.h"
#include "scene/figure.h"

namespace zeb {

struct CanvasStyle {
    bool grid = true;
    double gridSpacing = 8;   // model units
    double deviceScale = 1;   // device pixels per window pixel (2 on a HiDPI screen)
};

// The figure's physical sizes (arrowheads, texts, line widths) are those of
// zebfig's figures at this scale, so the drawing is the printed figure magnified.
inline constexpr double CanvasMillimetresPerUnit = DefaultMillimetresPerUnit;

// Lines are as wide as the printed figure's at the view's scale, but never
// thinner than one device pixel nor thicker than two (times the device scale).
double canvasLineWidth(const CanvasView& view, const CanvasStyle& style);

class CanvasRenderer {
public:
    // Takes the figure to draw and lays out its texts.
    void setFigure(Figure figure);
    const Figure& figure() const { return figure_; }

    // Draws the sheet, the grid, the figure and the overlays over the whole
    // of `cr`'s target, which is view.width by view.height device pixels.
    void draw(cairo_t* cr, const CanvasView& view, const CanvasStyle& style, const Overlays& overlays) const;

    // How many items the last draw found in view (for the benchmarks and tests).
    size_t lastDrawnItems() const { return drawnItems_; }

private:
    enum class Kind { Line, Arrowhead, Rectangle, Circle, Dot, Connector, Text };
    struct Item {
        Kind kind;
        size_t index;
        ModelBox extent;  // model units, x1 <= x2, y1 <= y2
    };

    void drawGrid(cairo_t* cr, const CanvasView& view, const CanvasStyle& style, const ModelBox& seen) const;
    void drawOverlays(cairo_t* cr, const CanvasView& view, const CanvasStyle& style, const Overlays& o) const;

    Figure figure_;
    std::vector<TextLayout> layouts_;  // one per figure text
    std::vector<Item> items_;
    mutable size_t drawnItems_ = 0;
};

}  // namespace zeb
