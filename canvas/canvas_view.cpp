/*
 * Converts points between model and device coordinates and derives new views from old ones. The
 * two conversions undo each other, and zooming relies on that to hold a point still. Views are
 * never changed in place: each deriving function returns a copy, which the caller must keep.
 */
#include "canvas/canvas_view.h"

#include <algorithm>
#include <cmath>

namespace zeb {

namespace {

// Scales beyond these are of no use and would lose the mapping's precision.
constexpr double SmallestScale = 1e-3;
constexpr double LargestScale = 1e4;

}  // namespace

// Device y grows downward, hence the minus: at scale 4 in an 800 by 600 window centred on the
// origin, model (10, 10) lands on (440, 260).
Point toDevice(const CanvasView& v, Point model) {
    return {v.width / 2.0 + (model.x - v.centreX) * v.pixelsPerUnit,
            v.height / 2.0 - (model.y - v.centreY) * v.pixelsPerUnit};
}

Point toModel(const CanvasView& v, Point device) {
    return {v.centreX + (device.x - v.width / 2.0) / v.pixelsPerUnit,
            v.centreY - (device.y - v.height / 2.0) / v.pixelsPerUnit};
}

CanvasView zoomedAbout(const CanvasView& v, Point device, double factor) {
    // The negated test refuses NaN as well as zero and negative factors.
    if (!(factor > 0) || !std::isfinite(factor)) return v;
    const Point anchor = toModel(v, device);
    CanvasView z = v;
    // The new centre is worked out from this clamped scale, not from `factor`, so the anchor holds
    // even at a limit.
    z.pixelsPerUnit = std::clamp(v.pixelsPerUnit * factor, SmallestScale, LargestScale);
    // Move the centre so that `anchor` maps to `device` again.
    z.centreX = anchor.x - (device.x - v.width / 2.0) / z.pixelsPerUnit;
    z.centreY = anchor.y + (device.y - v.height / 2.0) / z.pixelsPerUnit;
    return z;
}

CanvasView pannedBy(const CanvasView& v, double dxDevice, double dyDevice) {
    CanvasView p = v;
    p.centreX -= dxDevice / v.pixelsPerUnit;
    p.centreY += dyDevice / v.pixelsPerUnit;
    return p;
}

CanvasView resized(const CanvasView& v, int width, int height) {
    CanvasView r = v;
    r.width = std::max(width, 0);
    r.height = std::max(height, 0);
    return r;
}

CanvasView showing(const View& editorView, int width, int height) {
    const double w = editorView.right - editorView.left;
    const double h = editorView.top - editorView.bottom;
    CanvasView c;
    c.width = std::max(width, 0);
    c.height = std::max(height, 0);
    c.centreX = (editorView.left + editorView.right) / 2.0;
    c.centreY = (editorView.bottom + editorView.top) / 2.0;
    // With an empty rectangle or window the default scale stays, which avoids a division by zero.
    if (w > 0 && h > 0 && c.width > 0 && c.height > 0) {
        const double margin = 1.0 + 2.0 / 20.0;
        // The tighter direction decides: 100 by 50 units in 1100 by 1100 pixels give min(10, 20) =
        // 10.
        c.pixelsPerUnit = std::clamp(std::min(c.width / (w * margin), c.height / (h * margin)),
                                     SmallestScale, LargestScale);
    }
    return c;
}

}  // namespace zeb
