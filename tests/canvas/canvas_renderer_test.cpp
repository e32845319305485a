/*
 * Draws small figures through the canvas renderer into memory and judges them by the darkness and
 * colour of pixels, with tolerances instead of reference images. A figure built here goes into a
 * renderer, a view fixes its centre and scale, and drawnImage returns the pixels; at the default
 * size of 200 x 160 the view's centre lies at pixel (100, 80). Line widths and text layouts are
 * also checked directly, without an image. Every drawing but those of the grid's own test leaves
 * the grid out, so that its dots do not count as ink.
 */
#include "canvas/canvas_renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/canvas/canvas_pixels.h"
#include "tests/common/case_names.h"

namespace zeb {
namespace {

using canvastest::drawnImage;
using canvastest::noGrid;
using canvastest::rendererOf;
using canvastest::viewAt;
using testkit::PrintTo;

Figure oneLine(std::vector<Point> points) {
    Figure f;
    f.lines.push_back({std::move(points)});
    return f;
}

TEST(CanvasRenderer, ASlantedWireHasAntiAliasedEdges) {
    // The slope of 0.4 makes the edges cross pixels at changing offsets. At 4 pixels per unit the
    // wire spans 160 x 64 pixels and stays inside the image.
    const CanvasRenderer r = rendererOf(oneLine({{-20, -7}, {20, 9}}));
    const testkit::RgbaImage image = drawnImage(r, viewAt(0, 0, 4), noGrid());
    int greys = 0, inked = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const int d = image.darkness(x, y);
            if (d > 0) ++inked;
            // The limits leave out pixels that are nearly white or nearly black, so only clearly
            // partial coverage counts as grey.
            if (d > 25 && d < 230) ++greys;
        }
    }
    // The wire is about 172 pixels long, so a drawn one passes easily. Checking this first tells a
    // wire that is not drawn from one with hard edges.
    ASSERT_GT(inked, 100) << "the wire was not drawn";
    // Along a slanted edge most pixels are partly covered.
    EXPECT_GT(greys, inked / 3) << greys << " grey of " << inked << " inked pixels";
}

struct WidthCase {
    const char* name;
    double pixelsPerUnit;
};

class LineWidths : public ::testing::TestWithParam<WidthCase> {};

