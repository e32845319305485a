// The figure tests' common ground: a scratch folder per test, a figure
// written, checked against the schema and drawn by a renderer, the page's
// millimetres in the drawing, and the checks that a drawing shows a figure's
// ink where the figure has it and nowhere else.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/contacts.h"
#include "core/model.h"
#include "core/modelfile.h"
#include "platform/files.h"
#include "scene/figure.h"
#include "svg/svgwriter.h"
#include "svg_tools.h"

namespace zeb::svgtest {

namespace fs = std::filesystem;
using testkit::Drawing;

// Pixels per millimetre of the drawings: enough to tell a 0.25 mm line from
// the space beside it.
constexpr double PxPerMm = 12;

enum class Renderer { Rsvg, Chromium };
inline const char* rendererName(Renderer r) { return r == Renderer::Rsvg ? "rsvg-convert" : "chromium"; }
inline void PrintTo(Renderer r, std::ostream* os) { *os << rendererName(r); }

// The figure page: where a model point lands, in millimetres from the top left.
struct Page {
    Bounds bounds;
    double scale;
    double x(double mx) const { return (mx - bounds.left) * scale; }
    double y(double my) const { return (bounds.top - my) * scale; }
    double widthMm() const { return bounds.width() * scale; }
    double heightMm() const { return bounds.height() * scale; }
};

class SvgRender : public ::testing::Test {
protected:
    // The files stay for a look when a check failed.
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir);
    }

    fs::path dir = testkit::freshFolder("zeb-svg-render-" + std::to_string(::getpid()) + "-" + testName());

    // The test's name as one folder name ("Examples/ModelFigure..." has slashes).
    static std::string testName() {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name) {
            if (c == '/') c = '-';
        }
        return name;
    }

    // Writes the figure, checks it against the schema and draws it.
    Drawing written(const Figure& figure, double scale, const std::string& name, Renderer renderer,
                    std::string* text = nullptr) {
        const fs::path svg = dir / (name + ".svg");
        const std::string doc = svgDocument(figure, scale, name);
        testkit::writeFile(svg, doc);
        if (text) *text = doc;
        return drawn(svg, Page{figureBounds(figure, scale), scale}, renderer);
    }

    // Checks an SVG file of the page against the schema and draws it.
    Drawing drawn(const fs::path& svg, const Page& page, Renderer renderer) {
        const testkit::ShellRun valid = testkit::validateSvg(svg);
        EXPECT_EQ(valid.status, 0) << "xmllint: " << valid.output;
        const std::string name = svg.stem().string();
        const int width = static_cast<int>(std::lround(page.widthMm() * PxPerMm));
        const int height = static_cast<int>(std::lround(page.heightMm() * PxPerMm));
        const fs::path png = dir / (name + "-" + rendererName(renderer) + ".png");
        const testkit::ShellRun run = renderer == Renderer::Rsvg
                                          ? testkit::renderWithRsvg(svg, png, width)
                                          : testkit::renderWithChromium(svg, png, width, height);
        Drawing d;
        std::string error;
        EXPECT_TRUE(testkit::readPng(png.string(), d.image, error))
            << rendererName(renderer) << " drew nothing readable (" << error << "): " << run.output;
        d.pxPerMm = d.image.width / page.widthMm();
        EXPECT_NEAR(d.pxPerMm, PxPerMm, 0.1) << rendererName(renderer);
        return d;
    }
};

