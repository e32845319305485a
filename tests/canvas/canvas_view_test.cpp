/*
 * Pins down the arithmetic between model units, where y grows upward, and device pixels, where y
 * grows downward. All tests but the last start from one 800 x 600 view and follow chosen points
 * through mapping, zooming, panning and resizing; the last fits a model rectangle into windows of
 * different shapes. The operations return a new view and leave the given one as it was, so old and
 * new can be compared.
 */
#include "canvas/canvas_view.h"
#include "tests/common/case_names.h"

#include <gtest/gtest.h>

#include <limits>

namespace zeb {
namespace {

// The centre is away from the origin on both axes and differs in sign, so a forgotten offset or a
// flipped axis shows up.
CanvasView window800x600() {
    CanvasView v;
    v.centreX = 10;
    v.centreY = -20;
    v.pixelsPerUnit = 4;
    v.width = 800;
    v.height = 600;
    return v;
}

void expectNear(Point a, Point b, double eps = 1e-9) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

TEST(CanvasView, CentreMapsToTheWindowsMiddleWithYDown) {
    const CanvasView v = window800x600();
    expectNear(toDevice(v, {10, -20}), {400, 300});
    // One unit right and up: four pixels right and four pixels up (smaller y).
    expectNear(toDevice(v, {11, -19}), {404, 296});
}

TEST(CanvasView, ToModelUndoesToDevice) {
    const CanvasView v = window800x600();
    // The tolerance is wider than the default because coordinates of 1e4 lose more to rounding on
    // the way there and back.
    for (Point p : {Point{0, 0}, Point{-123.5, 77.25}, Point{1e4, -1e4}})
        expectNear(toModel(v, toDevice(v, p)), p, 1e-7);
}

TEST(CanvasView, ZoomKeepsThePointUnderTheDevicePixel) {
    const CanvasView v = window800x600();
    // A pointer away from the middle forces the centre to move. It stands over (-59.25, -59); at
    // factor 2 the centre must go from (10, -20) to (-24.625, -39.5) to keep that point under it.
    const Point pointer{123, 456};
    const Point under = toModel(v, pointer);
    for (double factor : {2.0, 0.5, 1.25}) {
        const CanvasView z = zoomedAbout(v, pointer, factor);
        EXPECT_DOUBLE_EQ(z.pixelsPerUnit, v.pixelsPerUnit * factor);
        expectNear(toModel(z, pointer), under, 1e-9);
        EXPECT_EQ(z.width, v.width);
        EXPECT_EQ(z.height, v.height);
    }
}

TEST(CanvasView, ZoomRefusesFactorsThatWouldInvertOrBreakTheView) {
    const CanvasView v = window800x600();
    // NaN needs its own case because every ordered comparison with it is false, so a test for
    // factors of zero or less does not catch it.
    for (double factor : {0.0, -2.0, std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()}) {
        const CanvasView z = zoomedAbout(v, {1, 2}, factor);
        EXPECT_EQ(z.pixelsPerUnit, v.pixelsPerUnit);
        EXPECT_EQ(z.centreX, v.centreX);
    }
    // Repeated zooming stays within a usable range instead of reaching zero.
    CanvasView far = v;
    for (int i = 0; i < 200; ++i) far = zoomedAbout(far, {400, 300}, 0.5);
    EXPECT_GT(far.pixelsPerUnit, 0);
}

TEST(CanvasView, PanMovesTheDrawingWithThePointer) {
    const CanvasView v = window800x600();
    const Point model{30, 5};
    const Point before = toDevice(v, model);
    // The drawing goes 40 pixels right and 12 up, so at 4 pixels per unit the view's centre goes
    // the other way, from (10, -20) to (0, -23).
    const CanvasView p = pannedBy(v, 40, -12);
    expectNear(toDevice(p, model), {before.x + 40, before.y - 12});
    EXPECT_EQ(p.pixelsPerUnit, v.pixelsPerUnit);
}

TEST(CanvasView, ResizeKeepsScaleAndCentre) {
    const CanvasView v = window800x600();
    const CanvasView r = resized(v, 1600, 300);
    EXPECT_EQ(r.width, 1600);
    EXPECT_EQ(r.height, 300);
    EXPECT_EQ(r.pixelsPerUnit, v.pixelsPerUnit);
    expectNear(toDevice(r, {10, -20}), {800, 150});
    // A wider window shows more of the model: a point just off the old edge is now inside.
    const Point offEdge = toModel(v, {-10, 300});
    // The point 10 pixels left of the old window is at x = -92.5 in the model and lands at pixel
    // 390 in the wider one.
    EXPECT_GT(toDevice(r, offEdge).x, 0);
}

using testkit::PrintTo;

struct ShowingCase {
    const char* name;
    int width, height;
};

class ShowingCases : public ::testing::TestWithParam<ShowingCase> {};

TEST_P(ShowingCases, FitsTheViewRectangleWithTheAspectKept) {
    View view;
    // A rectangle of 208 x 160 units about the origin, with an aspect of 1.3.
    view.left = -104;
    view.right = 104;
    view.bottom = -80;
    view.top = 80;
    const ShowingCase c = GetParam();
    const CanvasView s = showing(view, c.width, c.height);
    EXPECT_EQ(s.width, c.width);
    EXPECT_EQ(s.height, c.height);
    const Point bottomLeft = toDevice(s, {-104, -80});
    const Point topRight = toDevice(s, {104, 80});
    // The whole rectangle is inside the window ...
    EXPECT_GE(bottomLeft.x, 0);
    EXPECT_LE(topRight.x, c.width);
    EXPECT_GE(topRight.y, 0);
    EXPECT_LE(bottomLeft.y, c.height);
    // ... centred, and filling the window along one of its axes but for the margin.
    EXPECT_NEAR(bottomLeft.x + topRight.x, c.width, 1e-9);
    // The gaps on opposite sides are equal exactly when the two edge coordinates add up to the
    // window's size.
    EXPECT_NEAR(bottomLeft.y + topRight.y, c.height, 1e-9);
    const double fillX = (topRight.x - bottomLeft.x) / c.width;
    const double fillY = (bottomLeft.y - topRight.y) / c.height;
    // The tighter axis has the larger fill, and there the window is 1.1 times the rectangle. At
    // 1600 x 600 the height decides, at 600 x 1600 the width.
    EXPECT_NEAR(std::max(fillX, fillY), 1.0 / 1.1, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Windows, ShowingCases,
                         ::testing::Values(ShowingCase{"Wide", 1600, 600},
                                           ShowingCase{"Tall", 600, 1600},
                                           ShowingCase{"FourByThree", 1280, 960}),
                         testkit::CaseName());

}  // namespace
}  // namespace zeb
