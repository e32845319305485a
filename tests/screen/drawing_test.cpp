// Diagram drawing: the view rectangle and its screen mapping, and a headless
// redraw of a small diagram checked at the pixels that matter.
#include "screen/drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "base/error.h"
#include "core/contacts.h"
#include "core/model.h"
#include "platform/console.h"
#include "platform/display.h"
#include "tests/core/model_rows.h"
#include "tests/core/recording_console.h"

namespace zeb {
namespace {

using test::RecordingConsole;

class RecordingHooks : public RedrawHooks {
public:
    std::vector<std::string> calls;
    void beforeRedraw() override { calls.push_back("before"); }
    void afterRedraw() override { calls.push_back("after"); }
    void clearTopRow() override { calls.push_back("top row"); }
};

TEST(SetView, RectanglesAtSeveralMagnifications) {
    const struct {
        float m;
        int cx, cy;
        int hh, hw;
    } cases[] = {
        {1.0f, 0, 0, 104, 144},
        {2.0f, 0, 0, 56, 80},
        {0.25f, 0, 0, 392, 528},
        {4.0f, 16, -8, 32, 48},
        {1e6f, 0, 0, 8, 16},      // the smallest view
        {1e-6f, 0, 0, 24568, 32760},  // the largest: still within 16 bits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m);
        Display display;
        display.setMode(2);
        View view;
        view.m = c.m;
        view.cx = c.cx;
        view.cy = c.cy;
        setView(view, display);
        EXPECT_EQ(view.hh, c.hh);
        EXPECT_EQ(view.hw, c.hw);
        EXPECT_EQ(view.left, c.cx - c.hw);
        EXPECT_EQ(view.right, c.cx + c.hw);
        EXPECT_EQ(view.bottom, c.cy - c.hh);
        EXPECT_EQ(view.top, c.cy + c.hh);
    }
}

TEST(SetView, NonPositiveMagnificationIsTakenAsTheStartView) {
    for (float m : {0.0f, -2.0f, NAN}) {
        Display display;
        display.setMode(2);
        View view;
        view.m = m;
        setView(view, display);
        EXPECT_EQ(view.m, 1.0f);
        EXPECT_EQ(view.hh, 104);
        EXPECT_EQ(view.hw, 144);
    }
}

TEST(SetView, WindowHasMarginsOfOneTwentiethAndOneSeventhAtTheTop) {
    for (int mode : {2, 9}) {
        SCOPED_TRACE(mode);
        Display display;
        display.setMode(mode);
        View view;
        setView(view, display);
        // At magnification 1 the screen shows x -151.2..151.2, y -109.2..118.857.
        int px = 0, py = 0;
        display.toDevice(-151.2, 118.857, px, py);
        EXPECT_NEAR(px, 0, 1);
        EXPECT_NEAR(py, 0, 1);
        display.toDevice(151.2, -109.2, px, py);
        EXPECT_NEAR(px, display.width() - 1, 1);
        EXPECT_NEAR(py, display.height() - 1, 1);
        display.toDevice(0, 0, px, py);
        EXPECT_NEAR(px, display.width() / 2, 1);
        EXPECT_NEAR(py, display.height() * 118.857 / (118.857 + 109.2), 1);
    }
}

// The diagram: an input into a summer, a block, a corner, a junction, an
// output facing North, a negative feedback wire back into the summer from
// above through a corner, a lone output facing South, a lone junction and a
// label.
Model smallDiagram() {
    Model model(50);
    auto put = [&](int e, int kind, int x, int y, int w, int h, int d, const char* txt = "") {
        test::putElement(model, e, kind, x, y, w, h, d).itemtxt = txt;
    };
    put(1, KindInput, -80, 0, 0, 0, East);
    put(2, KindSummer, -48, 0, 4, 4, East);  // pins (-44,0) (-48,4) (-52,0) (-48,-4)
    put(3, KindBlock, 0, 0, 8, 5, East, "G");
    put(4, KindCorner, 32, 0, 0, 0, 0);
    put(5, KindJunction, 32, 40, 0, 0, 0);
    put(6, KindOutput, 80, 40, 0, 0, North);
    put(7, KindCorner, -48, 40, 0, 0, 0);
    put(8, KindOutput, 80, -48, 0, 0, South);
    put(9, KindLabel, 0, -64, 0, 0, 0, "abc");
    put(10, KindJunction, 100, -76, 0, 0, 0);  // off the grid dots
    auto wire = [&](int k, int from, int fromPin, int to, int toPin) {
        Link& link = model.link(k);
        link.linkfrom = static_cast<int16_t>(from);
        link.linkfrompin = static_cast<int16_t>(fromPin);
        link.linkto = static_cast<int16_t>(to);
        link.linktopin = static_cast<int16_t>(toPin);
    };
    wire(1, 1, 1, 2, 3);   // into the summer from the West
    wire(2, 2, 1, 3, 2);   // summer to block input
    wire(3, 3, 1, 4, 1);   // block output into a corner
    wire(4, 4, 1, 5, 1);   // up into the junction
    wire(5, 5, 1, 6, 1);   // junction to the output
    wire(6, -5, 1, 7, 1);  // negative, into a corner: no arrowhead, no bar
    wire(7, -7, 1, 2, 2);  // negative, down into the summer: arrowhead and bar
    return model;
}

class Redraw : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        display.setMode(GetParam());
        setView(view, display);
        model = smallDiagram();
        ASSERT_TRUE(deriveContacts(model).complete);
    }

