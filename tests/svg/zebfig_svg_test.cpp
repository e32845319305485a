// ZEBFIG's ".svg" outputs, made by the program as a user runs it and read by
// the real readers: the figure schema, rsvg-convert and headless Chromium.
#include <gtest/gtest.h>

#include "analysis/diagram_analysis.h"
#include "figure_ink.h"
#include "scene/figure_fit.h"
#include "tests/common/process.h"

namespace zeb {
namespace {

using namespace svgtest;

class ZebfigSvg : public SvgRender {
protected:
    // ZEBFIG run in the test's folder.
    testkit::ShellRun zebfig(const std::string& args) {
        return testkit::runShell(dir, testkit::shellQuoted(std::string(ZEB_BIN_DIR) + "/zebfig") + " " + args);
    }
    // The figure ZEBFIG draws of a model at a scale, built here as it builds
    // it: with numbers, the connectors of a model never exported numbered as
    // the export numbers them.
    static Figure figureOf(const std::string& model, const FigureOptions& options) {
        Model m(200);
        loadModel(m, model);
        if (options.numbers) {
            Model numbered = m;
            analyseDiagram(numbered);
            for (int e = 1; e <= m.modsize(); ++e) {
                if (m.item(e).itemt == KindInput || m.item(e).itemt == KindOutput) m.item(e).itemh = numbered.item(e).itemh;
            }
        }
        return buildFigure(m, options);
    }
};

const std::string Loop = std::string(ZEB_SOURCE_DIR) + "/examples/loop.zem";
const std::string AllKinds = std::string(ZEB_TEST_DATA) + "/svg/fixtures/allkinds.zem";

TEST_F(ZebfigSvg, LoopForAWebPageNextToItsOtherFigures) {
    const testkit::ShellRun run =
        zebfig(testkit::shellQuoted(Loop) + " -o loop.svg -o loop.tikz -o LOOP2.SVG");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(fs::exists(dir / "loop.tikz"));
    const std::string svg = testkit::readFile(dir / "loop.svg");
    EXPECT_EQ(testkit::readFile(dir / "LOOP2.SVG"), svg);  // the extension's case does not matter
    EXPECT_NE(svg.find("<title>loop.zem</title>"), std::string::npos) << svg;

    const Figure f = figureOf(Loop, {});
    const Page page{figureBounds(f, DefaultMillimetresPerUnit), DefaultMillimetresPerUnit};
    for (Renderer r : {Renderer::Rsvg, Renderer::Chromium}) {
        const Drawing d = drawn(dir / "loop.svg", page, r);
        ASSERT_GT(d.image.width, 0);
        expectFigureInk(d, f, page, std::string("zebfig's loop.svg by ") + rendererName(r));
        // The loop's own points: the summer's outline, the junction, the
        // feedback wire's corner, the minus mark below the feedback arrow.
        EXPECT_TRUE(d.inkNear(page.x(-36), page.y(0), 0.2)) << rendererName(r);
        EXPECT_TRUE(d.inkNear(page.x(32), page.y(0), 0.1)) << rendererName(r);
        EXPECT_TRUE(d.inkNear(page.x(32), page.y(-32), 0.2)) << rendererName(r);
        EXPECT_TRUE(d.inkNear(page.x(-28), page.y(-6), 0.3)) << rendererName(r);
        EXPECT_FALSE(d.inkNear(page.x(-32), page.y(0), 0.5)) << rendererName(r);
    }
}

TEST_F(ZebfigSvg, WidthScaleAndBlockTextsReachTheFile) {
    ASSERT_EQ(zebfig(testkit::shellQuoted(Loop) + " -o wide.svg --width 80").status, 0);
    EXPECT_NE(testkit::readFile(dir / "wide.svg").find("width=\"80mm\""), std::string::npos);
    ASSERT_EQ(zebfig(testkit::shellQuoted(Loop) + " -o scaled.svg --scale 1").status, 0);
    const Figure loop = fitFigure(figureOf(Loop, {}), 1);
    const std::string scaled = testkit::readFile(dir / "scaled.svg");
    EXPECT_NE(scaled.find("width=\"" + figureNumber(figureBounds(loop, 1).width()) + "mm\""),
              std::string::npos) << scaled;

    // Fraction mode with numbers: the polynomials in s and the block numbers.
    const testkit::ShellRun run =
        zebfig(testkit::shellQuoted(AllKinds) + " -o all.svg --blocks fraction --numbers");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string all = testkit::readFile(dir / "all.svg");
    // Block 2's Num [2 0 1] over its Den [1 0.5 0]: 2s² + 1 over s² + 0.5s, the
    // powers 0.7 of the text's size, raised 0.42 em.
    const double size = sizeFactor(0) * NormalTextPoints * MillimetresPerPoint;
    const std::string power = "<tspan dy=\"" + figureNumber(-0.42 * size) + "\" font-size=\"" +
                              figureNumber(0.7 * size) + "\">2</tspan><tspan dy=\"" + figureNumber(0.42 * size) + "\">";
    EXPECT_NE(all.find(">2<tspan font-style=\"italic\">s</tspan>" + power + "\u2009+\u20091</tspan></text>"),
              std::string::npos) << all;
    EXPECT_NE(all.find("><tspan font-style=\"italic\">s</tspan>" + power +
                       "\u2009+\u20090.5</tspan><tspan font-style=\"italic\">s</tspan></text>"),
              std::string::npos) << all;
    FigureOptions options;
    options.blocks = BlockTexts::Fraction;
    options.numbers = true;
    // What zebfig draws: the figure fitted to its scale.
    const Figure f = fitFigure(figureOf(AllKinds, options), DefaultMillimetresPerUnit);
    const Page page{figureBounds(f, DefaultMillimetresPerUnit), DefaultMillimetresPerUnit};
    const Drawing d = drawn(dir / "all.svg", page, Renderer::Rsvg);
    ASSERT_GT(d.image.width, 0);
    expectFigureInk(d, f, page, "all.svg in fraction mode");
}

}  // namespace
}  // namespace zeb
