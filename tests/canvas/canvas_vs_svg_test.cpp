// The modern view draws what zebfig prints: the same model's SVG figure,
// drawn by rsvg-convert at the same scale, has its blocks, summers and wires
// where the modern view has them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "canvas/canvas_renderer.h"
#include "svg/svgwriter.h"
#include "tests/canvas/canvas_pixels.h"
#include "tests/svg/figure_ink.h"

namespace zeb {
namespace {

using testkit::RgbaImage;

// The row (or column) of the darkest pixel within `reach` of `at`, scanning
// across an edge; -1 when there is no ink there.
int darkestAcross(const RgbaImage& image, int x, int y, bool vertical, int reach) {
    // Starting at 40 makes fainter pixels count as no ink. As only a darker pixel replaces the
    // best one, the topmost or leftmost wins among equals.
    int best = -1, darkest = 40;
    for (int d = -reach; d <= reach; ++d) {
        const int v = vertical ? image.darkness(x, y + d) : image.darkness(x + d, y);
        if (v > darkest) {
            darkest = v;
            best = (vertical ? y : x) + d;
        }
    }
    return best;
}

// The base fixture brings the folder the files below are written to; the name only groups the
// test.
class CanvasAgainstSvg : public svgtest::SvgRender {};

TEST_F(CanvasAgainstSvg, EdgesOfBlocksSummersAndWiresAgreeWithinTwoPixels) {
    for (const char* name : {"loop.zem", "mimo.zem"}) {
        SCOPED_TRACE(name);
        Model model(400);
        svgtest::loadModel(model, std::string(ZEB_SOURCE_DIR) + "/examples/" + name);
        const Figure figure = buildFigure(model, FigureOptions{});
        const double scale = CanvasMillimetresPerUnit;
        const Bounds b = figureBounds(figure, scale);
        const double wantPixelsPerUnit = 4;
        // A picture has a whole number of pixels, so the scale it really gets differs slightly
        // from the wanted one.
        const int widthPx = int(std::lround(b.width() * wantPixelsPerUnit));
        const std::filesystem::path svg = dir / "figure.svg";
        testkit::writeFile(svg, svgDocument(figure, scale, name));
        const std::filesystem::path png = dir / "figure.png";
        const testkit::ShellRun run = testkit::renderWithRsvg(svg, png, widthPx);
        RgbaImage printed;
        std::string error;
        ASSERT_TRUE(testkit::readPng(png.string(), printed, error)) << error << run.output;

        CanvasView v;
        v.width = printed.width;
        v.height = printed.height;
        // Takes the scale from the picture as it came out, not from the wanted 4. For bounds 100.1
        // units wide the picture has 400 pixels, which is 3.996 per unit; using 4 would let the
        // two drawings drift apart towards the right.
        v.pixelsPerUnit = printed.width / b.width();
        // Places the centre so that the view's left and top edges fall on those of the bounds. The
        // height is subtracted because y grows upward in the model.
        v.centreX = b.left + v.width / 2.0 / v.pixelsPerUnit;
        v.centreY = b.top - v.height / 2.0 / v.pixelsPerUnit;
        const RgbaImage shown = canvastest::drawnImage(canvastest::rendererOf(figure), v, canvastest::noGrid());

        int compared = 0;
        // Looks for the same edge in both pictures, starting from the pixel where the view puts
        // the model point. A failed ASSERT leaves only this lambda, so the remaining edges are
        // still compared, and the missing one is not counted.
        auto expectSameEdge = [&](Point model, bool vertical, const char* what) {
            const Point d = toDevice(v, model);
            const int x = int(std::floor(d.x)), y = int(std::floor(d.y));
            // Ink more than 4 pixels away is out of reach, so a distant line cannot stand in for a
            // missing edge.
            const int inPrint = darkestAcross(printed, x, y, vertical, 4);
            const int inView = darkestAcross(shown, x, y, vertical, 4);
            ASSERT_NE(inPrint, -1) << what << " at " << model.x << "," << model.y << " not in the SVG drawing";
            ASSERT_NE(inView, -1) << what << " at " << model.x << "," << model.y << " not in the modern view";
            EXPECT_LE(std::abs(inPrint - inView), 2) << what << " at " << model.x << "," << model.y;
            ++compared;
        };
        for (const FigureRectangle& r : figure.rectangles) {
            const double mx = (r.x1 + r.x2) / 2, my = (r.y1 + r.y2) / 2;
            expectSameEdge({mx, r.y2}, true, "block top");
            expectSameEdge({mx, r.y1}, true, "block bottom");
            // Probed a quarter of the height above the middle, since a wire meeting the block at
            // half height would put its own ink across the scan.
            expectSameEdge({r.x1, my + (r.y2 - r.y1) / 4}, false, "block left");
        }
        for (const FigureCircle& c : figure.circles) {
            expectSameEdge({c.centre.x, c.centre.y + c.radius}, true, "summer top");
            expectSameEdge({c.centre.x, c.centre.y - c.radius}, true, "summer bottom");
        }
        for (const FigureLine& l : figure.lines) {
            for (size_t i = 1; i < l.points.size(); ++i) {
                const Point p = l.points[i - 1], q = l.points[i];
                const bool horizontal = p.y == q.y, upright = p.x == q.x;
                // The two flags are equal for a slanted piece and for one of no length, and
                // neither has a single direction to scan across. Pieces shorter than 8 units,
                // about 32 pixels, are left out too.
                if (horizontal == upright || std::hypot(q.x - p.x, q.y - p.y) < 8) continue;
                // A third of the way along, clear of arrowheads and corners.
                expectSameEdge({p.x + (q.x - p.x) / 3, p.y + (q.y - p.y) / 3}, horizontal, "wire");
            }
        }
        // Keeps a model that yields hardly any edges from passing with next to nothing compared.
        EXPECT_GT(compared, 10);
    }
}

}  // namespace
}  // namespace zeb