    // What the editor does: the wires resolved (their messages shown), then the drawing.
    bool redraw(RedrawOptions options = {}) {
        for (const std::string& line : resolveAllWires(model).messages) console.printLine(line);
        return fullRedraw(model, view, display, console, &hooks, options);
    }

    int at(double x, double y) const {
        int px = 0, py = 0;
        display.toDevice(x, y, px, py);
        return display.pixel(px, py);
    }
    bool lit(double x, double y) const { return at(x, y) == display.foreground(); }
    bool dark(double x, double y) const { return at(x, y) == 0; }

    // Lit pixels strictly inside a model rectangle.
    int litInside(double x1, double y1, double x2, double y2) const {
        int ax = 0, ay = 0, bx = 0, by = 0;
        display.toDevice(x1, y2, ax, ay);
        display.toDevice(x2, y1, bx, by);
        int count = 0;
        for (int py = ay + 1; py < by; ++py) {
            for (int px = ax + 1; px < bx; ++px) count += display.pixel(px, py) == display.foreground();
        }
        return count;
    }

    Display display;
    View view;
    Model model{50};
    RecordingConsole console;
    RecordingHooks hooks;
};

TEST_P(Redraw, ResolvesEveryWireAndCallsTheHooksInOrder) {
    ASSERT_TRUE(redraw());
    EXPECT_EQ(console.text, "");
    for (int k = 1; k <= 7; ++k) {
        EXPECT_NE(model.link(k).linkfromcon, 0) << k;
        EXPECT_NE(model.link(k).linktocon, 0) << k;
    }
    EXPECT_EQ(model.link(7).linktocon, model.item(2).itemcon + 1);  // summer pin 2
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"before", "after", "top row"}));
}

TEST_P(Redraw, FrameBlockOutlineAndTexts) {
    ASSERT_TRUE(redraw());
    // The frame runs along the screen's edges.
    EXPECT_TRUE(lit(-151.2, 0));
    EXPECT_TRUE(lit(151.2, 0));
    EXPECT_TRUE(lit(0, -109.2));
    EXPECT_TRUE(lit(0, 104 + 104 / 20.0));
    // The block's outline.
    for (auto [x, y] : {std::pair{-8.0, -5.0}, {8.0, 5.0}, {-8.0, 5.0}, {8.0, -5.0}, {0.0, 5.0}, {0.0, -5.0}}) {
        EXPECT_TRUE(lit(x, y)) << x << "," << y;
    }

    // Without the grid (a dot lies at each centre) the texts show alone.
    ASSERT_TRUE(redraw({.grid = false}));
    EXPECT_GT(litInside(-7, -4, 7, 4), 0);    // the block's text
    EXPECT_GT(litInside(-6, -67, 6, -61), 0);  // the label's text

    // Without block texts the block is bare; the label keeps its text.
    ASSERT_TRUE(redraw({.blockTexts = false, .grid = false}));
    EXPECT_TRUE(lit(0, 5));
    EXPECT_EQ(litInside(-7, -4, 7, 4), 0);
    EXPECT_GT(litInside(-6, -67, 6, -61), 0);

    // Text display -1: bare blocks, labels as boxes 8 by 2.5.
    model.textDisplay = -1;
    ASSERT_TRUE(redraw({.grid = false}));
    EXPECT_EQ(litInside(-7, -4, 7, 4), 0);
    EXPECT_TRUE(lit(-4, -62.75));
    EXPECT_TRUE(lit(4, -65.25));
    EXPECT_TRUE(lit(0, -62.75));
    EXPECT_EQ(litInside(-3.5, -65, 3.5, -63), 0);
}

