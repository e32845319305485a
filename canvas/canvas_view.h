// How the modern view maps the model plane (units, y up) onto the window
// (device pixels, y down): a centre, a scale and the window's size. The
// editor holds one; zoom, pan and resize change it, M and C reset it.
#pragma once

#include "scene/elementparts.h"
#include "screen/drawing.h"

namespace zeb {

// How the modern view maps the model plane (units, y up) onto the window (device pixels, y down).
struct CanvasView {
    double centreX = 0, centreY = 0;  // the model point at the window's centre
    double pixelsPerUnit = 4;         // device pixels per model unit (HiDPI included)
    int width = 0, height = 0;        // the window in device pixels
};

Point toDevice(const CanvasView&, Point model);
Point toModel(const CanvasView&, Point device);
// The model point under `device` stays there.
CanvasView zoomedAbout(const CanvasView&, Point device, double factor);
CanvasView pannedBy(const CanvasView&, double dxDevice, double dyDevice);
// Same scale, same centre.
CanvasView resized(const CanvasView&, int width, int height);
// What M and C set: the editor's view rectangle (with the classic screen's
// margin of a twentieth of it on every side) fitted into the window, aspect kept.
CanvasView showing(const View& editorView, int width, int height);

}  // namespace zeb
