// The modern view's drawing as pixels the tests can look at: a figure drawn
// by the canvas renderer into an image of the view's size.
#pragma once

#include <cairo.h>

#include <string>

#include "canvas/canvas_renderer.h"
#include "tests/common/png_pixels.h"

namespace zeb::canvastest {

inline testkit::RgbaImage drawnImage(const CanvasRenderer& renderer, const CanvasView& view,
                                     const CanvasStyle& style = {}, const Overlays& overlays = {}) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, view.width, view.height);
    cairo_t* cr = cairo_create(surface);
    renderer.draw(cr, view, style, overlays);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    testkit::RgbaImage image;
    image.width = view.width;
    image.height = view.height;
    image.rgba.resize(size_t(view.width) * view.height * 4);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < view.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < view.width; ++x) {
            uint8_t* p = &image.rgba[(size_t(y) * view.width + x) * 4];
            p[0] = uint8_t(row[x] >> 16);
            p[1] = uint8_t(row[x] >> 8);
            p[2] = uint8_t(row[x]);
            p[3] = 255;
        }
    }
    cairo_surface_destroy(surface);
    return image;
}

inline CanvasRenderer rendererOf(Figure figure) {
    CanvasRenderer r;
    r.setFigure(std::move(figure));
    return r;
}

// A view of `width` x `height` device pixels centred on (cx, cy).
inline CanvasView viewAt(double cx, double cy, double pixelsPerUnit, int width = 200, int height = 160) {
    CanvasView v;
    v.centreX = cx;
    v.centreY = cy;
    v.pixelsPerUnit = pixelsPerUnit;
    v.width = width;
    v.height = height;
    return v;
}

// The sheet without its grid, so that only the figure leaves ink.
inline CanvasStyle noGrid() {
    CanvasStyle s;
    s.grid = false;
    return s;
}

}  // namespace zeb::canvastest
