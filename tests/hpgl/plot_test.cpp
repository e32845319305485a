// What each element kind and each kind of wire puts on the plot.
#include "hpgl/plot.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/contacts.h"
#include "core/model.h"
#include "hpgl/plotter.h"
#include "scene/scene.h"
#include "recording.h"
#include "tests/common/model_rows.h"

namespace zeb {
namespace {

using test::RecordingConsole;
using test::StringOutput;
using Lines = std::vector<std::string>;

void setElement(Model& model, int i, int kind, int x, int y, int w = 0, int h = 0,
                const std::string& txt = {}) {
    testkit::putElement(model, i, kind, x, y, w, h, East).itemtxt = txt;
}

void setContact(Model& model, int c, float x, float y, int owner, int pin) {
    model.contact(c) = Contact{x, y, int16_t(owner), int16_t(pin)};
}

void setLink(Model& model, int k, int from, int frompin, int to, int topin, int fromcon = 0,
             int tocon = 0) {
    model.link(k) = Link{int16_t(from), int16_t(frompin), int16_t(to), int16_t(topin),
                         int16_t(fromcon), int16_t(tocon)};
}

struct ElementCase {
    const char* name;
    int kind, x, y, w, h;
    int textDisplay;
    Lines lines;
    int vectors;
};

void PrintTo(const ElementCase& c, std::ostream* os) { *os << c.name; }

class ElementPlot : public ::testing::TestWithParam<ElementCase> {};

TEST_P(ElementPlot, DrawsTheKindsShape) {
    const ElementCase& c = GetParam();
    Model model(50);
    model.textDisplay = c.textDisplay;
    setElement(model, 1, c.kind, c.x, c.y, c.w, c.h);
    StringOutput out;
    RecordingConsole console;
    HpglPlotter plotter(out, nullptr);
    plotElement(buildScene(model, {}).elements.at(0), model.textDisplay, plotter, console);
    EXPECT_EQ(out.lines(), c.lines);
    EXPECT_EQ(plotter.vectors(), c.vectors);
}

const ElementCase elementCases[] = {
    {"InputChevron", KindInput, -2, 0, 2, 2, 1,
     {"PU; PA  1555, 975;", "PD; PA  1575, 995;", "PU; PA  1555, 1015;", "PD; PA  1575, 995;"},
     2},
    {"OutputChevronIgnoresDirection", KindOutput, 10, 5, 2, 2, 1,
     {"PU; PA  1675, 1025;", "PD; PA  1695, 1045;", "PU; PA  1675, 1065;",
      "PD; PA  1695, 1045;"},
     2},
    {"CornerDrawsNothing", KindCorner, 3, 3, 0, 0, 1, {}, 0},
    {"SummerCircle", KindSummer, 0, 0, 4, 4, 1, {"PU; PA  1595, 995;", "PU; CI  40"}, 0},
    {"JunctionCircle", KindJunction, -5, 2, 0, 0, 1, {"PU; PA  1545, 1015;", "PU; CI  10"}, 0},
    {"CircleOfItsHalfHeight", KindCircle, 20, -10, 0, 7, 1, {"PU; PA  1795, 895;", "PU; CI  70"},
     0},
    {"BlockOutlineWithoutTexts", KindBlock, 0, 10, 8, 5, -1,
     {"PU; PA  1515, 1145;", "PD; PA  1675, 1145;", "PU; PA  1515, 1045;",
      "PD; PA  1675, 1045;", "PU; PA  1515, 1045;", "PD; PA  1515, 1145;",
      "PU; PA  1675, 1045;", "PD; PA  1675, 1145;"},
     4},
    {"HiddenLabelIsASquare", KindLabel, 10, 0, 0, 0, -1,
     {"PU; PA  1655, 1035;", "PD; PA  1735, 1035;", "PU; PA  1655, 955;",
      "PD; PA  1735, 955;", "PU; PA  1655, 955;", "PD; PA  1655, 1035;",
      "PU; PA  1735, 955;", "PD; PA  1735, 1035;"},
     4},
};

INSTANTIATE_TEST_SUITE_P(Plot, ElementPlot, ::testing::ValuesIn(elementCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlotText, BlockTextIsPlottedStrokeByStroke) {
    // "8" is 15 strokes with two pen-up moves inside the character. (Off the
    // origin: centred there, one of its strokes ends on (0, 0) and forces a move.)
    Model model(50);
    setElement(model, 1, KindBlock, 20, 10, 8, 5, "8");
    StringOutput out;
    RecordingConsole console;
    HpglPlotter plotter(out, nullptr);
    plotElement(buildScene(model, {}).elements.at(0), model.textDisplay, plotter, console);
    EXPECT_EQ(plotter.vectors(), 4 + 15);

    // The text's strokes: each move starts a new "PU" line, all others chain.
    const Lines lines = out.lines();
    ASSERT_EQ(lines.size(), 8u + 15u + 2u);
    int textMoves = 0;
    for (size_t k = 8; k < lines.size(); ++k) textMoves += lines[k].rfind("PU", 0) == 0;
    EXPECT_EQ(textMoves, 2);  // one per pen-up marker; every other stroke chains
}

TEST(PlotText, LabelTextOnlyWhenTextsShown) {
    Model model(50);
    setElement(model, 1, KindLabel, 0, 0, 0, 0, "A");
    for (int shown : {1, -1}) {
        model.textDisplay = shown;
        StringOutput out;
        RecordingConsole console;
        HpglPlotter plotter(out, nullptr);
        plotElement(buildScene(model, {}).elements.at(0), model.textDisplay, plotter, console);
        // "A" is six chained strokes; the hidden label is the four-sided square.
        EXPECT_EQ(plotter.vectors(), shown == 1 ? 6 : 4) << "text display " << shown;
    }
}

// The stroke font's points are single-precision reals, and so is the plotter's
// mapping: one stroke of the bowl of "b" at (-32, 24) ends at a y just below
// 24 (the sum of single-precision steps), which is 1235 plotter units in
// single precision and was 1234 with the mapping in double.
TEST(PlotText, StrokePointsMapInSinglePrecision) {
    Model model(50);
    setElement(model, 1, KindLabel, -32, 24, 0, 0, "b");
    StringOutput out;
    RecordingConsole console;
    HpglPlotter plotter(out, nullptr);
    plotElement(buildScene(model, {}).elements.at(0), model.textDisplay, plotter, console);
    const Lines lines = out.lines();
    bool top = false;
    for (const std::string& l : lines) {
        EXPECT_EQ(l.find("1234;"), std::string::npos) << l;
        top = top || l == "PD; PA  1280, 1235;";
    }
    EXPECT_TRUE(top) << ::testing::PrintToString(lines);
}

// A wire from (-10, 20) to a block input at (10, 20): the wire comes from the
// West, so the barbs sit 1.72 back and one unit to each side, and the minus
// sign of a negated wire lies three units below it, just short of the tip.
class WirePlot : public ::testing::Test {
protected:
    WirePlot() : model(50) {
        setElement(model, 1, KindInput, -10, 20, 2, 2);
        setElement(model, 2, KindBlock, 18, 20, 8, 5);
        setContact(model, 1, -10, 20, 1, 1);
        setContact(model, 2, 26, 20, 2, 1);
        setContact(model, 3, 10, 20, 2, 2);
    }
    Lines plot() {
        StringOutput out;
        HpglPlotter plotter(out, nullptr);
        plotWires(buildScene(model, {}), plotter, console);
        vectors = plotter.vectors();
        return out.lines();
    }
    Model model;
    RecordingConsole console;
    int64_t vectors = 0;
};

const Lines wireAndArrow = {
    "PU; PA  1495, 1195;", "PD; PA  1695, 1195;",  // the wire
    "PU; PA  1677, 1205;", "PD; PA  1695, 1195;",  // upper barb
    "PU; PA  1677, 1185;", "PD; PA  1695, 1195;",  // lower barb
};

TEST_F(WirePlot, WireIntoBlockGetsAnArrowhead) {
    setLink(model, 1, 1, 1, 2, 2, 1, 3);
    EXPECT_EQ(plot(), wireAndArrow);
    EXPECT_EQ(vectors, 3);
}

TEST_F(WirePlot, NegatedWireGetsAMinusSign) {
    setLink(model, 1, -1, 1, 2, 2, 1, 3);
    Lines expected = wireAndArrow;
    expected.push_back("PU; PA  1667, 1165;");
    expected.push_back("PD; PA  1687, 1165;");
    EXPECT_EQ(plot(), expected);
    EXPECT_EQ(vectors, 4);
}

TEST_F(WirePlot, WireIntoCornerOrJunctionHasNoArrowhead) {
    for (int kind : {KindCorner, KindJunction}) {
        setElement(model, 3, kind, 30, 20);
        setContact(model, 4, 30, 20, 3, 1);
        setLink(model, 1, -2, 1, 3, 1, 2, 4);
        EXPECT_EQ(plot(), (Lines{"PU; PA  1855, 1195;", "PD; PA  1895, 1195;"})) << kind;
    }
}

// The plot draws the rows the resolution found; it resolves nothing itself.
TEST_F(WirePlot, UnresolvedWiresArePlottedOnceResolved) {
    for (int cachedTo : {0, 999}) {  // never resolved; a cached row outside the table
        setLink(model, 1, 1, 1, 2, 2, cachedTo == 0 ? 0 : 1, cachedTo);
        EXPECT_EQ(plot(), Lines{}) << cachedTo;
        EXPECT_NE(console.output().find("Wire 1 not plotted"), std::string::npos) << cachedTo;
        EXPECT_TRUE(resolveAllWires(model).complete);
        EXPECT_EQ(model.link(1).linkfromcon, 1);
        EXPECT_EQ(model.link(1).linktocon, 3);
        EXPECT_EQ(plot(), wireAndArrow) << cachedTo;
    }
}

TEST_F(WirePlot, WireToAMissingPinIsLeftOutWithAMessage) {
    setLink(model, 1, 1, 1, 2, 3);  // a block has no pin 3
    setLink(model, 2, 1, 1, 2, 2);
    EXPECT_FALSE(resolveAllWires(model).complete);
    StringOutput out;
    HpglPlotter plotter(out, nullptr);
    EXPECT_EQ(plotWires(buildScene(model, {}), plotter, console), 1);
    EXPECT_EQ(out.lines(), wireAndArrow);  // the good wire is still plotted
    EXPECT_NE(console.output().find("Wire 1 not plotted: element 2 has no contact for pin 3"),
              std::string::npos)
        << console.output();
}

TEST_F(WirePlot, DestinationNearTheCapacityWarns) {
    // Contact rows beyond modsize - 5 are the reserve; 48 leaves 2.
    setContact(model, 48, 10, 20, 2, 2);
    setContact(model, 3, 0, 0, 0, 0);
    setLink(model, 1, 1, 1, 2, 2, 1, 48);
    EXPECT_EQ(plot(), wireAndArrow);
    EXPECT_NE(console.output().find("WARNING: Only  2  contacts left. Use `u' to check"),
              std::string::npos)
        << console.output();
}

TEST(PlotModel, EmptyModelIsPrologueAndEpilogue) {
    Model model(50);
    StringOutput out;
    RecordingConsole console;
    HpglPlotter plotter(out, &console);
    plotModel(model, plotter, console);
    EXPECT_EQ(out.lines(), (Lines{"Y;I200;;17:N50;19:;DF;SP1;PU;", "SC 0, 3190,0, 1990", "LT",
                                  "PU; PA  0, 0;"}));
    EXPECT_EQ(plotter.vectors(), 0);
}

TEST(PlotModel, ElementsInTableOrderThenWires) {
    Model model(50);
    setElement(model, 4, KindSummer, 0, 0, 4, 4);
    setElement(model, 2, KindInput, -2, 0, 2, 2);  // a hole at 1 and 3
    setContact(model, 1, -2, 0, 2, 1);
    setContact(model, 2, 4, 0, 4, 1);
    setContact(model, 3, 0, 4, 4, 2);
    setContact(model, 4, -4, 0, 4, 3);
    setContact(model, 5, 0, -4, 4, 4);
    setLink(model, 1, 2, 1, 4, 3, 1, 4);
    StringOutput out;
    RecordingConsole console;
    HpglPlotter plotter(out, nullptr);
    plotModel(model, plotter, console);
    const Lines lines = out.lines();
    ASSERT_GE(lines.size(), 11u);
    EXPECT_EQ(lines[3], "PU; PA  1555, 975;");  // the input, element 2, first
    EXPECT_EQ(lines[7], "PU; PA  1595, 995;");  // then the summer, element 4
    EXPECT_EQ(lines[8], "PU; CI  40");
    // The summer's circle left the pen at its centre, so the wire starts with a move.
    EXPECT_EQ(lines[9], "PU; PA  1575, 995;");
    EXPECT_EQ(lines[10], "PD; PA  1555, 995;");
    EXPECT_EQ(lines.back(), "PU; PA  0, 0;");
}

}  // namespace
}  // namespace zeb