TEST_P(Redraw, OutputArrowheadPointsEastWhateverItsDirection) {
    ASSERT_TRUE(redraw());
    // Output 8 faces South and has no wires: its barbs lie West of the tip.
    EXPECT_TRUE(lit(80, -48));
    EXPECT_TRUE(lit(78.28, -47));
    EXPECT_TRUE(lit(78.28, -49));
    EXPECT_TRUE(dark(81.72, -47));
    EXPECT_TRUE(dark(81.72, -49));
    EXPECT_TRUE(dark(81, -46.28));  // where a South-pointing barb would end
}

TEST_P(Redraw, ArrowheadBarbsAndPolarityBar) {
    ASSERT_TRUE(redraw());
    // The negative wire 7 comes down into summer pin 2 at (-48, 4).
    EXPECT_TRUE(lit(-47, 5.72));
    EXPECT_TRUE(lit(-49, 5.72));
    EXPECT_TRUE(lit(-52, 5));  // the bar from (-53, 5) to (-51, 5)
    EXPECT_TRUE(lit(-53, 5));
    // Wire 2 into the block input is positive: no bar 3 units below it.
    EXPECT_TRUE(lit(-9.72, -1));
    EXPECT_TRUE(dark(-9.72, -3));
}

TEST_P(Redraw, NoArrowheadIntoACornerOrAJunction) {
    ASSERT_TRUE(redraw());
    // Wire 4 goes up into the junction at (32, 40): no barbs below it.
    EXPECT_TRUE(lit(32, 20));
    EXPECT_TRUE(dark(31, 38.28));
    EXPECT_TRUE(dark(33, 38.28));
    // Wire 6 is negative and ends in the corner at (-48, 40): no bar either.
    EXPECT_TRUE(lit(-40, 40));
    EXPECT_TRUE(dark(-46.28, 43));
    EXPECT_TRUE(dark(-47.28, 43));
}

TEST_P(Redraw, JunctionIsFilledAndTheFillStaysInside) {
    ASSERT_TRUE(redraw({.grid = false}));
    EXPECT_TRUE(lit(100, -76));
    EXPECT_TRUE(dark(103, -76));
    EXPECT_TRUE(dark(92, -70));
}

TEST_P(Redraw, GridDotsOnMultiplesOfEight) {
    ASSERT_TRUE(redraw());
    for (int y = 64; y <= 96; y += 8) {
        for (int x = -136; x <= -104; x += 8) {
            EXPECT_TRUE(lit(x, y)) << x << "," << y;
            EXPECT_TRUE(dark(x + 4, y + 4)) << x + 4 << "," << y + 4;
        }
    }
    view.gridShown = false;
    ASSERT_TRUE(redraw());
    EXPECT_TRUE(dark(-136, 64));
    view.gridShown = true;
    ASSERT_TRUE(redraw({.grid = false}));
    EXPECT_TRUE(dark(-136, 64));
}

TEST_P(Redraw, EmptyModelIsFrameAndGridOnly) {
    model = Model(50);
    ASSERT_TRUE(redraw());
    EXPECT_TRUE(lit(-151.2, 0));
    EXPECT_TRUE(lit(0, 0));  // a grid dot
    EXPECT_TRUE(dark(4, 4));
    EXPECT_EQ(console.text, "");
}

TEST_P(Redraw, MissingContactStopsTheRedrawBeforeTheGrid) {
    model.link(5).linktopin = 2;  // outputs have one pin
    EXPECT_FALSE(redraw());
    EXPECT_EQ(console.text, "Insufficient contacts. Use `u' to check\n");
    EXPECT_NE(model.link(4).linkfromcon, 0);
    EXPECT_NE(model.link(6).linkfromcon, 0);  // resolved without a word, not drawn
    EXPECT_TRUE(lit(0, 5));                   // elements drawn so far stay
    EXPECT_TRUE(dark(-136, 64));              // no grid
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"before", "after"}));
}

// The drawing resolves nothing: a wire without contact rows stops it, silently.
TEST_P(Redraw, AnUnresolvedWireStopsTheDrawingAndChangesNothing) {
    const Model before = model;
    EXPECT_FALSE(fullRedraw(model, view, display, console, &hooks));
    EXPECT_EQ(console.text, "");
    EXPECT_EQ(model.links, before.links);
    EXPECT_TRUE(lit(0, 5));       // the elements are drawn
    EXPECT_TRUE(dark(-136, 64));  // no grid
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"before", "after"}));
}