// Where a figure has ink, in page millimetres: boxes around each primitive.
struct InkBox {
    double x1, y1, x2, y2;
    bool holds(double x, double y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

inline std::vector<InkBox> inkBoxes(const Figure& f, const Page& page) {
    // Beyond a shape's geometry lie half its line width and the renderer's
    // anti-aliasing; an arrowhead reaches its length back from its tip.
    const double pad = 0.4, head = 2.2;
    std::vector<InkBox> boxes;
    auto add = [&](double mx1, double my1, double mx2, double my2, double extra) {
        const double ax = page.x(mx1), bx = page.x(mx2), ay = page.y(my1), by = page.y(my2);
        boxes.push_back({std::min(ax, bx) - extra, std::min(ay, by) - extra,
                         std::max(ax, bx) + extra, std::max(ay, by) + extra});
    };
    for (const FigureLine& l : f.lines) {
        // A closed polygon's last side runs back to its first point.
        const size_t sides = l.closed ? l.points.size() + 1 : l.points.size();
        for (size_t i = 1; i < sides; ++i) {
            const Point a = l.points[i - 1], b = l.points[i % l.points.size()];
            // A slanted segment: boxes along it, not the whole rectangle it spans.
            const int steps = 1 + static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) * page.scale / 0.5);
            for (int s = 0; s < steps; ++s) {
                const double t0 = double(s) / steps, t1 = double(s + 1) / steps;
                add(a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0, a.x + (b.x - a.x) * t1,
                    a.y + (b.y - a.y) * t1, pad);
            }
        }
    }
    for (const FigureArrowhead& a : f.arrowheads) add(a.tip.x, a.tip.y, a.tip.x, a.tip.y, head);
    for (const FigureRectangle& r : f.rectangles) add(r.x1, r.y1, r.x2, r.y2, pad);
    for (const FigureCircle& c : f.circles) {
        add(c.centre.x - c.radius, c.centre.y - c.radius, c.centre.x + c.radius, c.centre.y + c.radius, pad);
    }
    for (const FigureDot& d : f.dots) {
        add(d.centre.x - d.radius, d.centre.y - d.radius, d.centre.x + d.radius, d.centre.y + d.radius, pad);
    }
    for (const FigureConnector& c : f.connectors) {
        const double s = ConnectorHalfSize;
        add(c.at.x - s, c.at.y - s, c.at.x + s, c.at.y + s, pad);
    }
    for (const FigureText& t : f.texts) {
        const Bounds b = textBounds(t, page.scale);
        add(b.left, b.bottom, b.right, b.top, pad);
    }
    return boxes;
}

// What every figure's drawing must show: ink at each arrowhead's tip, each
// dot's centre, the middle of each block's and each input's top and bottom
// edges, the top and bottom of each circle; no ink outside the boxes of what
// the figure draws, and none cut by the page's edge (an arrowhead's barb may
// come within a third of a millimetre of it, so the band is 0.2 mm).
inline void expectFigureInk(const Drawing& d, const Figure& f, const Page& page, const std::string& what) {
    for (const FigureArrowhead& a : f.arrowheads) {
        // just inside the tip, back along the wire
        const double x = page.x(a.tip.x) - 0.35 * a.direction.x, y = page.y(a.tip.y) + 0.35 * a.direction.y;
        EXPECT_TRUE(d.inkNear(x, y, 0.2)) << what << ": arrowhead tip at " << a.tip.x << "," << a.tip.y;
    }
    for (const FigureDot& dot : f.dots) {
        EXPECT_TRUE(d.inkNear(page.x(dot.centre.x), page.y(dot.centre.y), 0.1))
            << what << ": junction dot at " << dot.centre.x << "," << dot.centre.y;
    }
    for (const FigureRectangle& r : f.rectangles) {
        const double mx = (r.x1 + r.x2) / 2;
        EXPECT_TRUE(d.inkNear(page.x(mx), page.y(r.y2), 0.2)) << what << ": top edge of block at " << mx;
        EXPECT_TRUE(d.inkNear(page.x(mx), page.y(r.y1), 0.2)) << what << ": bottom edge of block at " << mx;
    }
    for (const FigureConnector& c : f.connectors) {
        if (c.kind != ConnectorKind::Input) continue;
        EXPECT_TRUE(d.inkNear(page.x(c.at.x), page.y(c.at.y + ConnectorHalfSize), 0.2))
            << what << ": input square at " << c.at.x << "," << c.at.y;
    }
    for (const FigureCircle& c : f.circles) {
        EXPECT_TRUE(d.inkNear(page.x(c.centre.x), page.y(c.centre.y + c.radius), 0.2)) << what << ": circle top";
        EXPECT_TRUE(d.inkNear(page.x(c.centre.x), page.y(c.centre.y - c.radius), 0.2)) << what << ": circle bottom";
    }
    const std::vector<InkBox> boxes = inkBoxes(f, page);
    std::string first;
    const int stray = d.inkOutside(
        [&](double x, double y) {
            return std::any_of(boxes.begin(), boxes.end(), [&](const InkBox& b) { return b.holds(x, y); });
        },
        &first);
    EXPECT_EQ(stray, 0) << what << ": ink pixels outside everything the figure draws, the first at "
                        << first << " mm";
    const double w = page.widthMm(), h = page.heightMm();
    const int atEdge = d.inkOutside(
        [&](double x, double y) { return x > 0.2 && y > 0.2 && x < w - 0.2 && y < h - 0.2; }, &first);
    EXPECT_EQ(atEdge, 0) << what << ": ink at the page's edge, the first at " << first << " mm";
}

inline void loadModel(Model& model, const std::string& path) {
    std::unique_ptr<InputFile> in = openInput(path);
    ASSERT_TRUE(in) << path;
    readModel(model, *in, LoadMode::Load);
    deriveContacts(model);
    resolveAllWires(model);
}

}  // namespace zeb::svgtest
