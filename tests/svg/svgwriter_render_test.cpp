// SVG figures read by their real readers: xmllint against the figure schema,
// rsvg-convert and a headless Chromium drawing them, and the drawings checked
// pixel by pixel: ink where the diagram has it (block outlines, arrowhead
// tips, junction dots, minus marks, texts) and none outside what it draws.
#include "svg/svgwriter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/model.h"
#include "figure_ink.h"

namespace zeb {
namespace {

using namespace svgtest;

// ------------------------------------------------------------ a figure of known ink

// One of each primitive at a known place, 1 mm per model unit.
Figure knownFigure() {
    Figure f;
    f.rectangles.push_back({0, -5, 16, 5});
    FigureText title;
    title.anchor = {8, 0};
    title.sizeCode = 'n';
    title.sizeFactor = 1;
    title.role = TextRole::BlockTitle;
    title.content.kind = TextPiece::Kind::Markup;
    title.content.text = "$G$";
    f.texts.push_back(title);
    f.lines.push_back({{{20, 10}, {40, 10}}, true});
    f.arrowheads.push_back({{40, 10}, {1, 0}});
    const double len = std::hypot(16.0, 8.0);
    f.lines.push_back({{{20, -10}, {36, -2}}, true});
    f.arrowheads.push_back({{36, -2}, {16 / len, 8 / len}});
    f.dots.push_back({{48, 0}, 1});
    f.circles.push_back({{60, 0}, 4});
    f.connectors.push_back({ConnectorKind::Input, {-8, 0}});
    return f;
}

class KnownFigure : public SvgRender, public ::testing::WithParamInterface<Renderer> {};

TEST_P(KnownFigure, InkLiesWhereTheShapesAre) {
    const Figure f = knownFigure();
    const Page page{figureBounds(f, 1.0), 1.0};
    const Drawing d = written(f, 1.0, "known", GetParam());
    const std::string who = rendererName(GetParam());
    ASSERT_GT(d.image.width, 0);

    struct Probe {
        double x, y;   // model units
        bool ink;
        const char* what;
    };
    const Probe probes[] = {
        {8, 5, true, "block top edge"},          {8, -5, true, "block bottom edge"},
        {0, 3, true, "block left edge"},         {16, -3, true, "block right edge"},
        {3, -3, false, "inside the block"},      {13, 3, false, "inside the block"},
        {8, 3.5, false, "above the title"},
        {30, 10, true, "the wire"},              {30, 12, false, "beside the wire"},
        {40.9, 10, false, "beyond the arrowhead's tip"},
        {38.5, 11.4, false, "beyond the arrowhead's barb"},
        {48, 0, true, "the junction dot's centre"}, {48.6, 0, true, "inside the dot"},
        {50.2, 0, false, "beside the dot"},
        {64, 0, true, "the circle's right side"}, {60, 0, false, "the circle's centre"},
        {-6, 0, true, "the input square's right side"}, {-8, 0, false, "inside the input square"},
        {28, -6, true, "the slanted wire"},      {28, -3, false, "above the slanted wire"},
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(d.inkNear(page.x(p.x), page.y(p.y), 0.15), p.ink)
            << who << ": " << p.what << " at " << p.x << "," << p.y;
    }
    // The title, a 10 pt "G" (capitals about 2.5 mm high) centred on the block.
    EXPECT_TRUE(d.inkNear(page.x(8), page.y(0), 0.8)) << who << ": the block's title";
    // The arrowhead's body: filled across the wire 1.5 mm back from the
    // tip, 0.5 mm to each side, and narrower than a millimetre and a half.
    EXPECT_TRUE(d.inkNear(page.x(38.6), page.y(10.45), 0.1)) << who;
    EXPECT_TRUE(d.inkNear(page.x(38.6), page.y(9.55), 0.1)) << who;
    EXPECT_FALSE(d.inkNear(page.x(38.6), page.y(11.3), 0.1)) << who;
    // The slanted head points along its wire: a point 1.2 mm back along the
    // wire and 0.4 mm to its side is inside, 1.2 mm to its side is not.
    const double ux = 16 / std::hypot(16.0, 8.0), uy = 8 / std::hypot(16.0, 8.0);
    const double bx = 36 - 1.2 * ux, by = -2 - 1.2 * uy;
    EXPECT_TRUE(d.inkNear(page.x(bx - 0.4 * uy), page.y(by + 0.4 * ux), 0.1)) << who;
    EXPECT_TRUE(d.inkNear(page.x(bx + 0.4 * uy), page.y(by - 0.4 * ux), 0.1)) << who;
    EXPECT_FALSE(d.inkNear(page.x(bx - 1.3 * uy), page.y(by + 1.3 * ux), 0.1)) << who;
    expectFigureInk(d, f, page, who);
}

INSTANTIATE_TEST_SUITE_P(Renderers, KnownFigure, ::testing::Values(Renderer::Rsvg, Renderer::Chromium),
                         [](const auto& info) {
                             return std::string(info.param == Renderer::Rsvg ? "Rsvg" : "Chromium");
                         });

// ------------------------------------------------------------ model files

// A model file read and its contacts derived as the converters do.
struct ModelCase {
    const char* name;
    const char* path;  // from the source folder
    BlockTexts blocks;
};

void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.path; }

class ModelFigure : public SvgRender, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(ModelFigure, BothRenderersDrawTheDiagram) {
    const ModelCase& c = GetParam();
    Model model(200);
    loadModel(model, std::string(ZEB_SOURCE_DIR) + "/" + c.path);
    FigureOptions options;
    options.blocks = c.blocks;
    const Figure f = buildFigure(model, options);
    ASSERT_FALSE(f.lines.empty() && f.circles.empty() && f.rectangles.empty()) << c.path;
    const double scale = DefaultMillimetresPerUnit;
    const Page page{figureBounds(f, scale), scale};
    for (Renderer r : {Renderer::Rsvg, Renderer::Chromium}) {
        const Drawing d = written(f, scale, c.name, r);
        ASSERT_GT(d.image.width, 0);
        expectFigureInk(d, f, page, std::string(c.name) + " by " + rendererName(r));
        // Every text shows: ink at its anchor's line.
        for (const FigureText& t : f.texts) {
            const Bounds b = textBounds(t, scale);
            bool ink = false;
            for (double x = b.left; x <= b.right && !ink; x += 0.2 / scale) {
                ink = d.inkNear(page.x(x), page.y(t.anchor.y), 0.3);
            }
            EXPECT_TRUE(ink) << c.name << " by " << rendererName(r) << ": text " << t.content.text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ModelFigure,
    ::testing::Values(ModelCase{"loop", "examples/loop.zem", BlockTexts::Titles},
                      ModelCase{"loopFraction", "examples/loop.zem", BlockTexts::Fraction},
                      ModelCase{"mimo", "examples/mimo.zem", BlockTexts::Fraction},
                      ModelCase{"sketch", "examples/sketch.zem", BlockTexts::Titles},
                      ModelCase{"allkinds", "tests/svg/fixtures/allkinds.zem", BlockTexts::Titles},
                      ModelCase{"allkindsFraction", "tests/svg/fixtures/allkinds.zem", BlockTexts::Fraction},
                      ModelCase{"oddtexts", "tests/e2e/fixtures/zeb_odd_texts.zem", BlockTexts::Fraction}),
    [](const auto& info) { return std::string(info.param.name); });

// The diagram with every element kind: its texts as SVG shows them, and its
// minus marks and slanted wires where the model puts them.
TEST_F(SvgRender, EveryElementKindWithItsTexts) {
    Model model(200);
    loadModel(model, std::string(ZEB_TEST_DATA) + "/svg/fixtures/allkinds.zem");
    const Figure f = buildFigure(model, {});
    const double scale = DefaultMillimetresPerUnit;
    const Page page{figureBounds(f, scale), scale};
    std::string doc;
    const Drawing d = written(f, scale, "allkinds-texts", Renderer::Rsvg, &doc);

    // Set texts: scripts, Greek, italics; label codes; escaping; the Txt where
    // the Set text cannot be shown; PC characters as UTF-8. Sizes in mm: the
    // default (scriptsize) of the figure's text sizes, also for a text that
    // asks for tiny (no text is smaller than 7 pt), scripts 0.7 of the text,
    // a subscript lowered 0.22 em.
    const double normal = sizeFactor(0) * NormalTextPoints * MillimetresPerPoint;
    const double tiny = normal;
    const std::string shown[] = {
        "font-size=\"" + figureNumber(normal) + "\" text-anchor=\"middle\"><tspan font-style=\"italic\">G</tspan>"
        "<tspan dy=\"" + figureNumber(0.22 * normal) + "\" font-size=\"" + figureNumber(0.7 * normal) +
            "\" font-style=\"italic\">ol</tspan><tspan dy=\"" + figureNumber(-0.22 * normal) + "\">(</tspan>",
        ">Fallback</text>",
        "font-size=\"" + figureNumber(tiny) + "\">R &amp; &lt;ref&gt;</text>",  // \< \t: at least 7 pt, left
        "text-anchor=\"end\"",                                                 // \>: right-justified
        "\u03C9</tspan>",                                                      // \omega
        ">caf\u00E9 &quot;quoted&quot;</text>",
    };
    for (const std::string& s : shown) EXPECT_NE(doc.find(s), std::string::npos) << s << "\n" << doc;
    EXPECT_EQ(doc.find("mystery"), std::string::npos);

    // The figure has two minus marks (at the summer's top and bottom inputs)
    // and a slanted wire from the junction to the second block.
    int bars = 0;
    for (const FigureLine& l : f.lines) {
        if (l.minusOf >= 0) {
            // 2 mm long, horizontal.
            EXPECT_NEAR((l.points[1].x - l.points[0].x) * scale, MinusBarLengthMm, 1e-9);
            EXPECT_EQ(l.points[0].y, l.points[1].y);
            ++bars;
            const double mx = (l.points[0].x + l.points[1].x) / 2;
            EXPECT_TRUE(d.inkNear(page.x(mx), page.y(l.points[0].y), 0.15)) << "minus mark at " << mx;
        }
    }
    EXPECT_EQ(bars, 2);
    // Halfway along the slanted wire from (8, 0) to the block's input at (24, 16).
    EXPECT_TRUE(d.inkNear(page.x(16), page.y(8), 0.15));
    EXPECT_FALSE(d.inkNear(page.x(16), page.y(11), 0.15));
}

}  // namespace
}  // namespace zeb