TEST_P(Redraw, DamagedCachedContactsAreResolvedAgain) {
    ASSERT_TRUE(redraw());
    const int16_t good = model.link(2).linktocon;
    model.link(2).linktocon = 999;  // outside the table
    model.link(3).linkfromcon = -4;
    ASSERT_TRUE(redraw());
    EXPECT_EQ(model.link(2).linktocon, good);
    EXPECT_GT(model.link(3).linkfromcon, 0);
}

TEST_P(Redraw, WarnsForAWireEndInTheLastFiveContactRows) {
    // Enough summers to push the diagram's last pins past row N - 5.
    Model crowded(50);
    for (int e = 1; e <= 12; ++e) {
        Element& s = crowded.item(e);
        s.itemt = KindSummer;
        s.itemx = static_cast<int16_t>(-120 + 16 * e);
        s.itemw = s.itemh = 4;
        s.itemd = East;
    }
    crowded.link(1) = Link{1, 1, 12, 3, 0, 0};  // row 47
    ASSERT_TRUE(deriveContacts(crowded).complete);
    for (const std::string& line : resolveAllWires(crowded).messages) console.printLine(line);
    ASSERT_TRUE(fullRedraw(crowded, view, display, console, &hooks));
    EXPECT_EQ(console.text, "WARNING: Only  3  contacts left. Use `u' to check\n");
    EXPECT_EQ(crowded.link(1).linktocon, 47);
}

