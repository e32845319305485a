// Magnification, centring, grid and the number and contact overlays.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/contacts.h"
#include "harness.h"
#include "present/contacts.h"
#include "tests/common/case_names.h"

namespace zeb::test {
namespace {


using zeb::testkit::PrintTo;

// The four edges stand in the order left, right, bottom, top, and the expected values below are
// written in that same order. The defaulted comparison checks all four, so one wrong edge is
// enough to fail a test.
struct ViewRect {
    int left, right, bottom, top;
    bool operator==(const ViewRect&) const = default;
};

ViewRect rectOf(const View& v) { return {v.left, v.right, v.bottom, v.top}; }

// GoogleTest finds this operator through the namespace of ViewRect and uses it when a comparison
// fails. The start view would print as "-144..144 by -104..104".
std::ostream& operator<<(std::ostream& os, const ViewRect& r) {
    return os << r.left << ".." << r.right << " by " << r.bottom << ".." << r.top;
}

// Lit pixels inside a box given in model units.
int litPixels(Harness& h, double x1, double y1, double x2, double y2) {
    const Display& d = h.platform.display;
    // toDevice returns its results through the last two arguments, so both corners are converted
    // before anything is counted.
    int ax = 0, ay = 0, bx = 0, by = 0;
    d.toDevice(x1, y1, ax, ay);
    d.toDevice(x2, y2, bx, by);
    int n = 0;
    // Min and max make the corner order irrelevant, also when y runs the other way on the device
    // than in the model. Both ends are included, so a box smaller than a pixel still looks at one.
    for (int py = std::min(ay, by); py <= std::max(ay, by); ++py)
        for (int px = std::min(ax, bx); px <= std::max(ax, bx); ++px) n += d.pixel(px, py) > 0;
    return n;
}

// Writes straight into slot i without going through the editor, so no contacts exist for the
// element yet. Callers must derive and present them once the elements are in place. Connectors
// leave the width and height at 0.
void place(Harness& h, int i, Kind t, int x, int y, int w = 0, int hh = 0) {
    h.item(i) = element(t, x, y, w, hh);
}

// ---- magnification ----------------------------------------------------------

struct MagnifyCase {
    const char* name;
    std::vector<std::string> answers;  // one per "M"
    // The factor after all the answers, not after the first: "2", "2", "0.5" ends at 2.
    float m;
    ViewRect view;
    bool gridShown;
    const char* message;  // "" when none
};

class MagnifyCases : public ::testing::TestWithParam<MagnifyCase> {};

TEST_P(MagnifyCases, GivesTheView) {
    const MagnifyCase& c = GetParam();
    Harness h;
    // All answers are queued before the single run, so only the view after the last one is
    // checked.
    for (const std::string& a : c.answers) h.key("M").type(a).key("Enter");
    h.run();
    const View& v = h.editor.view;
    EXPECT_FLOAT_EQ(v.m, c.m);
    EXPECT_EQ(rectOf(v), c.view);
    EXPECT_EQ(v.gridShown, c.gridShown);
    // An empty message means that nothing is asserted about messages, not that none appeared.
    if (*c.message) {
        EXPECT_TRUE(h.shown(c.message)) << c.message;
    }
}

// Refused answers at factor 1 are compared with this too, since a refusal must leave the view as
// it was.
const ViewRect kStartView{-144, 144, -104, 104};

// Factors multiply the present one: 1 * 2 * 2 * 0.5 = 2, while 0 resets to 1 without bringing a
// hidden grid back. The edges are not a plain division: 144 / 2 is 72, yet 80 is expected, and the
// half widths here are multiples of 16, the half heights multiples of 8. The whole answer must be
// a decimal number, so "2x" fails while blanks around "2e0" do no harm.
INSTANTIATE_TEST_SUITE_P(
    Magnify, MagnifyCases,
    ::testing::Values(
        MagnifyCase{"Two", {"2"}, 2.0f, {-80, 80, -56, 56}, true, ""},
        MagnifyCase{"Relative", {"2", "2", "0.5"}, 2.0f, {-80, 80, -56, 56}, true, ""},
        MagnifyCase{"Quarter", {"0.25"}, 0.25f, {-528, 528, -392, 392}, false,
                    "Grid disabled - too fine."},
        MagnifyCase{"VeryLargeBottomsOut", {"1000"}, 1000.0f, {-16, 16, -8, 8}, true, ""},
        MagnifyCase{"ResetAfterZoom", {"3", "0"}, 1.0f, kStartView, true, ""},
        MagnifyCase{"ResetKeepsGridHidden", {"0.25", "0"}, 1.0f, kStartView, false, ""},
        MagnifyCase{"NegativeRefused", {"2", "-1"}, 2.0f, {-80, 80, -56, 56}, true,
                    "Magnification factor must not be negative."},
        MagnifyCase{"NotANumberRefused", {"abc"}, 1.0f, kStartView, true,
                    "Magnification factor must be a number."},
        MagnifyCase{"TrailingGarbageRefused", {"2x"}, 1.0f, kStartView, true,
                    "Magnification factor must be a number."},
        MagnifyCase{"HexadecimalRefused", {"0x10"}, 1.0f, kStartView, true,
                    "Magnification factor must be a number."},
        MagnifyCase{"InfinityRefused", {"inf"}, 1.0f, kStartView, true,
                    "Magnification factor must be a number."},
        MagnifyCase{"HugeFactorRefused", {"1e300"}, 1.0f, kStartView, true,
                    "Magnification out of range."},
        MagnifyCase{"BlanksAroundAndExponent", {" 2e0 "}, 2.0f, {-80, 80, -56, 56}, true, ""},
        MagnifyCase{"TooSmallRefused", {"0.003"}, 1.0f, kStartView, true,
                    "Magnification too small."},
        MagnifyCase{"EmptyAnswerKeepsView", {""}, 1.0f, kStartView, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Magnify, ShowsThePresentFactorAndCentresOnTheCursor) {
    Harness h;
    h.at(13, -4).key("M").type("2").key("Enter");
    // This second prompt is left unanswered. It is opened only because the prompt prints the
    // factor that the first answer set.
    h.key("M");
    h.run();
    EXPECT_TRUE(h.printed("Magnification =   1.000 * "));
    EXPECT_TRUE(h.printed("Magnification =   2.000 * "));
    // The centre is rounded, not taken from the cursor as it stands: 13 becomes 16 and -4 becomes
    // 0.
    EXPECT_EQ(h.editor.view.cx, 16);
    EXPECT_EQ(h.editor.view.cy, 0);
}

TEST(Magnify, ZeroPutsTheCursorHome) {
    Harness h;
    // The cursor starts away from the origin, so that finding it at (0, 0) proves the reset moved
    // it.
    h.at(40, 24).key("M").type("0").key("Enter");
    h.run();
    EXPECT_EQ(h.state().cursorX, 0.0f);
    EXPECT_EQ(h.state().cursorY, 0.0f);
    EXPECT_EQ(h.editor.view.cx, 0);
}

TEST(Magnify, TooFineMessageComesAfterTheRedraw) {
    Harness h;
    h.key("M").type("0.25").key("Enter");
    h.run();
    // The redraw clears the top row; the message must still be there after it.
    EXPECT_EQ(h.row(1).substr(0, 25), "Grid disabled - too fine.");
}

TEST(Centre, CursorAt13AndMinus4CentresOn16And0) {
    Harness h;
    h.at(13, -4).key("C");
    h.run();
    EXPECT_EQ(h.editor.view.cx, 16);
    EXPECT_EQ(h.editor.view.cy, 0);
    // The start view moved by the new centre: -144 + 16 = -128 and 144 + 16 = 160. The vertical
    // edges stay because cy is 0.
    EXPECT_EQ(rectOf(h.editor.view), (ViewRect{-128, 160, -104, 104}));
}

// ---- grid -------------------------------------------------------------------

TEST(Grid, ToggleChangesTheStepsAndHidesDotsOnlyAtTheNextRedraw) {
    Harness h;
    h.key("g");
    h.run();
    EXPECT_FALSE(h.editor.view.gridShown);
    // Hiding the grid halves both steps at once, from 4 to 2 and from 64 to 32, although the dots
    // are still on the screen.
    EXPECT_EQ(h.state().smallStepX, 2.0f);
    EXPECT_EQ(h.state().largeStepX, 32.0f);
    // (16, 16) is the place of a grid dot, so its pixel tells whether the dots are drawn.
    EXPECT_GT(h.pixelAt(16, 16), 0) << "the dots stay until the next redraw";
    h.key("r");
    h.run();
    EXPECT_EQ(h.pixelAt(16, 16), 0);
    h.key("g");
    h.run();
    EXPECT_TRUE(h.editor.view.gridShown);
    EXPECT_EQ(h.state().smallStepX, 4.0f);
    EXPECT_EQ(h.state().largeStepX, 64.0f);
    EXPECT_GT(h.pixelAt(16, 16), 0) << "shown at once";
}

// ---- overlays ---------------------------------------------------------------

// An input (1) at (-36, 4), a block (2) at (0, 0) and an output (3) at (36, 4).
void overlayScene(Harness& h) {
    place(h, 1, KindInput, -36, 4);
    place(h, 2, KindBlock, 0, 0, 8, 5);
    place(h, 3, KindOutput, 36, 4);
    // Must follow the three placements, because the pins are worked out from the items as they are
    // at this moment.
    present(h.platform, deriveContacts(h.model));
}

// Where "n" writes: the block number at (x + w + h/2, y + 1.8 h) = (10.5, 9),
// the input's number at (x - 8, y) = (-44, 4), the output's at (40, 4).
int blockNumberInk(Harness& h) { return litPixels(h, 9.5, 7.5, 11.5, 10.5); }
// One unit to each side of the writing point and 1.5 units above and below it, as in the other two
// boxes.
int inputNumberInk(Harness& h) { return litPixels(h, -45, 2.5, -43, 5.5); }
int outputNumberInk(Harness& h) { return litPixels(h, 39, 2.5, 41, 5.5); }

TEST(NumberOverlay, BeforeAnyExportShowsOnlyBlockNumbers) {
    Harness h;
    overlayScene(h);
    // The cursor is parked far from the boxes that are counted, so that it cannot add to their
    // ink.
    h.at(100, 60).key("r");
    h.run();
    // Without an empty box to begin with, ink found after "n" would prove nothing.
    ASSERT_EQ(blockNumberInk(h), 0);
    ASSERT_EQ(inputNumberInk(h), 0);
    h.key("n");
    h.run();
    EXPECT_GT(blockNumberInk(h), 0);
    EXPECT_EQ(inputNumberInk(h), 0);
    EXPECT_EQ(outputNumberInk(h), 0);
}

TEST(NumberOverlay, AfterExportShowsConnectorNumbers) {
    Harness h;
    overlayScene(h);
    // A height of 0 on a connector means no number to show. Setting it by hand spares the test a
    // real export.
    h.item(1).itemh = 1;  // what the export writes
    h.item(3).itemh = 1;
    h.at(100, 60).key("N");
    h.run();
    EXPECT_GT(blockNumberInk(h), 0);
    EXPECT_GT(inputNumberInk(h), 0);
    EXPECT_GT(outputNumberInk(h), 0);
}

TEST(NumberOverlay, ElementNumbersSitAboveConnectors) {
    Harness h;
    overlayScene(h);
    h.at(100, 60).key("e");
    h.run();
    // "e" numbers connectors at (x, y + 4), nothing where "n" writes.
    EXPECT_GT(litPixels(h, -37, 7, -35, 9.5), 0);
    // The output is at (36, 4), so its number is written at (36, 8), inside this box.
    EXPECT_GT(litPixels(h, 35, 7, 37, 9.5), 0);
    EXPECT_EQ(inputNumberInk(h), 0);
}

// "e" starts from a fresh picture without block texts; "?" draws over the
// present picture, so an earlier overlay and the block texts stay.
TEST(NumberOverlay, OnlyElementNumbersRedrawFirst) {
    for (const char* key : {"e", "?", "/"}) {
        // A fresh harness for each key, so that no overlay is left from the key before.
        Harness h;
        overlayScene(h);
        h.at(100, 60).key("n");
        h.run();
        ASSERT_GT(blockNumberInk(h), 0) << key;
        h.key(key);
        h.run();
        // The conversion to std::string compares the text, where == on the two pointers would
        // compare addresses.
        if (std::string(key) == "e") {
            EXPECT_EQ(blockNumberInk(h), 0) << "the redraw removed the overlay";
        } else {
            EXPECT_GT(blockNumberInk(h), 0) << key << " keeps the picture";
        }
    }
}

// Ink in a small box around a pin: the pin's grid dot, the block's outline
// and whatever circle the overlay drew there.
int pinInk(Harness& h, double x, double y) { return litPixels(h, x - 1.5, y - 1.2, x + 1.5, y + 1.2); }

// A block (1) at (0, 0): output pin at (8, 0), input pin at (-8, 0).
TEST(ContactOverlay, QuestionMarkCirclesEveryContact) {
    Harness h;
    place(h, 1, KindBlock, 0, 0, 8, 5);
    present(h.platform, deriveContacts(h.model));
    h.at(100, 60).key("r");
    h.run();
    // The outline and the grid dot already light pixels here, so the tests subtract this count to
    // get the ink of the circle alone.
    const int bareOut = pinInk(h, 8, 0), bareIn = pinInk(h, -8, 0);
    h.key("?");
    h.run();
    EXPECT_GT(pinInk(h, 8, 0), bareOut);
    EXPECT_GT(pinInk(h, -8, 0), bareIn);
    // The two pins mirror each other about the block's centre, so equal circles should add equal
    // ink.
    EXPECT_EQ(pinInk(h, 8, 0) - bareOut, pinInk(h, -8, 0) - bareIn) << "all of radius 1";
}

TEST(ContactOverlay, RecomputeShowsSourcesLarger) {
    Harness h;
    place(h, 1, KindBlock, 0, 0, 8, 5);
    place(h, 2, KindInput, -40, 0);
    present(h.platform, deriveContacts(h.model));
    h.at(100, 60).key("r");
    h.run();
    const int bareIn = pinInk(h, -8, 0), bareOut = pinInk(h, 8, 0), bareConnector = pinInk(h, -40, 0);
    h.key("R");
    h.run();
    const int inputCircle = pinInk(h, -8, 0) - bareIn;
    const int sourceCircle = pinInk(h, 8, 0) - bareOut;
    EXPECT_GT(inputCircle, 0);
    EXPECT_GT(sourceCircle, inputCircle) << "the source's circle is the larger";
    EXPECT_EQ(pinInk(h, -40, 0), bareConnector) << "connectors get no circle";
}

TEST(ContactOverlay, RecomputeMovesStaleContacts) {
    Harness h;
    place(h, 1, KindBlock, 0, 0, 8, 5);
    present(h.platform, deriveContacts(h.model));
    // Changes the item only. Its output contact still has x = 0 + 8 = 8 until the contacts are
    // derived again.
    h.item(1).itemx = 16;  // contacts are stale until "R"
    h.at(100, 60).key("R");
    h.run();
    // The contact row is looked up after the run, since deriving may hand out other rows. The
    // first contact is the output pin: 16 + 8 = 24.
    EXPECT_EQ(h.contact(h.item(1).itemcon).x, 24.0f);
}

TEST(ContactOverlay, RecomputeInSketchModeOnlyRedraws) {
    Harness h;
    place(h, 1, KindBlock, 0, 0, 8, 5);
    present(h.platform, deriveContacts(h.model));
    h.at(100, 60).key("r");
    h.run();
    const int bare = pinInk(h, 8, 0);
    // Switched on only after the bare picture was measured. "R" must then add no circle, so the
    // count stays equal.
    h.model.sketch = true;
    h.key("R");
    h.run();
    EXPECT_EQ(pinInk(h, 8, 0), bare);
}

}  // namespace
}  // namespace zeb::test
