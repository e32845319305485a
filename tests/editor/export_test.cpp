// The MATLAB/Octave export: tracing, numbering, the script text, the "B"
// command, and the scripts run through zebbuild in Octave.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/model.h"
#include "editor/export.h"
#include "harness.h"
#include "platform/files.h"
#include "tests/common/diagram.h"
#include "tests/common/model_rows.h"
#include "tests/common/octave.h"

namespace zeb::test {
namespace {

using testkit::Diagram;

// The feedback loop with G = 1/(s+1): input 1 into pin 3 of summer 2, the
// summer into block 3, the block into junction 4, the junction into output 5
// and back through corners 6 and 7 into pin 4 of the summer, inverted.
void feedbackLoop(Model& m) {
    Diagram{m}.loop("1", "[1 1]", true);
    m.loadname = "loop.zem";
}

// The nonzero feed entries of element e, in row order.
std::vector<int> feedOf(const DiagramAnalysis& a, int e) {
    // An entry is the number of a source element, negative when it arrives inverted: the block of
    // the loop above has {1, -3}, input 1 plus its own output subtracted.
    std::vector<int> entries;
    // A feedFirst of 0 means the element has no feed. Rows from first to last, both included, may
    // hold zeros, which are passed over.
    for (int row = a.feedFirst[e]; row != 0 && row <= a.feedLast[e]; ++row) {
        if (a.feed[row] != 0) entries.push_back(a.feed[row]);
    }
    return entries;
}

// The model is not const because the export writes connector numbers into it. Date and time are
// fixed so that the text can be compared. The checks are EXPECT, since googletest's ASSERT cannot
// be used in a function that returns a value.
std::vector<std::string> scriptFor(Model& m, const std::string& name = "x.m") {
    const DiagramAnalysis a = analyseDiagram(m);
    EXPECT_EQ(a.refusal, "");
    const MatlabScript s = matlabScript(m, a, name, "12-21-1990", "10:00:00");
    EXPECT_EQ(s.cancelled, "");
    return s.lines;
}

// The first match wins, and matching is from the start of the line, so "n1" does not find "nam1".
// A missing line comes back as a readable text, which makes the failed comparison say what was
// sought.
std::string lineStarting(const std::vector<std::string>& lines, const std::string& start) {
    for (const std::string& l : lines) {
        if (l.rfind(start, 0) == 0) return l;
    }
    return "<no line starting with " + start + ">";
}

// The rows of a matrix in the script: the lines between "<name>=[..." (or
// "q=[") and "];".
std::vector<std::string> matrixRows(const std::vector<std::string>& lines,
                                    const std::string& opening) {
    std::vector<std::string> rows;
    bool inside = false;
    for (const std::string& l : lines) {
        // The order of the three tests keeps both brackets out of the rows: the closing line ends
        // the loop before it can be added, and the opening line switches inside on after the
        // adding step. A matrix that is not there gives an empty list.
        if (inside && l == "];") break;
        if (inside) rows.push_back(l);
        if (l == opening) inside = true;
    }
    return rows;
}

// --- the worked example -----------------------------------------------------------

TEST(ExportScript, FeedbackLoopGivesTheDocumentedScript) {
    Model m;
    feedbackLoop(m);
    // Feeds from inputs and from blocks part ways here: input 1 goes into Tin, while the block's
    // own inverted output becomes the q row "1 -1", block 1 fed by minus block 1. dio is 0 because
    // the path from input to output passes through the block.
    const std::vector<std::string> expected = {
        "%File : loop.m    Date : 12-21-1990    Time : 10:00:00",
        "%Loaded from file : loop.zem",
        "",
        "nam1 = 'G';",
        "n1 = 1;",
        "d1 = [1 1];",
        "",
        "nblocks =  1;",
        "dio=[...",
        "    0",
        "];",
        "Tin=[...",
        "    1",
        "];",
        "Tout=[...",
        "    1",
        "];",
        "iu = [ 1];",
        "iy = [ 1];",
        "q=[",
        "    1  -1",
        "];",
        "zebbuild",
        "",
    };
    EXPECT_EQ(scriptFor(m, "loop.m"), expected);
    // The export numbers the connectors into itemh and changes nothing else.
    EXPECT_EQ(m.item(1).itemh, 1);
    // Inputs and outputs are counted separately, so output 5 is number 1 too; the block and the
    // summer keep the sizes they were drawn with.
    EXPECT_EQ(m.item(5).itemh, 1);
    EXPECT_EQ(m.item(3).itemh, 5);
    EXPECT_EQ(m.item(2).itemh, 4);
}

// --- tracing ----------------------------------------------------------------------

TEST(ExportTrace, FeedbackLoopEntries) {
    Model m;
    feedbackLoop(m);
    const DiagramAnalysis a = analyseDiagram(m);
    ASSERT_EQ(a.refusal, "");
    // The trace names elements, so the block is 3 here where the script calls it block 1.
    EXPECT_EQ(feedOf(a, 3), (std::vector<int>{1, -3}));
    EXPECT_EQ(feedOf(a, 5), (std::vector<int>{3}));
    EXPECT_EQ(a.qWidth, 2);
}

TEST(ExportTrace, SignsThroughSummersCornersAndJunctions) {
    struct Case {
        const char* what;
        // A lambda without captures converts to this plain function pointer. Each build starts
        // with an empty model, so the numbers in the notes beside the elements hold.
        void (*build)(Diagram&);
        int traced;                 // element whose feed is checked
        std::vector<int> entries;   // expected signed sources
    };
    const Case cases[] = {
        {"a summer fed by a negated summer multiplies the signs",
         [](Diagram& d) {
             const int u1 = d.input(-80, 16), u2 = d.input(-80, 0);   // 1, 2
             const int inner = d.summer(-48, 8), outer = d.summer(-16, 8);  // 3, 4
             const int g = d.block(16, 8, "G", "1", "[1 1]");          // 5
             d.wire(u1, inner, 2);
             d.wire(u2, inner, 3, true);
             // The inner summer gives u1 - u2 and this wire inverts it: -u1 + u2, hence {-1, 2}.
             d.wire(inner, outer, 3, true);
             d.wire(outer, g, 2);
         },
         5, {-1, 2}},
        {"two wires from one block into a summer count twice",
         [](Diagram& d) {
             const int g = d.block(0, 0, "G", "1", "[1 1]");    // 1
             const int j = d.junction(24, 0);                   // 2
             const int s = d.summer(48, 0);                     // 3
             const int h = d.block(80, 0, "H", "1", "[1 2]");   // 4
             d.wire(g, j);
             d.wire(j, s, 2);
             // Both entries stay in the list although they cancel in sum; the trace does not add
             // up equal sources.
             d.wire(j, s, 4, true);
             d.wire(s, h, 2);
         },
         4, {1, -1}},
        {"only the sign on the segment entering the summer counts",
         [](Diagram& d) {
             const int u = d.input(-64, 0);                     // 1
             const int c1 = d.corner(-48, 16), c2 = d.corner(-24, 16);  // 2, 3
             const int s = d.summer(-24, 0);                    // 4
             const int g = d.block(8, 0, "G", "1", "[1 1]");    // 5
             d.wire(u, c1, 1, true);
             d.wire(c1, c2, 1, true);
             d.wire(c2, s, 2);
             d.wire(s, g, 2);
         },
         5, {1}},
        {"a negated wire straight into a block keeps its sign",
         [](Diagram& d) {
             const int u = d.input(-32, 0);
             const int g = d.block(0, 0, "G", "1", "[1 1]");
             d.wire(u, g, 2, true);
         },
         2, {-1}},
        {"summers a pass brings in are dissolved by the next pass, in row order",
         [](Diagram& d) {
             int g[4];
             for (int k = 0; k < 4; ++k) g[k] = d.block(-80, 48 - 24 * k, "G", "1", "[1 1]");
             const int s1 = d.summer(-40, 36), s2 = d.summer(-40, -12);  // 5, 6
             const int s0 = d.summer(0, 12);                            // 7
             const int y = d.output(32, 12);                            // 8
             d.wire(s1, s0, 2);
             d.wire(s2, s0, 4);
             d.wire(g[2], s2, 2);
             d.wire(g[3], s2, 4);
             d.wire(g[0], s1, 2);
             d.wire(g[1], s1, 4);
             d.wire(s0, y);
         },
         // Pass 1 turns s0 into s1, s2; pass 2 puts s1's blocks into rows
         // 1 and 3 and s2's into rows 2 and 4.
         8, {1, 3, 2, 4}},
        {"a summer without inputs contributes nothing",
         [](Diagram& d) {
             // Dissolving the summer removes its entry and puts none in its place, so the output
             // ends with an empty feed.
             const int s = d.summer(0, 0);
             const int y = d.output(32, 0);
             d.wire(s, y);
         },
         2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Model m;
        Diagram d{m};
        c.build(d);
        const DiagramAnalysis a = analyseDiagram(m);
        ASSERT_EQ(a.refusal, "");
        EXPECT_EQ(feedOf(a, c.traced), c.entries);
    }
}

TEST(ExportTrace, ABlockWithoutInputHasNoQRowAndAnUnwiredOutputGetsZeroRows) {
    Model m;
    Diagram d{m};
    const int u = d.input(-32, 16);                      // 1
    // Blocks are numbered in element order, so this one is block 1 and G is block 2. With nothing
    // feeding it, it gets no row in q, while G's row is just "2", because its source is an input.
    const int free = d.block(0, -16, "F", "1", "[1 3]"); // 2: no input wire
    const int g = d.block(0, 16, "G", "1", "[1 1]");     // 3
    const int y1 = d.output(32, 16);                     // 4
    d.output(32, -32);                                   // 5: no input wire
    d.wire(u, g, 2);
    d.wire(g, y1);
    // Outputs count from the top: the one at 16 is number 1, this one at -16 number 2, and the
    // unwired one at -32 number 3.
    d.wire(free, d.output(32, -16));                     // 6: fed by block 1
    const std::vector<std::string> lines = scriptFor(m);
    EXPECT_EQ(matrixRows(lines, "q=["), (std::vector<std::string>{"    2"}));
    EXPECT_EQ(matrixRows(lines, "dio=[..."),
              (std::vector<std::string>{"    0", "    0", "    0"}));
    // Output 5 sits lowest: number 3, a row of zeros in dio and in Tout.
    EXPECT_EQ(m.item(5).itemh, 3);
    // Row n is output n and the columns follow iy: column 1 is block 2, which feeds output 1, and
    // column 2 is block 1, which feeds output 2.
    EXPECT_EQ(matrixRows(lines, "Tout=[..."),
              (std::vector<std::string>{"    1    0", "    0    1", "    0    0"}));
    EXPECT_EQ(lineStarting(lines, "iy"), "iy = [ 2 1];");
}

// --- numbering --------------------------------------------------------------------

TEST(ExportNumbering, ConnectorsAreNumberedFromTheTop) {
    Model m;
    Diagram d{m};
    // In both pairs the lower connector is made first, so numbers taken in creation order would
    // come out reversed.
    const int low = d.input(-40, -30);                   // 1
    const int high = d.input(-40, 30);                   // 2
    const int unused = d.input(-40, 60);                 // 3: reaches nothing
    const int s = d.summer(0, 0);                        // 4
    const int g = d.block(30, 0, "G", "1", "[1 1]");     // 5
    const int yLow = d.output(60, -20);                  // 6
    const int yHigh = d.output(60, 20);                  // 7
    m.item(unused).itemh = 9;                            // left over from an old export
    d.wire(low, s, 4);
    d.wire(high, s, 2, true);
    d.wire(s, g, 2);
    d.wire(g, yLow);
    d.wire(g, yHigh);
    const std::vector<std::string> lines = scriptFor(m);
    EXPECT_EQ(m.item(high).itemh, 1);
    EXPECT_EQ(m.item(low).itemh, 2);
    // The highest input takes no number, as it reaches nothing; its old 9 is cleared to 0 so that
    // it cannot be taken for one.
    EXPECT_EQ(m.item(unused).itemh, 0);
    EXPECT_EQ(m.item(yHigh).itemh, 1);
    EXPECT_EQ(m.item(yLow).itemh, 2);
    // Tin columns follow the input numbers: input 1 (the high one) negated.
    EXPECT_EQ(matrixRows(lines, "Tin=[..."), (std::vector<std::string>{"   -1    1"}));
}

TEST(ExportNumbering, TiesAtOneHeightStillGiveEveryConnectorItsOwnNumber) {
    // Three inputs at one height right of x = 0 all have two others "above"
    // by the height rule; they are told apart left to right.
    Model m;
    Diagram d{m};
    // The creation order right, left, middle differs from the order by x, 8, 24, 40, which is what
    // decides between equal heights.
    const int right = d.input(40, 0);
    const int left = d.input(8, 0);
    const int middle = d.input(24, 0);
    const int top = d.input(0, 50);
    const int g = d.block(80, 0, "G", "1", "[1 1]");
    // This summer takes three inputs on pins 2 to 4, and the fourth joins at s2. All four have to
    // lead to the block, because an input that reaches nothing would be numbered 0.
    const int s = d.summer(60, 0);
    const int s2 = d.summer(60, 30);
    d.wire(right, s, 2);
    d.wire(left, s, 3);
    d.wire(middle, s, 4);
    d.wire(s, s2, 2);
    d.wire(top, s2, 3);
    d.wire(s2, g, 2);
    scriptFor(m);
    EXPECT_EQ(m.item(top).itemh, 1);
    EXPECT_EQ(m.item(left).itemh, 2);
    EXPECT_EQ(m.item(middle).itemh, 3);
    EXPECT_EQ(m.item(right).itemh, 4);
}

// --- the script text ----------------------------------------------------------------

TEST(ExportScript, QuotesInTxtAreDoubledAndNumDenStayAsTyped) {
    Model m;
    Diagram d{m};
    const int u = d.input(-32, 0);
    const int g = d.block(0, 0, "it's 'G'", "[1 2]*k", "conv([1 1],[1 3])");
    d.wire(u, g, 2);
    const std::vector<std::string> lines = scriptFor(m);
    // In a quoted string two quotes stand for one, so the last three are a doubled quote and the
    // closing one.
    EXPECT_EQ(lineStarting(lines, "nam1"), "nam1 = 'it''s ''G''';");
    EXPECT_EQ(lineStarting(lines, "n1"), "n1 = [1 2]*k;");
    EXPECT_EQ(lineStarting(lines, "d1"), "d1 = conv([1 1],[1 3]);");
}

// MATLAB reads "n1 = 1 -2;" as -1 and "n1 = 1 2;" not at all: a Num or Den
// that is a bare list of numbers goes inside brackets; every other text is
// written as typed.
TEST(ExportScript, ABareListOfNumbersIsWrittenInBrackets) {
    struct Case {
        const char* typed;
        const char* written;
    } cases[] = {
        {"1 -2", "[1 -2]"},    {"  1 2  ", "[1 2]"},    {"1, 0.5", "[1, 0.5]"}, {"1e-3 -2E2", "[1e-3 -2E2]"},
        {"[1 -2]", "[1 -2]"},  {" [1 2]", " [1 2]"},   {"-3", "-3"},          {"[1 2]*k", "[1 2]*k"},
        {"1 2 a", "1 2 a"},    {"conv([1 1],[1 3])", "conv([1 1],[1 3])"},
    };
    for (const Case& c : cases) {
        Model m;
        Diagram d{m};
        const int u = d.input(-32, 0);
        const int g = d.block(0, 0, "G", c.typed, c.typed);
        d.wire(u, g, 2);
        const std::vector<std::string> lines = scriptFor(m);
        EXPECT_EQ(lineStarting(lines, "n1"), std::string("n1 = ") + c.written + ";") << c.typed;
        EXPECT_EQ(lineStarting(lines, "d1"), std::string("d1 = ") + c.written + ";") << c.typed;
    }
}

// A line feed or carriage return in a name or text would end the comment or
// string it stands in and start a line of code: every control character is
// written as a blank, so each name and text stays on its own line.
TEST(ExportScript, ControlCharactersInNamesAndTextsBecomeBlanks) {
    Model m;
    Diagram d{m};
    const int u = d.input(-32, 0);
    // A hex escape swallows every hex digit after it, so the blank behind \x01 is needed: without
    // it \x01 and the 1 would be read as one escape.
    const int g = d.block(0, 0, "G\rx\ty\x7f", "[1\n2]", "[1 \x01 1]");
    d.wire(u, g, 2);
    m.loadname = "m\ndisp('RUN')\r.zem";
    const std::vector<std::string> lines = scriptFor(m, "a\nb.m");
    EXPECT_EQ(lines[0].substr(0, 20), "%File : a b.m    Dat");
    EXPECT_EQ(lines[1], "%Loaded from file : m disp('RUN') .zem");
    EXPECT_EQ(lineStarting(lines, "nam1"), "nam1 = 'G x y ';");
    EXPECT_EQ(lineStarting(lines, "n1"), "n1 = [1 2];");
    EXPECT_EQ(lineStarting(lines, "d1"), "d1 = [1   1];");
    for (const std::string& l : lines) {
        // The cast matters where char is signed: bytes from 128 up would be negative and count as
        // less than 32.
        for (char c : l) EXPECT_FALSE(static_cast<unsigned char>(c) < 32 || c == 127) << l;
    }
}

TEST(ExportScript, QRowsListFeedingBlocksByNumberAndPadToOneWidth) {
    // Block 3 (G3) is fed by G2 and, negated, by G1; block G1 by the input.
    Model m;
    Diagram d{m};
    const int u = d.input(-64, 0);                           // 1
    const int g1 = d.block(-32, 0, "A", "1", "[1 1]");       // 2: block 1
    const int s = d.summer(40, 0);                           // 3
    const int g3 = d.block(72, 0, "C", "1", "[1 3]");        // 4: block 2
    const int g2 = d.block(8, 20, "B", "1", "[1 2]");        // 5: block 3
    const int j = d.junction(-8, 0);                         // 6
    d.wire(u, g1, 2);
    d.wire(g1, j);
    d.wire(j, g2, 2);
    d.wire(g2, s, 2);
    d.wire(j, s, 4, true);
    d.wire(s, g3, 2);
    const std::vector<std::string> lines = scriptFor(m);
    // Each row is the block, then its feeding blocks in ascending number: B enters the summer on
    // pin 2 and is wired first, yet -1 comes before 3. Zeros fill the rows up to the three columns
    // that block 2 needs; block 1 is fed by the input alone, which belongs to Tin.
    EXPECT_EQ(matrixRows(lines, "q=["),
              (std::vector<std::string>{"    1   0   0", "    2  -1   3", "    3   1   0"}));
    EXPECT_EQ(lineStarting(lines, "iu"), "iu = [ 1];");
    EXPECT_EQ(lineStarting(lines, "iy"), "iy = [];");
}

TEST(ExportScript, BlockNumbersFrom100OnKeepTheirSeparatingBlank) {
    // 123 blocks all fed from one input through a junction; the last 40 feed
    // an output each.
    Model m(400);
    Diagram d{m};
    const int u = d.input(-200, 0);
    const int j = d.junction(-180, 0);
    d.wire(u, j);
    std::vector<int> blocks;
    for (int k = 0; k < 123; ++k) {
        blocks.push_back(d.block(-150 + 2 * k, k, "G", "1", "[1 1]"));
        d.wire(j, blocks.back(), 2);
    }
    // k = 83 is block 84. The outputs go downward as k rises, so output numbers and block numbers
    // rise together and iy is ascending.
    for (int k = 83; k < 123; ++k) d.wire(blocks[static_cast<size_t>(k)], d.output(300, -k));
    std::string iu, iy;
    for (int b = 1; b <= 123; ++b) {
        const std::string number = " " + std::to_string(b);
        iu += number;
        if (b >= 84) iy += number;
    }
    const std::vector<std::string> lines = scriptFor(m);
    EXPECT_EQ(lineStarting(lines, "nblocks"), "nblocks =  123;");
    EXPECT_EQ(lineStarting(lines, "iu"), "iu = [" + iu + "];");
    EXPECT_EQ(lineStarting(lines, "iy"), "iy = [" + iy + "];");
    EXPECT_NE(lineStarting(lines, "iu").find(" 98 99 100 101"), std::string::npos);
}

TEST(ExportScriptName, DotsCountOnlyInTheLastPathComponent) {
    // A dot in the last component makes the name complete even when the ending is not .m, so
    // "model.v2" stays. In "../models.v2/loop" the dots belong to the folders, and .m is added.
    // "con" has no dot and still gets no ending.
    const std::pair<const char*, const char*> cases[] = {
        {"loop", "loop.m"},
        {"loop.m", "loop.m"},
        {"model.v2", "model.v2"},
        {"../models.v2/loop", "../models.v2/loop.m"},
        {"dir.d/sub/plant", "dir.d/sub/plant.m"},
        {"con", "con"},
    };
    for (const auto& [answer, name] : cases) EXPECT_EQ(completeScriptName(answer), name) << answer;
}

// --- refusals -------------------------------------------------------------------------

TEST(ExportRefusal, AWireEndingInAVoidStopsTheExportBeforeAnythingIsNumbered) {
    Model m;
    Diagram d{m};
    const int u = d.input(-40, 0);                       // 1
    const int c = d.corner(-20, 20);                     // 2: nothing flows in
    const int g = d.block(10, 0, "G", "1", "[1 1]");     // 3
    const int y = d.output(40, 0);                       // 4
    // A mark: connector numbering would turn it into 1. The output is watched in the same way
    // through its drawn size 2.
    m.item(u).itemh = 7;
    d.wire(c, g, 2);
    d.wire(g, y);
    const DiagramAnalysis a = analyseDiagram(m);
    EXPECT_EQ(a.refusal, "Fatal error. Wire from element  2  ends in a void. Delete it");
    EXPECT_EQ(m.item(u).itemh, 7);
    EXPECT_EQ(m.item(y).itemh, 2);
}

// Many paths through one chain of junctions: each corner and junction
// remembers where its path leads, which must be what walking it again finds.
TEST(ExportTrace, PathsSharingAChainOfJunctions) {
    {
        SCOPED_TRACE("every path reaches the chain's source");
        Model m;
        Diagram d{m};
        const int u = d.input(-80, 0);                          // 1
        const int j1 = d.junction(-60, 0), j2 = d.junction(-40, 0), j3 = d.junction(-20, 0);  // 2..4
        const int s = d.summer(0, 20);                          // 5
        const int g1 = d.block(40, 20, "G1", "1", "[1 1]");     // 6
        const int g2 = d.block(40, 0, "G2", "1", "[1 2]");      // 7
        const int g3 = d.block(40, -20, "G3", "1", "[1 3]");    // 8
        d.wire(u, j1);
        d.wire(j1, j2, 1, true);  // the signs on the way do not count
        d.wire(j2, j3);
        d.wire(j3, s, 2);
        // s gets u twice: through j3 with plus, although the inverted wire from j1 to j2 lies on
        // the way, and straight from j1 with minus. If inner signs counted, g1 would have -u twice
        // and g2 would have -u.
        d.wire(j1, s, 4, true);
        d.wire(s, g1, 2);
        d.wire(j3, g2, 2);
        d.wire(j2, g3, 2, true);
        d.wire(g1, d.output(80, 20));
        const DiagramAnalysis a = analyseDiagram(m);
        ASSERT_EQ(a.refusal, "");
        EXPECT_EQ(feedOf(a, g1), (std::vector<int>{u, -u}));
        EXPECT_EQ(feedOf(a, g2), (std::vector<int>{u}));
        EXPECT_EQ(feedOf(a, g3), (std::vector<int>{-u}));
    }
    {
        SCOPED_TRACE("a chain that starts in a void is named by every path through it");
        Model m;
        Diagram d{m};
        const int j1 = d.junction(-60, 0), j2 = d.junction(-40, 0), j3 = d.junction(-20, 0);  // 1..3
        const int s = d.summer(0, 0);                          // 4
        const int g = d.block(40, 0, "G", "1", "[1 1]");       // 5
        d.input(-80, 0);
        d.wire(j1, j2);
        d.wire(j2, j3);
        d.wire(j3, s, 2);  // walked first, for the summers' loops
        // This path joins the chain in the middle, at a junction already walked; it has to end at
        // element 1, not at j2 itself.
        d.wire(j2, s, 3);
        d.wire(s, g, 2);
        d.wire(g, d.output(80, 0));
        EXPECT_EQ(analyseDiagram(m).refusal, "Fatal error. Wire from element  1  ends in a void. Delete it");
    }
}

TEST(ExportRefusal, LoopsWithoutABlockAreRefused) {
    {
        SCOPED_TRACE("a summer fed back by its own output");
        Model m;
        Diagram d{m};
        const int u = d.input(-40, 0);
        const int s = d.summer(0, 0);
        const int j = d.junction(20, 0);
        const int y = d.output(40, 0);
        d.wire(u, s, 3);
        d.wire(s, j);
        d.wire(j, y);
        // Replacing the summer by its sources brings in the summer again, so plain substitution
        // would not end. A block in the ring stops this, because a block is itself a source; that
        // is how the feedback loop of the first test passes.
        d.wire(j, s, 4, true);
        EXPECT_EQ(analyseDiagram(m).refusal,
                  "Fatal error. Summers feed each other without a block. Delete a wire");
    }
    {
        SCOPED_TRACE("a ring of corners");
        Model m;
        Diagram d{m};
        const int c1 = d.corner(0, 0), c2 = d.corner(0, 20);
        const int g = d.block(40, 0, "G", "1", "[1 1]");
        d.wire(c1, c2);
        // Walking back from the block goes from c1 to c2 and round again without reaching a
        // source, so the walk needs an end of its own.
        d.wire(c2, c1);
        d.wire(c1, g, 2);
        EXPECT_NE(analyseDiagram(m).refusal.find("ends in a void"), std::string::npos);
    }
}

TEST(ExportRefusal, SummersBranchingBeyondTheFeedListFillIt) {
    // Each summer takes the previous one twice, so the block's feed doubles
    // per stage: 2^6 entries do not fit the 49 rows of a 50-row model.
    Model m(50);
    Diagram d{m};
    int source = d.input(-100, 0);
    // Stage by stage the feed grows to 2, 4, 8, 16, 32 and 64 entries of the same input, because
    // equal sources are not merged.
    for (int stage = 0; stage < 6; ++stage) {
        const int s = d.summer(-80 + 20 * stage, 0);
        const int j = d.junction(-70 + 20 * stage, 0);
        d.wire(source, s, 2);
        d.wire(source, s, 4);
        d.wire(s, j);
        source = j;
    }
    d.wire(source, d.block(60, 0, "G", "1", "[1 1]"), 2);
    EXPECT_EQ(analyseDiagram(m).refusal, "1391 FEED is full");
}

TEST(ExportRefusal, FiftyConnectorsDoNotFitTheLists) {
    struct Case {
        int inputs, outputs;
        const char* message;
    };
    // Too many inputs are reported under two numbers, one with an output in the drawing and one
    // without. Forty-nine of each is the case just below the limit.
    const Case cases[] = {
        {1, 50, "1556 Too many outputs. Cancelling"},
        {50, 1, "1560 Too many inputs. Cancelling"},
        {50, 0, "1575 Too many inputs. Cancelling"},
        {49, 49, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.inputs) + " inputs, " + std::to_string(c.outputs) +
                     " outputs");
        Model m(400);
        Diagram d{m};
        const int g = d.block(0, 0, "G", "1", "[1 1]");
        const int s = d.summer(-20, 0);
        d.wire(s, g, 2);
        // Inputs gathered by a chain of summers (one wire each into pins 3, 4).
        int into = s;
        for (int k = 0; k < c.inputs; ++k) {
            const int u = d.input(-200, 100 - k);
            // Every input but the last adds a new summer on pin 4 for the ones to come. With three
            // inputs, the first enters s, the second the next summer and the third the one after;
            // the chain ends there, so no summer is left without a source.
            if (k + 1 < c.inputs) {
                const int next = d.summer(-40 - 2 * k, 0);
                d.wire(u, into, 3);
                d.wire(next, into, 4);
                into = next;
            } else {
                d.wire(u, into, 3);
            }
        }
        for (int k = 0; k < c.outputs; ++k) d.wire(g, d.output(100, 100 - k));
        const DiagramAnalysis a = analyseDiagram(m);
        ASSERT_EQ(a.refusal, "");
        const MatlabScript script = matlabScript(m, a, "big.m", "12-21-1990", "10:00:00");
        EXPECT_EQ(script.cancelled, c.message);
    }
}

// --- the "B" command in the editor ------------------------------------------------------

TEST(ExportCommand, WritesTheScriptUnderTheCompletedName) {
    const std::string dir = scratchDir("export-command");
    Harness h;
    feedbackLoop(h.model);
    h.type("B").type("loop\r");
    h.run();
    const std::string text = readFile(dir + "/loop.m");
    EXPECT_EQ(text.rfind("%File : loop.m    Date : ", 0), 0u) << text;
    EXPECT_NE(text.find("\r\nq=[\r\n    1  -1\r\n];\r\nzebbuild\r\n\r\n"), std::string::npos);
    EXPECT_EQ(h.item(1).itemh, 1);
}

TEST(ExportCommand, AnEmptyNameShowsTheScriptOnTheScreenOnly) {
    const std::string dir = scratchDir("export-screen");
    Harness h;
    feedbackLoop(h.model);
    h.type("B").type("\r").type(" ");
    h.run();
    EXPECT_TRUE(h.printed("nam1 = 'G';"));
    EXPECT_TRUE(h.printed("zebbuild"));
    // Names that an empty answer might be completed to; neither file may appear.
    EXPECT_FALSE(fileExists(dir + "/con.m"));
    EXPECT_FALSE(fileExists(dir + "/.m"));
}

TEST(ExportCommand, AVoidIsReportedWithToneAndNothingIsAsked) {
    scratchDir("export-void");
    Harness h;
    Diagram d{h.model};
    const int c = d.corner(-20, 20);
    d.wire(c, d.block(10, 0, "G", "1", "[1 1]"), 2);
    // Nothing is asked: the "u" after "B" is a command again.
    h.type("B").type("u");
    h.run();
    EXPECT_TRUE(h.shown("Fatal error. Wire from element  1  ends in a void. Delete it"));
    EXPECT_EQ(h.toneCount(2000), 1);
    EXPECT_NE(h.row(1).find("Elements"), std::string::npos) << h.row(1);
}

TEST(ExportCommand, IgnoredInSketchMode) {
    scratchDir("export-sketch");
    Harness h;
    feedbackLoop(h.model);
    h.model.sketch = true;
    h.type("B").type("u");
    h.run();
    // Had B asked for a name, the u would have gone into the answer and row 1 would not show this
    // text.
    EXPECT_NE(h.row(1).find("Elements"), std::string::npos) << h.row(1);
    // The drawn size of an input; an export would have written 1.
    EXPECT_EQ(h.item(1).itemh, 2);
}

TEST(ExportCommand, ACancelledExportLeavesAnOlderScriptAlone) {
    // The unnamed stream is destroyed at the end of the statement, so the text is on disk before
    // the editor runs.
    const std::string dir = scratchDir("export-cancel");
    { std::ofstream(dir + "/big.m") << "% the user's script\n"; }
    Harness h("-#400");
    Diagram d{h.model};
    const int u = d.input(-40, 0);
    const int g = d.block(0, 0, "G", "1", "[1 1]");
    d.wire(u, g, 2);
    // Fifty outputs pass the tracing and are refused while the script is built, after the name has
    // been given. An existing file of that name must therefore not be emptied before that point.
    for (int k = 0; k < 50; ++k) d.wire(g, d.output(100, 100 - k));
    h.type("B").type("big\r");
    h.run();
    EXPECT_TRUE(h.shown("1556 Too many outputs. Cancelling"));
    EXPECT_EQ(readFile(dir + "/big.m"), "% the user's script\n");
}

// --- in Octave, through zebbuild ----------------------------------------------------------

// Runs `code` in octave-cli with the scripts of `dir` and zebbuild on its path;
// returns what it printed (stdout and stderr).
std::string runOctave(const std::string& dir, const std::string& code) {
    return testkit::runOctave(dir, code).output;
}

using testkit::haveOctave;

void writeScript(const std::string& path, const std::vector<std::string>& lines) {
    // Binary mode keeps the written "\r\n" as it is on platforms that would translate the line
    // feed.
    std::ofstream f(path, std::ios::binary);
    for (const std::string& l : lines) f << l << "\r\n";
}

// Uses H, so the code ahead of it must define H as a function of s. It prints the size of the
// result and its error against H, as "SIZE 1 1 ERR " and a number.
constexpr const char* kCompare = testkit::kCompareWithH;

TEST(ExportOctave, FeedbackLoopBuildsOneOverSPlusTwo) {
    ASSERT_TRUE(haveOctave()) << "octave-cli is not installed (tools/install-deps)";
    const std::string dir = scratchDir("export-octave-loop");
    Model m;
    feedbackLoop(m);
    writeScript(dir + "/loop.m", scriptFor(m, "loop.m"));
    // The word loop runs loop.m by its name and leaves the built model in sys, which zpkdata takes
    // apart; the file name and this word must agree.
    const std::string out = runOctave(
        dir, std::string("loop\nH = @(s) 1 / (s + 2);\n") + kCompare +
                 "[z, p, k] = zpkdata(sys, 'v');\n"
                 "printf('ZEROS %d POLES %s GAIN %g\\n', numel(z), mat2str(p'), k);\n");
    const size_t at = out.find("SIZE 1 1 ERR ");
    ASSERT_NE(at, std::string::npos) << out;
    // 13 is the length of "SIZE 1 1 ERR "; stod reads the number behind it and stops at the first
    // character that does not belong to it.
    EXPECT_LT(std::stod(out.substr(at + 13)), 1e-12) << out;
    // The sys object carries the same model: no zeros, one pole at -2.
    EXPECT_NE(out.find("ZEROS 0 POLES -2 GAIN 1"), std::string::npos) << out;
}

// The bare list "1 -2" builds s - 2, not the constant -1.
TEST(ExportOctave, ABareListBuildsTheDrawnPolynomial) {
    ASSERT_TRUE(haveOctave()) << "octave-cli is not installed (tools/install-deps)";
    const std::string dir = scratchDir("export-octave-bare");
    Model m;
    Diagram d{m};
    const int u = d.input(-32, 0);
    const int g = d.block(0, 0, "G", "1 -2", "1 3");
    const int y = d.output(32, 0);
    d.wire(u, g, 2);
    d.wire(g, y);
    writeScript(dir + "/bare.m", scriptFor(m, "bare.m"));
    const std::string out = runOctave(dir, std::string("bare\nH = @(s) (s - 2) / (s + 3);\n") + kCompare);
    EXPECT_LT(testkit::reportedError(out, "1 1"), 1e-12) << out;
}

// The script of a model whose file name holds a line feed and whose Txt holds
// a carriage return parses, runs no code of the name and builds the model.
TEST(ExportOctave, LineBreaksInTheModelNameAndTxtRunNothing) {
    ASSERT_TRUE(haveOctave()) << "octave-cli is not installed (tools/install-deps)";
    const std::string dir = scratchDir("export-octave-breaks");
    Model m;
    feedbackLoop(m);
    m.loadname = "loop\ndisp('INJECTED')\n.zem";
    m.item(3).itemtxt = "G\rdisp('INJECTED')";
    writeScript(dir + "/loop.m", scriptFor(m, "loop.m"));
    const std::string out =
        runOctave(dir, std::string("loop\nH = @(s) 1 / (s + 2);\n") + kCompare);
    EXPECT_EQ(out.find("INJECTED"), std::string::npos) << out;
    EXPECT_LT(testkit::reportedError(out, "1 1"), 1e-12) << out;
}

TEST(ExportOctave, TwoInputTwoOutputDiagramMatchesTheHandDerivedModel) {
    ASSERT_TRUE(haveOctave()) << "octave-cli is not installed (tools/install-deps)";
    // u1 branches at a junction into summer S1 (+) and summer S2 (+); u2
    // enters S1 negated. S1 feeds G1 = 1/(s+1), whose output branches at a
    // junction into G2 = 2/(s+3) (on to y1) and into S2, which gives y2:
    //   y1 = G2 G1 (u1 - u2),  y2 = G1 (u1 - u2) + u1.
    const std::string dir = scratchDir("export-octave-mimo");
    Model m;
    Diagram d{m};
    const int u1 = d.input(-96, 32);
    const int u2 = d.input(-96, -16);
    const int j0 = d.junction(-80, 32);
    const int s1 = d.summer(-64, 0);
    const int g1 = d.block(-32, 0, "G1", "1", "[1 1]");
    const int j1 = d.junction(0, 0);
    const int g2 = d.block(32, 0, "G2", "2", "[1 3]");
    const int y1 = d.output(64, 0);
    const int s2 = d.summer(32, -40);
    const int y2 = d.output(64, -40);
    d.wire(u1, j0);
    d.wire(j0, s1, 2);
    d.wire(u2, s1, 4, true);
    d.wire(s1, g1, 2);
    d.wire(g1, j1);
    d.wire(j1, g2, 2);
    d.wire(g2, y1);
    d.wire(j1, s2, 3);
    // The one path from an input to an output that meets no block: it makes the 1 in dio, in the
    // row of y2 and the column of u1.
    d.wire(j0, s2, 2);
    d.wire(s2, y2);
    const std::vector<std::string> lines = scriptFor(m, "mimo.m");
    EXPECT_EQ(matrixRows(lines, "dio=[..."), (std::vector<std::string>{"    0    0", "    1    0"}));
    writeScript(dir + "/mimo.m", lines);
    // H has a row for each output and a column for each input, in connector order from the top: y1
    // before y2, u1 before u2. The + 1 in the second row is the direct path.
    const std::string out = runOctave(
        dir, std::string("mimo\n"
                         "G1 = @(s) 1 / (s + 1); G2 = @(s) 2 / (s + 3);\n"
                         "H = @(s) [G2(s)*G1(s), -G2(s)*G1(s); G1(s) + 1, -G1(s)];\n") +
                 kCompare);
    const size_t at = out.find("SIZE 2 2 ERR ");
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_LT(std::stod(out.substr(at + 13)), 1e-12) << out;
}

TEST(ExportOctave, BlocksNumberedFrom100OnBuildTheDrawnModel) {
    // 99 unconnected blocks come first, so the working blocks are 100..102:
    // u feeds G100 = 1/(s+1) and G102 = 1/(s+4); G100 feeds a summer that
    // G101 = 2/(s+3) closes with negative feedback:
    //   y1 = 2/(s+5) * 1/(s+1) u,  y2 = 1/(s+4) u.
    ASSERT_TRUE(haveOctave()) << "octave-cli is not installed (tools/install-deps)";
    const std::string dir = scratchDir("export-octave-100");
    Model m(400);
    Diagram d{m};
    // These blocks have no wires, so they give no rows in q and serve to push the numbers up;
    // their own numbers are 1 to 99.
    for (int k = 0; k < 99; ++k) d.block(-300 + 6 * k, 100, "pad", "1", "[1 1]");
    const int u = d.input(-96, 0);
    const int j = d.junction(-80, 0);
    const int g100 = d.block(-56, 0, "G100", "1", "[1 1]");
    const int s = d.summer(-24, 0);
    const int g101 = d.block(8, 0, "G101", "2", "[1 3]");
    const int j2 = d.junction(40, 0);
    const int y1 = d.output(64, 0);
    const int g102 = d.block(8, -40, "G102", "1", "[1 4]");
    const int y2 = d.output(64, -40);
    d.wire(u, j);
    d.wire(j, g100, 2);
    d.wire(g100, s, 2);
    d.wire(s, g101, 2);
    d.wire(g101, j2);
    d.wire(j2, y1);
    // Closes G101 into (2/(s+3)) / (1 + 2/(s+3)) = 2/(s+5), the factor that stands in H below.
    d.wire(j2, s, 4, true);
    d.wire(j, g102, 2);
    d.wire(g102, y2);
    const std::vector<std::string> lines = scriptFor(m, "big.m");
    // Values that fill their column still get a blank in front: "100-101"
    // would be read as one value.
    EXPECT_EQ(matrixRows(lines, "q=["),
              (std::vector<std::string>{"  100   0   0", "  101 100 -101", "  102   0   0"}));
    EXPECT_EQ(lineStarting(lines, "iu"), "iu = [ 100 102];");
    EXPECT_EQ(lineStarting(lines, "iy"), "iy = [ 101 102];");
    writeScript(dir + "/big.m", lines);
    const std::string out = runOctave(
        dir, std::string("big\nH = @(s) [2 / ((s + 5) * (s + 1)); 1 / (s + 4)];\n") + kCompare);
    const size_t at = out.find("SIZE 2 1 ERR ");
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_LT(std::stod(out.substr(at + 13)), 1e-12) << out;
}

TEST(ExportOctave, ZebbuildSaysWhatDoesNotFit) {
    ASSERT_TRUE(haveOctave()) << "octave-cli is not installed (tools/install-deps)";
    const std::string dir = scratchDir("export-octave-errors");
    // The variables of the feedback loop. Each case runs after them and changes what it needs, so
    // the message can be put down to that change.
    const std::string base =
        "nam1 = 'G'; n1 = 1; d1 = [1 1]; nblocks = 1; dio = [0]; Tin = [1]; Tout = [1]; "
        "iu = [1]; iy = [1]; q = [1 -1];\n";
    // Tin = [1 1] has two columns, so two inputs against the one column of dio. n1 = [1 0 0] is
    // s^2 over s + 1, a higher degree above than below. The last case makes the block a plain 1
    // fed back with plus: the loop would have to divide by 1 - 1 = 0, so it has no solution.
    const std::pair<const char*, const char*> cases[] = {
        {"clear q;", "variable q is missing"},
        {"Tin = [1 1];", "dio is 1x1, but there are 1 outputs and 2 inputs"},
        {"iy = [2];", "iy names a block outside 1..1"},
        {"n1 = [1 0 0];", "block 1 ('G') is improper"},
        {"clear d1;", "variable d1 of block 1 is missing"},
        {"n1 = 1; d1 = 1; q = [1 1];", "algebraic loop"},
    };
    for (const auto& [change, message] : cases) {
        SCOPED_TRACE(change);
        // The error raised by zebbuild is caught and its text printed, so that it reaches the
        // output; BUILT comes after zebbuild and is printed just when no error was raised.
        const std::string out = runOctave(
            dir, base + change + "\ntry\n zebbuild\n disp('BUILT')\ncatch e\n disp(e.message)\nend\n");
        EXPECT_NE(out.find(message), std::string::npos) << out;
        EXPECT_EQ(out.find("BUILT"), std::string::npos) << out;
    }
}

}  // namespace
}  // namespace zeb::test