TEST_P(Redraw, DamagedModelDrawsWhatItCanWithoutFailing) {
    // What a damaged file can leave in the tables: unknown kinds, a block
    // with no valid direction and huge half-sizes, a circle of negative
    // radius, and a wire from element 0.
    model = Model(50);
    model.item(1).itemt = 42;
    model.item(2).itemt = -3;
    Element& block = model.item(3);
    block.itemt = KindBlock;
    block.itemx = 32767;
    block.itemy = -32768;
    block.itemw = 32767;
    block.itemh = 32767;
    block.itemd = 9;
    block.itemtxt = std::string("\x01\xff{", 3);
    Element& circle = model.item(4);
    circle.itemt = KindCircle;
    circle.itemh = -5;
    model.link(1) = Link{3, 1, 3, 2, 0, 0};
    model.link(2) = Link{0, 1, 3, 1, 0, 0};  // free row: skipped
    model.link(3) = Link{-32768, 1, 3, 1, 0, 0};
    ASSERT_TRUE(deriveContacts(model).complete);
    EXPECT_FALSE(redraw());
    EXPECT_NE(model.link(1).linkfromcon, 0);
    EXPECT_NE(console.text.find("Insufficient contacts. Use `u' to check"), std::string::npos);
    EXPECT_NE(console.text.find("ASCII character #  255  being replaced by  ? "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Modes, Redraw, ::testing::Values(2, 9),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "mode" + std::to_string(info.param);
                         });

TEST(DrawArrowhead, BarOfAWireFromTheWestLiesThreeUnitsBelow) {
    Display display;
    display.setMode(9);
    View view;
    setView(view, display);
    drawArrowhead(display, -40, 0, 0, 0, true, -1);
    auto lit = [&](double x, double y) {
        int px = 0, py = 0;
        display.toDevice(x, y, px, py);
        return display.pixel(px, py) == display.foreground();
    };
    EXPECT_TRUE(lit(-1.72, 1));
    EXPECT_TRUE(lit(-1.72, -1));
    EXPECT_TRUE(lit(-2.72, -3));
    EXPECT_TRUE(lit(-0.72, -3));
    EXPECT_FALSE(lit(-1.72, 3));
    EXPECT_FALSE(lit(-4, 0));  // the wire itself is not part of the arrowhead
}

TEST(DrawElement, ColourZeroErases) {
    Display display;
    display.setMode(9);
    View view;
    setView(view, display);
    Model model = smallDiagram();
    RecordingConsole console;
    drawElement(model, 3, display, console);
    drawElement(model, 10, display, console);
    int px = 0, py = 0;
    display.toDevice(0, 5, px, py);
    EXPECT_EQ(display.pixel(px, py), display.foreground());
    drawElement(model, 3, display, console, true, 0);
    drawElement(model, 10, display, console, true, 0);
    for (uint8_t p : display.pixels()) ASSERT_EQ(p, 0);
    // Elements outside the table draw nothing and do not fail.
    drawElement(model, 0, display, console);
    drawElement(model, 51, display, console);
    for (uint8_t p : display.pixels()) ASSERT_EQ(p, 0);
}


// A large model of every kind at random places, sizes and directions, with
// texts of every justification and size code (and one the font warns about),
// wired at random between pins that exist.
Model randomModel(unsigned seed) {
    std::mt19937 random(seed);
    Model model(4000);
    const int kinds[] = {KindInput, KindOutput, KindCorner, KindBlock, KindSummer, KindLabel, KindJunction, KindCircle};
    const char* texts[] = {"G(s)", "\\<left", "\\>right", "\\Hhuge", "\\<\\tsmall text", "\\>\\LLarge", "x~y", ""};
    auto pick = [&](int lo, int hi) { return lo + static_cast<int>(random() % static_cast<unsigned>(hi - lo + 1)); };
    for (int e = 1; e <= 2500; ++e) {
        Element& item = model.item(e);
        item.itemt = static_cast<int16_t>(kinds[random() % 8]);
        // Most of them crowded round the views' edges, some far away.
        const bool far = e % 10 == 0;
        item.itemx = static_cast<int16_t>(far ? pick(-3000, 3000) : pick(-400, 400));
        item.itemy = static_cast<int16_t>(far ? pick(-2000, 2000) : pick(-300, 300));
        item.itemw = static_cast<int16_t>(pick(0, 20));
        item.itemh = static_cast<int16_t>(pick(0, item.itemt == KindCircle ? 120 : 20));
        item.itemd = static_cast<int16_t>(pick(1, 4));
        item.itemtxt = texts[random() % 8];
    }
    for (int k = 1; k <= 2000; ++k) {
        const int from = pick(1, 2500), to = pick(1, 2500);
        const int fromPins = pinCount(model.item(from).itemt), toPins = pinCount(model.item(to).itemt);
        if (fromPins == 0 || toPins == 0) continue;
        Link& link = model.link(k);
        link.linkfrom = static_cast<int16_t>(random() % 4 == 0 ? -from : from);
        link.linkfrompin = static_cast<int16_t>(pick(1, fromPins));
        link.linkto = static_cast<int16_t>(to);
        link.linktopin = static_cast<int16_t>(pick(1, toPins));
    }
    return model;
}

TEST(RedrawCulling, ALargeModelDrawsTheSamePixelsAndMessagesWithAndWithoutCulling) {
    // Views from a close-up to the whole model, centred anywhere, with and
    // without block texts and label boxes, in the modes of every display.
    struct ViewAt {
        float m;
        int cx, cy;
    };
    std::vector<ViewAt> views = {{1.0f, 0, 0}, {0.05f, 0, 0}, {1.0f, -2990, 1990}};
    std::mt19937 random(3);
    const float magnifications[] = {0.5f, 1.0f, 2.0f, 4.0f};
    for (int i = 0; i < 8; ++i) {
        views.push_back({magnifications[i % 4], static_cast<int>(random() % 800) - 400,
                         static_cast<int>(random() % 600) - 300});
    }
    for (int mode : {2, 9}) {
        for (int textDisplay : {1, -1}) {
            for (const auto& v : views) {
                Model model = randomModel(42);
                model.textDisplay = textDisplay;
                ASSERT_TRUE(deriveContacts(model).complete);
                ASSERT_TRUE(resolveAllWires(model).complete);
                Display culled, full;
                RecordingConsole culledConsole, fullConsole;
                View view;
                view.m = v.m;
                view.cx = v.cx;
                view.cy = v.cy;
                for (Display* d : {&culled, &full}) {
                    d->setMode(mode);
                    setView(view, *d);
                }
                full.setCulling(false);
                Model copy = model;
                ASSERT_TRUE(fullRedraw(model, view, culled, culledConsole));
                ASSERT_TRUE(fullRedraw(copy, view, full, fullConsole));
                EXPECT_EQ(culled.pixels(), full.pixels()) << "mode " << mode << " m " << v.m << " at " << v.cx << "," << v.cy;
                EXPECT_EQ(culledConsole.text, fullConsole.text);
                if (textDisplay == 1) {
                    EXPECT_NE(culledConsole.text.find("ASCII character #  126 "), std::string::npos)
                        << "a text off the screen still warns";
                }
                RedrawOptions noTexts;
                noTexts.blockTexts = false;
                ASSERT_TRUE(fullRedraw(model, view, culled, culledConsole, nullptr, noTexts));
                ASSERT_TRUE(fullRedraw(copy, view, full, fullConsole, nullptr, noTexts));
                EXPECT_EQ(culled.pixels(), full.pixels()) << "without block texts";
            }
        }
    }
}

}  // namespace
}  // namespace zeb
