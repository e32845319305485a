// What the modern view draws on top of the drawing each frame, in model
// units: the cursor, the wire being drawn, rubber bands and moving outlines,
// the selection. The editor fills it from its state; nothing here is drawn
// by exclusive-or, so the drawing under it is never disturbed.
#pragma once

#include <optional>
#include <vector>

#include "scene/elementparts.h"

namespace zeb {

// A rectangle in model units; the corners in any order.
struct ModelBox {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct Overlays {
    std::optional<Point> cursor;                    // a coloured crosshair
    std::vector<std::vector<Point>> elasticLines;   // the wire being drawn, and the like
    std::vector<ModelBox> boxes;                    // rubber bands and moving outlines
    std::optional<ModelBox> selection;              // the selection rectangle
    std::vector<ModelBox> selected;                 // the extents of the selected elements
};

}  // namespace zeb
