// The plotter's mapping, its pen-state rules and its vector count.
#include "hpgl/plotter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "recording.h"

namespace zeb {
namespace {

using test::RecordingConsole;
using test::StringOutput;

struct Op {
    bool circle;
    double a, b, c, d;  // vector: x1 y1 x2 y2; circle: x y r
};
Op vec(double x1, double y1, double x2, double y2) { return {false, x1, y1, x2, y2}; }
Op circ(double x, double y, double r) { return {true, x, y, r, 0}; }

struct PenCase {
    const char* name;
    std::vector<Op> ops;
    std::vector<std::string> lines;
};

void PrintTo(const PenCase& c, std::ostream* os) { *os << c.name; }

class PenState : public ::testing::TestWithParam<PenCase> {};

TEST_P(PenState, WritesMovesAndDrawsByWhereThePenIs) {
    StringOutput out;
    HpglPlotter plotter(out, nullptr);
    for (const Op& op : GetParam().ops) {
        if (op.circle) {
            plotter.plotCircle(op.a, op.b, op.c);
        } else {
            plotter.plotVector(op.a, op.b, op.c, op.d);
        }
    }
    EXPECT_EQ(out.lines(), GetParam().lines);
}

const PenCase penCases[] = {
    {"FirstVectorStartsWithPenUp",
     {vec(1, 1, 2, 1)},
     {"PU; PA  1605, 1005;", "PD; PA  1615, 1005;"}},
    {"ChainedVectorOnlyDraws",
     {vec(1, 1, 2, 1), vec(2, 1, 2, 3)},
     {"PU; PA  1605, 1005;", "PD; PA  1615, 1005;", "PD; PA  1615, 1025;"}},
    {"VectorElsewhereMovesFirst",
     {vec(1, 1, 2, 1), vec(5, 5, 6, 6)},
     {"PU; PA  1605, 1005;", "PD; PA  1615, 1005;", "PU; PA  1645, 1045;",
      "PD; PA  1655, 1055;"}},
    // A pen resting on the origin counts as no position at all.
    {"FirstVectorFromOriginStillMoves",
     {vec(0, 0, 1, 0)},
     {"PU; PA  1595, 995;", "PD; PA  1605, 995;"}},
    {"VectorAfterOneEndingAtOriginMoves",
     {vec(-1, 0, 0, 0), vec(0, 0, 0, 1)},
     {"PU; PA  1585, 995;", "PD; PA  1595, 995;", "PU; PA  1595, 995;",
      "PD; PA  1595, 1005;"}},
    {"VectorFromCircleCentreDraws",
     {circ(3, 2, 4), vec(3, 2, 7, 2)},
     {"PU; PA  1625, 1015;", "PU; CI  40", "PD; PA  1665, 1015;"}},
    {"VectorAwayFromCircleCentreMoves",
     {circ(3, 2, 1), vec(7, 2, 3, 2)},
     {"PU; PA  1625, 1015;", "PU; CI  10", "PU; PA  1665, 1015;", "PD; PA  1625, 1015;"}},
    {"CircleAtOriginLeavesNoPosition",
     {circ(0, 0, 1), vec(0, 0, 1, 0)},
     {"PU; PA  1595, 995;", "PU; CI  10", "PU; PA  1595, 995;", "PD; PA  1605, 995;"}},
    // Pen positions compare as reals: a start that maps to the same plotter
    // point but differs in model units is a new stroke.
    {"NearlySameStartMoves",
     {vec(1, 1, 2, 1), vec(2.01, 1, 3, 1)},
     {"PU; PA  1605, 1005;", "PD; PA  1615, 1005;", "PU; PA  1615, 1005;",
      "PD; PA  1625, 1005;"}},
    // floor goes toward minus infinity; points outside the window are written as they are.
    {"FloorAndOutsideWindow",
     {vec(-159.55, -99.55, -160, 400)},
     {"PU; PA -1,-1;", "PD; PA -5, 4995;"}},
    {"CircleRadiusIsFloored",
     {circ(0.5, -0.5, 2.55)},
     {"PU; PA  1600, 990;", "PU; CI  25"}},
    // Plotter numbers from 10^15 on are past the integer layout and take
    // the general string form, either coordinate alone or both.
    {"FarOffThePaper",
     {vec(2e14f, 1, -2e20f, 3), vec(5, -1e15f, 6, 7)},
     {"PU; PA  1999999973982208, 1005;", "PD; PA -2.000000040081755E+021, 1025;",
      "PU; PA  1645,-1.000000027256422E+016;", "PD; PA  1655, 1065;"}},
};

INSTANTIATE_TEST_SUITE_P(Plotter, PenState, ::testing::ValuesIn(penCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Plotter, PrologueAndEpilogueAreFixed) {
    StringOutput out;
    HpglPlotter plotter(out, nullptr);
    plotter.writePrologue();
    plotter.writeEpilogue();
    EXPECT_EQ(out.text(),
              "Y;I200;;17:N50;19:;DF;SP1;PU;\r\nSC 0, 3190,0, 1990\r\nLT\r\nPU; PA  0, 0;\r\n");
    EXPECT_EQ(plotter.vectors(), 0);
}

TEST(Plotter, WindowCornersMapInsideTheScaledRange) {
    EXPECT_EQ(HpglPlotter::plotterX(PlotWindow::left), 5);
    EXPECT_EQ(HpglPlotter::plotterX(PlotWindow::right), 3195);
    EXPECT_EQ(HpglPlotter::plotterY(PlotWindow::bottom), 5);
    EXPECT_EQ(HpglPlotter::plotterY(PlotWindow::top), 1995);
}

// The mapping is floor(10 * v + offset) in single precision, whichever
// side of zero, of a whole number or of the paper the value lies.
TEST(Plotter, MappingIsTheFloorOfTheScaledValue) {
    const float values[] = {0.0f,   -0.0f,   0.05f,     -0.05f,    -159.5f,   -159.55f,  -159.45f, 1.0f,
                            -1.0f,  23.99999f, -23.99999f, 160.0f,  3e5f,      -3e5f,     838860.7f, -838860.7f,
                            1e6f,   -1e6f,   1e20f,     -1e20f,    0.1f,      -99.5f,    1e-30f,   -1e-30f};
    for (float v : values) {
        SCOPED_TRACE(v);
        const float x = std::floor(float(HpglPlotter::Scale) * v + float(HpglPlotter::OffsetX));
        const float y = std::floor(float(HpglPlotter::Scale) * v + float(HpglPlotter::OffsetY));
        EXPECT_EQ(HpglPlotter::plotterX(v), x);
        EXPECT_EQ(HpglPlotter::plotterY(v), y);
        EXPECT_EQ(std::signbit(HpglPlotter::plotterX(v)), std::signbit(x));
    }
    EXPECT_TRUE(std::isnan(HpglPlotter::plotterX(std::nanf(""))));
    EXPECT_EQ(HpglPlotter::plotterY(-std::numeric_limits<float>::infinity()), -std::numeric_limits<float>::infinity());
}

TEST(Plotter, CountsVectorsAndPrintsOneDotEach) {
    StringOutput out;
    RecordingConsole console;
    HpglPlotter plotter(out, &console);
    plotter.plotVector(1, 1, 2, 2);
    plotter.plotCircle(5, 5, 1);  // circles are not vectors
    plotter.plotVector(2, 2, 3, 3);
    EXPECT_EQ(plotter.vectors(), 2);
    EXPECT_EQ(console.output(), "..");
}

TEST(Plotter, CountGoesPast16BitsWithoutWrapping) {
    StringOutput out;
    HpglPlotter plotter(out, nullptr);
    const int n = 40000;
    for (int k = 0; k < n; ++k) plotter.plotVector(k % 7, 1, k % 7 + 1, 2);
    EXPECT_EQ(plotter.vectors(), n);
    EXPECT_GT(plotter.vectors(), 32767);
}

}  // namespace
}  // namespace zeb