// The ink across a horizontal and a vertical wire, in whole pixels' worth.
TEST_P(LineWidths, AreOneToTwoDevicePixelsAtScaleOne) {
    const double ppu = GetParam().pixelsPerUnit;
    // Dividing by the scale keeps the wires 120 pixels long in every case: the reach is 120 units
    // at 0.5 pixels per unit and 0.9375 units at 64.
    const double reach = 60 / ppu;  // the wires reach 60 pixels from the centre
    Figure f = oneLine({{-reach, 0}, {reach, 0}});
    f.lines.push_back({{{0, -reach}, {0, reach}}});
    // With odd sizes the centre falls at (100.5, 80.5), in the middle of a pixel and not on the
    // border between two.
    const testkit::RgbaImage image = drawnImage(rendererOf(f), viewAt(0, 0, ppu, 201, 161), noGrid());
    // Adds up the darkness along a strip of 40 pixels across one wire. The sum is the wire's width
    // however the ink is shared among neighbouring pixels: one full and one half-covered pixel
    // give 1.5.
    auto inkAcross = [&](bool horizontalWire) {
        double ink = 0;
        for (int i = 0; i < 40; ++i) {
            // The strip crosses its wire 20 pixels away from the centre, because at the centre the
            // other wire would add its own ink.
            const int x = horizontalWire ? 100 + 20 : 100 + i - 20;
            const int y = horizontalWire ? 80 + i - 20 : 80 + 20;
            ink += image.darkness(x, y) / 255.0;
        }
        return ink;
    };
    for (bool horizontal : {true, false}) {
        const double w = inkAcross(horizontal);
        // The limits are one and two pixels with a tenth to spare for rounding.
        EXPECT_GE(w, 0.9) << (horizontal ? "horizontal" : "vertical") << " wire at " << ppu << " px/unit";
        EXPECT_LE(w, 2.1) << (horizontal ? "horizontal" : "vertical") << " wire at " << ppu << " px/unit";
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, LineWidths,
                         ::testing::Values(WidthCase{"QuarterPixel", 0.5}, WidthCase{"Default", 4},
                                           WidthCase{"Zoomed", 12}, WidthCase{"Close", 64}),
                         testkit::CaseName());

TEST(CanvasRenderer, LineWidthsFollowTheDeviceScale) {
    CanvasStyle hidpi;
    hidpi.deviceScale = 2;
    const CanvasView v = viewAt(0, 0, 0.5);
    EXPECT_DOUBLE_EQ(canvasLineWidth(v, CanvasStyle{}), 1);
    EXPECT_DOUBLE_EQ(canvasLineWidth(v, hidpi), 2);
    // Far zoomed in, the width stops at two pixels times the device scale, here 2 x 2.
    EXPECT_DOUBLE_EQ(canvasLineWidth(viewAt(0, 0, 100), hidpi), 4);
}

// A block whose title is a typeset Set text.
Figure blockWithTitle(const std::string& set) {
    Figure f;
    f.rectangles.push_back({-8, -5, 8, 5});
    FigureText t;
    t.anchor = {0, 0};
    t.role = TextRole::BlockTitle;
    // An EXPECT and not an ASSERT, because an ASSERT needs a function returning void. The callers
    // therefore still receive a figure when the text is refused.
    EXPECT_TRUE(chooseText(set, "G", t));
    f.texts.push_back(t);
    return f;
}

TEST(CanvasRenderer, ABlocksSetTextIsDrawnInsideItAsWhenDrawnAlone) {
    const Figure block = blockWithTitle("$\\alpha_1$");
    // Makes sure the title is really typeset; with a plain text the comparison below would not
    // test what it is meant to.
    ASSERT_EQ(block.texts[0].content.kind, TextPiece::Kind::Markup);
    Figure textAlone;
    // The copy keeps the anchor, so the title falls on the same pixels in both drawings.
    textAlone.texts = block.texts;
    const CanvasView v = viewAt(0, 0, 6);
    const testkit::RgbaImage withBlock = drawnImage(rendererOf(block), v, noGrid());
    const testkit::RgbaImage alone = drawnImage(rendererOf(textAlone), v, noGrid());
    // Inside the block's outline (16 x 10 units, 96 x 60 pixels about the centre).
    int ink = 0, differing = 0;
    // The outline runs from 52 to 148 across and from 50 to 110 down. The scan stays 4 pixels
    // inside it, so the block's own border is not taken for a difference.
    for (int y = 80 - 26; y <= 80 + 26; ++y) {
        for (int x = 100 - 44; x <= 100 + 44; ++x) {
            if (alone.darkness(x, y) > 128) ++ink;
            if (std::abs(alone.darkness(x, y) - withBlock.darkness(x, y)) > 8) ++differing;
        }
    }
    EXPECT_GT(ink, 20) << "no ink where the title stands";
    EXPECT_EQ(differing, 0);
    // Nothing of the text spills outside the block.
    int spilt = 0;
    for (int y = 0; y < alone.height; ++y) {
        for (int x = 0; x < alone.width; ++x) {
            // Looks at the drawing without the block, since the outline's ink would count as spilt
            // text in the other. The limits lie 2 pixels inside the outline.
            if ((std::abs(x - 100) > 46 || std::abs(y - 80) > 28) && alone.darkness(x, y) > 0) ++spilt;
        }
    }
    EXPECT_EQ(spilt, 0);
}

TEST(CanvasRenderer, TypesetTextsFindAGlyphForEveryCharacter) {
    // Greek, scripts, symbols of formulas and accents: the Roman faces lack
    // some of them and the math and serif faces stand in.
    for (const char* set : {"$\\alpha_1 + \\beta^2$", "$K_p \\cdot \\omega \\to \\infty$", "\\'e t\\'e",
                            "$\\frac{1}{s}$", "$\\Delta \\leq \\sqrt{x}$"}) {
        FigureText t;
        ASSERT_TRUE(chooseText(set, "G", t)) << set;
        const TextLayout layout = layoutText(t, CanvasMillimetresPerUnit);
        size_t glyphs = 0;
        for (const GlyphRun& run : layout.runs) {
            for (const cairo_glyph_t& g : run.glyphs) {
                // Index 0 is the glyph a font shows for characters it lacks.
                EXPECT_NE(g.index, 0u) << set << ": a character has no glyph";
                ++glyphs;
            }
        }
        // Without this, an empty layout would pass, as the loop above would have nothing to check.
        EXPECT_GT(glyphs, 0u) << set;
    }
}

TEST(CanvasRenderer, AFractionHasItsBarBetweenTheLines) {
    FigureText t;
    t.content.text = "1";
    t.denominator = TextPiece{TextPiece::Kind::Plain, "s+1", "", {}};
    const TextLayout layout = layoutText(t, CanvasMillimetresPerUnit);
    // The bar is the only rule of the layout; the ASSERT also guards the access to the first rule
    // below.
    ASSERT_EQ(layout.rules.size(), 1u);
    // The starting values lie beyond any real baseline on the wrong side, so a layout without
    // glyphs fails both checks.
    double above = 1e9, below = -1e9;
    for (const GlyphRun& run : layout.runs) {
        for (const cairo_glyph_t& g : run.glyphs) {
            above = std::min(above, g.y);
            below = std::max(below, g.y);
        }
    }
    // y grows downward: the numerator's baseline above the bar, the denominator's below it.
    EXPECT_LT(above, layout.rules[0].y);
    EXPECT_GT(below, layout.rules[0].y);
}

TEST(CanvasRenderer, AFrameWalksOnlyWhatIsInView) {
    Figure f;
    // Blocks 16 units wide, one every 40 units, in a row from 0 to 39976.
    for (int i = 0; i < 1000; ++i) f.rectangles.push_back({i * 40.0, 0, i * 40.0 + 16, 10});
    const CanvasRenderer r = rendererOf(f);
    (void)drawnImage(r, viewAt(8, 5, 4, 200, 160), noGrid());
    // The view shows 50 units, from -17 to 33, which holds only the first block; the second begins
    // at 40. The count belongs to the latest drawing, so it is read before the next one.
    EXPECT_LE(r.lastDrawnItems(), 2u);
    EXPECT_GE(r.lastDrawnItems(), 1u);
    (void)drawnImage(r, viewAt(20000, 5, 0.05, 2000, 100), noGrid());
    // Now 2000 pixels at 0.05 per unit show 0 to 40000, the whole row, so nothing may be left out.
    EXPECT_EQ(r.lastDrawnItems(), 1000u);
}

TEST(CanvasRenderer, OverlaysAreDrawnOnTopInColour) {
    Overlays o;
    o.cursor = Point{10, 0};
    o.selection = ModelBox{-20, -15, -5, -5};
    const CanvasRenderer r = rendererOf(oneLine({{-30, 0}, {30, 0}}));
    const testkit::RgbaImage image = drawnImage(r, viewAt(0, 0, 4), noGrid(), o);
    // Points at a pixel's red, green, blue and alpha bytes inside the image, and is valid only as
    // long as the image is.
    auto pixel = [&](int x, int y) { return &image.rgba[(size_t(y) * image.width + x) * 4]; };
    // The crosshair's vertical arm above the cursor (10 units right of the centre): red.
    const uint8_t* arm = pixel(100 + 40, 80 - 7);
    EXPECT_GT(arm[0], 150);
    EXPECT_LT(arm[1], 100);
    // Inside the selection: tinted blue, not white and not grey.
    const uint8_t* inside = pixel(100 - 50, 80 + 40);
    // The pixel (50, 120) is the model point (-12.5, -10), well inside the selection and away from
    // its border and the wire.
    EXPECT_GT(inside[2], inside[0]);
    EXPECT_LT(inside[0], 250);
    // The wire under the crosshair's centre gap is still black: nothing was inverted.
    EXPECT_GT(image.darkness(100 + 40, 80), 100);
    // Without overlays the same pixels are white.
    const testkit::RgbaImage plain = drawnImage(r, viewAt(0, 0, 4), noGrid());
    EXPECT_EQ(plain.darkness(100 + 40, 80 - 7), 0);
    EXPECT_EQ(plain.darkness(100 - 50, 80 + 40), 0);
}

TEST(CanvasRenderer, TheGridIsLightAndThinsOutWhenZoomedOut) {
    Figure empty;
    const CanvasRenderer r = rendererOf(empty);
    CanvasStyle style;
    style.gridSpacing = 8;
    // Returns the number of inked pixels, not of dots, and stores the darkest value found through
    // the pointer.
    auto dots = [&](double ppu, int* darkest) {
        const testkit::RgbaImage image = drawnImage(r, viewAt(0, 0, ppu), style);
        int n = 0;
        *darkest = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const int d = image.darkness(x, y);
                if (d > 0) ++n;
                *darkest = std::max(*darkest, d);
            }
        }
        return n;
    };
    int darkest = 0;
    const int near = dots(2, &darkest);  // 16 px apart
    // Dots 16 pixels apart have about 125 places in the image, so 50 inked pixels are a low bar.
    EXPECT_GT(near, 50);
    EXPECT_LT(darkest, 80) << "grid dots should be light";
    const int far = dots(0.25, &darkest);  // 2 px apart: thinned to 8 px or more
    EXPECT_GT(far, 50);
    // The limit is 640 pixels. Dots left 2 pixels apart would have 8000 places; at 8 pixels there
    // are 500.
    EXPECT_LT(far, 200 * 160 / 50);
}

}  // namespace
}  // namespace zeb
