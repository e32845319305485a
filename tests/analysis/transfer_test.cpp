// The diagram's transfer functions: the text for diagrams whose answer is
// known by hand, the common-factor rule, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "analysis/diagram_analysis.h"
#include "analysis/transfer_functions.h"
#include "core/model.h"
#include "core/numfmt.h"
#include "tests/common/diagram.h"

namespace zeb {
namespace {

using testkit::Diagram;

// u -> summer (+ u, - fed back) -> G -> junction -> y, the junction fed
// back through two corners into the summer, with `sign` on the way back.
void loopAround(Diagram& d, const std::string& num, const std::string& den, bool negative = true) {
    // With the negative sign the loop gives G / (1 + G), with the positive one G / (1 - G). The
    // elements come first because wires are drawn between the numbers these calls return.
    const int u = d.input(-48, 0);
    const int s = d.summer(-24, 0);
    const int g = d.block(8, 0, "G", num, den);
    const int j = d.junction(40, 0);
    const int y = d.output(64, 0);
    const int c1 = d.corner(40, -24);
    const int c2 = d.corner(-24, -24);
    d.wire(u, s, 3);
    d.wire(s, g, 2);
    d.wire(g, j);
    d.wire(j, y);
    d.wire(j, c1);
    d.wire(c1, c2);
    d.wire(c2, s, 4, negative);
}

// u -> G -> y
void single(Diagram& d, const std::string& num, const std::string& den) {
    // The block is the second element made, which is why the refusals below that use this diagram
    // speak of "El 2".
    const int u = d.input(-48, 0);
    const int g = d.block(0, 0, "G", num, den);
    const int y = d.output(48, 0);
    d.wire(u, g, 2);
    d.wire(g, y);
}

// Uses the default text form, so the expected lines hold the plus-minus and times signs; the Ascii
// form has its own test.
std::vector<std::string> textOf(Model& m) { return transferText(diagramTransfer(m)); }

// Builds coefficient lists too long to write out. The caller puts the separating blank into the
// text: "[1" + repeated(" 0", 2) + " 1]" is "[1 0 0 1]".
std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int k = 0; k < times; ++k) out += text;
    return out;
}

using Lines = std::vector<std::string>;

// u -> n blocks in series -> y, block k with Num 1 and Den `den(k)`.
void chain(Diagram& d, int n, std::string (*den)(int)) {
    // `from` holds the element the next wire starts at: first the input, then the block just
    // added. With n = 0 the input would be wired straight to the output.
    int from = d.input(-3000, 0);
    for (int k = 0; k < n; ++k) {
        const int g = d.block(-2900 + 40 * k, 0, "G", "1", den(k));
        d.wire(from, g, 2);
        from = g;
    }
    // The output sits one step of 40 beyond the last block: for n = 300 the blocks run from x =
    // -2900 to 9060 and the output is at 9100.
    d.wire(from, d.output(-2900 + 40 * n, 0));
}

// u -> G1 -> G2 -> y
void series(Diagram& d, const std::string& n1, const std::string& d1, const std::string& n2, const std::string& d2) {
    // The product of both blocks is the answer, so a numerator in one can cancel a denominator in
    // the other. That is how the cases below produce hidden poles.
    const int u = d.input(-80, 0);
    const int g1 = d.block(-40, 0, "G1", n1, d1);
    const int g2 = d.block(0, 0, "G2", n2, d2);
    const int y = d.output(40, 0);
    d.wire(u, g1, 2);
    d.wire(g1, g2, 2);
    d.wire(g2, y);
}

// With G = 1 / (s + 1), G / (1 + G) is 1 / (s + 2), and its gain at s = 0 is 1/2.
TEST(TransferText, TheFeedbackLoopOfTheExamplesIsOneOverSPlusTwo) {
    Model m(200);
    Diagram d{m};
    loopAround(d, "1", "[1 1]");
    EXPECT_EQ(textOf(m),
              (Lines{"y1/u1 = 1 / (s + 2)", "  poles: -2", "  zeros: none", "  gain at s=0: 0.5", "stable"}));
}

// One row of the table: `build` draws into an empty diagram, `expected` is the complete text, so a
// surplus line fails the row as much as a wrong one, and `what` names the row in the failure
// message.
struct Known {
    const char* what;
    std::function<void(Diagram&)> build;
    Lines expected;
};

// Diagrams whose exact answer is known by hand, the faults of the
// floating-point elimination among them.
const Known knownDiagrams[] = {
    {"leading zeros do not count towards the degree of a long list",
     [](Diagram& d) { single(d, "1", "[" + repeated("0 ", 3000) + "1 2]"); },
     {"y1/u1 = 1 / (s + 2)", "  poles: -2", "  zeros: none", "  gain at s=0: 0.5", "stable"}},
    {"an integrator: a pole at 0, infinite gain",
     [](Diagram& d) { single(d, "1", "[1 0]"); },
     {"y1/u1 = 1 / s", "  poles: 0", "  zeros: none", "  gain at s=0: infinite", "unstable"}},
    {"complex poles as one pair; the denominator made monic",
     [](Diagram& d) { single(d, "[4 2]", "[2 4 10]"); },
     {"y1/u1 = (2 s + 1) / (s^2 + 2 s + 5)", "  poles: -1 \u00b1 2j", "  zeros: -0.5", "  gain at s=0: 0.2",
      "stable"}},
    {"poles on the imaginary axis, exactly: not stable",
     [](Diagram& d) { single(d, "[1 0]", "[1 0 1]"); },
     {"y1/u1 = s / (s^2 + 1)", "  poles: \u00b11j", "  zeros: 0", "  gain at s=0: 0", "unstable"}},
    {"a constant function",
     [](Diagram& d) { single(d, "-3", "[0.5]"); },
     {"y1/u1 = -6", "  poles: none", "  zeros: none", "  gain at s=0: -6", "stable"}},
    {"fractions as the exact decimals they spell",
     [](Diagram& d) { single(d, "[1, -0.25]", "1 0.5"); },
     {"y1/u1 = (s - 0.25) / (s + 0.5)", "  poles: -0.5", "  zeros: 0.25", "  gain at s=0: -0.5", "stable"}},
    {"a gain of 2/45 to every digit",
     [](Diagram& d) { single(d, "2", "[1 45]"); },
     {"y1/u1 = 2 / (s + 45)", "  poles: -45", "  zeros: none", "  gain at s=0: 0.0444444444444", "stable"}},
    {"numbers beyond the range of doubles, exact: no overflow",
     [](Diagram& d) { single(d, "1e300", "[1 1e-300]"); },
     {"y1/u1 = 1e+300 / (s + 1e-300)", "  poles: -1e-300", "  zeros: none", "  gain at s=0: 1e+600", "stable"}},
    {"a common factor inside one block: its pole stays the diagram's",
     [](Diagram& d) { single(d, "[1 1]", "[1 3 2]"); },
     {"y1/u1 = 1 / (s + 2)", "  poles: -2", "  zeros: none", "  gain at s=0: 0.5", "hidden poles: -1", "stable"}},
    {"roots 1e6 and 1e-7 together: stable, gain 1",
     [](Diagram& d) { series(d, "1e6", "[1 1e6]", "1e-7", "[1 1e-7]"); },
     {"y1/u1 = 0.1 / (s^2 + 1000000 s + 0.1)", "  poles: -1000000, -1e-07", "  zeros: none", "  gain at s=0: 1",
      "stable"}},
    {"a triple pole of which one cancels",
     [](Diagram& d) { series(d, "1", "[1 3 3 1]", "[1 1]", "[1 2]"); },
     {"y1/u1 = 1 / (s^3 + 4 s^2 + 5 s + 2)", "      = 1 / ((s + 1)^2 (s + 2))", "  poles: -2, -1 (\u00d72)",
      "  zeros: none", "  gain at s=0: 0.5", "hidden poles: -1", "stable"}},
    {"a triple pole cancelling whole",
     [](Diagram& d) { series(d, "[1 3 3 1]", "[1 6 12 8]", "1", "[1 3 3 1]"); },
     {"y1/u1 = 1 / (s^3 + 6 s^2 + 12 s + 8)", "      = 1 / (s + 2)^3", "  poles: -2 (\u00d73)", "  zeros: none",
      "  gain at s=0: 0.125", "hidden poles: -1 (\u00d73)", "stable"}},
    {"a quadruple pole cancelling whole, the pole at +1: hidden and unstable",
     [](Diagram& d) { series(d, "[1 -4 6 -4 1]", "[1 4 6 4 1]", "1", "[1 -4 6 -4 1]"); },
     {"y1/u1 = 1 / (s^4 + 4 s^3 + 6 s^2 + 4 s + 1)", "      = 1 / (s + 1)^4", "  poles: -1 (\u00d74)",
      "  zeros: none", "  gain at s=0: 1", "hidden poles: 1 (\u00d74)", "unstable"}},
    {"a feed-through block in a unity loop: (s + 1) / (2 s + 3)",
     [](Diagram& d) { loopAround(d, "[1 1]", "[1 2]"); },
     {"y1/u1 = (0.5 s + 0.5) / (s + 1.5)", "  poles: -1.5", "  zeros: -1", "  gain at s=0: 0.333333333333",
      "stable"}},
    {"a solvable algebraic loop: 2 / (1 + 2)",
     [](Diagram& d) { loopAround(d, "2", "1"); },
     {"y1/u1 = 0.666666666667", "  poles: none", "  zeros: none", "  gain at s=0: 0.666666666667", "stable"}},
    {"order 3 with a complex pair: the factored form beside the expanded one",
     [](Diagram& d) { series(d, "[4 4]", "[1 2 5]", "1", "[1 0.5]"); },
     {"y1/u1 = (4 s + 4) / (s^3 + 2.5 s^2 + 6 s + 2.5)", "      = 4 (s + 1) / ((s + 0.5) (s^2 + 2 s + 5))",
      "  poles: -1 \u00b1 2j, -0.5", "  zeros: -1", "  gain at s=0: 1.6", "stable"}},
};

// Rows get a model of their own, so element and block numbers start afresh. EXPECT lets the
// remaining rows run after one fails.
TEST(TransferText, KnownDiagramsGetTheirExactAnswer) {
    for (const Known& k : knownDiagrams) {
        Model m(200);
        Diagram d{m};
        k.build(d);
        EXPECT_EQ(textOf(m), k.expected) << k.what;
    }
}

TEST(TransferText, ADoubleIntegratorWithADeadBranchAndADirectWire) {
    // u -> 1/s^2 -> y1, the block's output also into a block that reaches
    // no output, and a wire u -> y2.
    Model m(200);
    Diagram d{m};
    // The junction splits u between the integrator and the direct wire to y2. K hangs on the
    // integrator's output but reaches neither y1 nor y2, so its pole -3 shows up only among the
    // hidden ones. The verdict is unstable because of the double pole at 0, not because of K.
    const int u = d.input(-80, 0);
    const int j = d.junction(-60, 0);
    const int g = d.block(-30, 0, "G", "1", "[1 0 0]");
    const int k = d.block(10, -40, "K", "1", "[1 3]");
    const int y1 = d.output(40, 0);
    const int y2 = d.output(40, -80);
    d.wire(u, j);
    d.wire(j, g, 2);
    d.wire(g, y1);
    d.wire(g, k, 2);
    d.wire(j, y2);
    EXPECT_EQ(textOf(m), (Lines{"y1/u1 = 1 / s^2", "  poles: 0 (\u00d72)", "  zeros: none", "  gain at s=0: infinite",
                                "y2/u1 = 1", "  poles: none", "  zeros: none", "  gain at s=0: 1",
                                "hidden poles: -3", "unstable"}));
}

TEST(TransferText, LongChainsAreExactAndStable) {
    // 300 lags with poles 0.05 .. 0.15: every pole exact, stable, gain 1.
    Model m(2000);
    Diagram d{m};
    // The integer division spreads the constants from 500e-4 (k = 0) over 503e-4 (k = 1) to
    // 1500e-4 (k = 299), all different because the step is at least 3. `den` is static so that the
    // lambda passed to chain() can use it without a capture; one with a capture would not convert
    // to the plain function pointer chain() takes.
    static const auto den = [](int k) { return "[1 " + std::to_string(500 + (1000 * k) / 299) + "e-4]"; };
    chain(d, 300, [](int k) { return den(k); });
    const DiagramTransfer t = diagramTransfer(m);
    // The size is asserted before functions[0] is read, since an empty list would make that access
    // invalid.
    ASSERT_EQ(t.functions.size(), 1u);
    EXPECT_TRUE(t.stable);
    ASSERT_EQ(t.functions[0].poles.size(), 300u);
    // The poles are expected in ascending order, the most negative first. Both ends must read as
    // the decimals that were typed, without rounding noise.
    EXPECT_EQ(readableForm(t.functions[0].poles.front().re), "-0.15");
    EXPECT_EQ(readableForm(t.functions[0].poles.back().re), "-0.05");
    // A denominator of degree 300 has 301 coefficients, so none of the lags was lost or merged.
    EXPECT_EQ(t.functions[0].den.size(), 301u);
    EXPECT_TRUE(t.hiddenPoles.empty());

    // Poles -1..-5, eight times each.
    Model m2(200);
    Diagram d2{m2};
    // k % 5 + 1 runs through 1 to 5, so 40 blocks give each of the five poles eight times.
    chain(d2, 40, [](int k) { return "[1 " + std::to_string(k % 5 + 1) + "]"; });
    const DiagramTransfer t2 = diagramTransfer(m2);
    ASSERT_EQ(t2.functions.size(), 1u);
    // The gain is 1 / (1 * 2 * 3 * 4 * 5)^8 = 1 / 120^8. That power lies beyond 2^53, yet a double
    // holds it exactly, because 120^8 = 2^24 * 15^8 and 15^8 needs just 32 bits. It also fits a
    // long long.
    EXPECT_EQ(t2.functions[0].gain.exact, "1/" + std::to_string(static_cast<long long>(std::pow(120.0, 8))));
    const Lines text = textOf(m2);
    EXPECT_NE(std::find(text.begin(), text.end(), "  poles: -5 (\u00d78), -4 (\u00d78), -3 (\u00d78), -2 (\u00d78), -1 (\u00d78)"),
              text.end());
    EXPECT_TRUE(t2.stable);
}

TEST(TransferText, ZeroFunctionsShareOneLineAndLabelsNameTheConnectors) {
    // The upper input (element u2) gets number 1, as does the upper output:
    // y1 = 2 u1 and y2 = 1/(s+1) u2 in the numbers shown; the label "r"
    // next to u1 names it.
    Model m(200);
    Diagram d{m};
    // The input variables are named in the order they are made, which is not the order of the
    // numbers shown: u2 lies higher and is input 1 in the text. The output variables already
    // follow the shown numbers, with y1 the upper one although it is made second.
    const int u1 = d.input(-48, -20);
    const int u2 = d.input(-48, 20);
    const int g = d.block(0, -20, "G", "1", "[1 1]");
    const int k = d.block(0, 20, "K", "2", "1");
    const int y2 = d.output(48, -20);
    const int y1 = d.output(48, 20);
    // The label lies 8 units left of and 6 above the upper input at (-48, 20), far from the lower
    // one, so "r" replaces that input's number in the text.
    const int label = d.add(KindLabel, -56, 26);
    m.item(label).itemtxt = "r";
    d.wire(u1, g, 2);
    d.wire(g, y2);
    d.wire(u2, k, 2);
    d.wire(k, y1);
    // Copied before the first analysis, so that the comparison below catches numbers left behind
    // in the items.
    const Model before = m;
    EXPECT_EQ(textOf(m), (Lines{"r is u1", "y1/r = 2", "  poles: none", "  zeros: none", "  gain at s=0: 2",
                                "y2/u2 = 1 / (s + 1)", "  poles: -1", "  zeros: none", "  gain at s=0: 1",
                                "y1/u2, y2/r = 0", "stable"}));
    // The numbers are the export's, but they are not written into the model.
    EXPECT_TRUE(m.items == before.items);
    // The lists follow the shown numbering as well: index 0 is the upper connector on both sides,
    // whatever its element number.
    const DiagramTransfer t = diagramTransfer(m);
    EXPECT_EQ(t.inputs[0].element, u2);
    EXPECT_EQ(t.outputs[0].element, y1);
}

TEST(TransferText, TheAsciiFormSpellsThePairsAndMultiplicities) {
    Model m(200);
    Diagram d{m};
    // Two equal blocks square s^2 + 2 s + 5, which makes the pair -1 +/- 2j double.
    series(d, "1", "[1 2 5]", "1", "[1 2 5]");
    const Lines text = transferText(diagramTransfer(m), TextForm::Ascii);
    // The poles are read from the third line, after the function and its factored form, so a
    // shorter text has to stop the test here.
    ASSERT_GE(text.size(), 3u);
    EXPECT_EQ(text[2], "  poles: -1 +/- 2j (x2)");
}

TEST(TransferText, LongLinesAreBrokenAtBlanksWithinTheScreenWidth) {
    Model m(200);
    Diagram d{m};
    // Twenty ones are (s^20 - 1) / (s - 1), so the poles are the 20th roots of unity except 1
    // itself. The pair looked for below is cos 162° ± j sin 162°. Both polynomials are long enough
    // to force breaks inside the numerator, the denominator and the list of poles.
    single(d, "[1 2 3 4 5 6 7 8 9 10 11 12]", "[1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1]");
    const Lines text = textOf(m);
    std::string joined;
    for (const std::string& line : text) {
        // size() counts bytes, and the plus-minus sign takes two in UTF-8, so a line within 79
        // bytes is also within 79 columns.
        EXPECT_LE(line.size(), 79u) << line;
        joined += line + "\n";
    }
    EXPECT_NE(joined.find("y1/u1 = (s^11 + 2 s^10 + 3 s^9"), std::string::npos) << joined;
    // The continuation is indented and begins with the sign of its term.
    EXPECT_NE(joined.find("\n        + 10 s^2 + 11 s + 12) / (s^19"), std::string::npos) << joined;
    EXPECT_NE(joined.find("  poles: -1, -0.951056516295 \u00b1 0.309016994375j,"), std::string::npos) << joined;
    // A sign left at the end of a line would be parted from its term. back() needs a line that is
    // not empty.
    for (const std::string& line : text) {
        EXPECT_NE(line.back(), '-') << line;
        EXPECT_NE(line.back(), '+') << line;
    }
}

// G1 is the given numerator over s + 2 and G2 is 1 / (s + 1). Only a zero at exactly -1 removes
// G2's pole; it then leaves the function and is listed as hidden, so one pole becomes two whenever
// the roots differ.
TEST(TransferCancellation, FactorsCancelExactlyAndOnlyWhenEqual) {
    struct Case {
        const char* zero;  // the numerator of G1, against G2's pole at -1
        // 1.0000000000001 is off by 1e-13, close enough for a comparison with a tolerance to
        // cancel it wrongly. [2 2] is 2 (s + 1): its root is the same, and the factor 2 must not
        // prevent the cancelling.
        bool cancels;
    } cases[] = {{"[1 1]", true}, {"[1 1.0000000000001]", false}, {"[1 0.9999999999999]", false}, {"[2 2]", true}};
    for (const Case& c : cases) {
        Model m(200);
        Diagram d{m};
        series(d, c.zero, "[1 2]", "1", "[1 1]");
        const DiagramTransfer t = diagramTransfer(m);
        ASSERT_EQ(t.functions.size(), 1u);
        EXPECT_EQ(t.functions[0].poles.size(), c.cancels ? 1u : 2u) << c.zero;
        EXPECT_EQ(t.functions[0].order(), c.cancels ? 1 : 2) << c.zero;
        EXPECT_EQ(t.hiddenPoles.size(), c.cancels ? 1u : 0u) << c.zero;
    }
}

// --- Refusals ------------------------------------------------------------------

struct Refusal {
    // `build` is a plain function pointer here, so the rows can use only lambdas without captures.
    // `message` is compared whole, including its block and element numbers.
    const char* what;
    void (*build)(Diagram&);
    const char* message;
};

// The degree limit is approached from just above: a 1, 500 zeros and a 1 are 502 coefficients, so
// degree 501. The constant block fed back positively is singular because 1 - G = 1 - 1 = 0.
const Refusal refusals[] = {
    {"Num an expression", [](Diagram& d) { single(d, "[1 a]", "[1 1]"); }, "Block ZEB 1 (El 2): Num is not a list of numbers"},
    {"Den a MATLAB call", [](Diagram& d) { single(d, "1", "conv([1 1],[1 2])"); },
     "Block ZEB 1 (El 2): Den is not a list of numbers"},
    {"Num empty", [](Diagram& d) { single(d, "", "[1 1]"); }, "Block ZEB 1 (El 2) has no Num"},
    {"Den zero", [](Diagram& d) { single(d, "1", "[0 0]"); }, "Block ZEB 1 (El 2): Den is zero"},
    {"improper", [](Diagram& d) { single(d, "[1 0 0]", "[1 1]"); },
     "Block ZEB 1 (El 2): Num has a higher degree than Den (improper)"},
    {"a Den of degree 501",
     [](Diagram& d) { single(d, "1", "[1" + repeated(" 0", 500) + " 1]"); },
     "Block ZEB 1 (El 2): Den has a degree above 500"},
    {"a long Num and a Den of degree 3000",
     [](Diagram& d) { single(d, "[1" + repeated(" 1", 3000) + "]", "[1" + repeated(" 1", 3000) + "]"); },
     "Block ZEB 1 (El 2): Den has a degree above 500"},
    {"the second block named",
     [](Diagram& d) {
         // The first block is valid, with one list bare and the other in brackets with commas, so
         // the refusal has to pass over it and name the second block, which is the third element.
         const int u = d.input(-80, 0);
         const int g1 = d.block(-40, 0, "G1", "1 2 1", "[1, 0.5, 3]");
         const int g2 = d.block(0, 0, "G2", "-3", "k");
         const int y = d.output(40, 0);
         d.wire(u, g1, 2);
         d.wire(g1, g2, 2);
         d.wire(g2, y);
     },
     "Block ZEB 2 (El 3): Den is not a list of numbers"},
    {"a gain of one fed back positively", [](Diagram& d) { loopAround(d, "1", "1", false); },
     "Algebraic loop through block 1 has no solution"},
    {"two blocks of feed-through on a singular loop",
     [](Diagram& d) {
         // At infinite frequency K1 tends to 2 and K2 is -1/2, so their product is -1 and the
         // loop's equation loses its solution. K0 tends to 1 and also feeds through, but it lies
         // before the summer; the message must name blocks 2 and 3 and leave out block 1.
         const int u = d.input(-96, 0);
         const int s = d.summer(-72, 0);
         const int k0 = d.block(-40, 40, "K0", "[1 1]", "[1 4]");  // feeds through, on no loop
         const int k1 = d.block(-40, 0, "K1", "[2 2]", "[1 2]");
         const int k2 = d.block(-8, 0, "K2", "-1", "2");
         const int j = d.junction(24, 0);
         const int y = d.output(48, 0);
         d.wire(u, k0, 2);
         d.wire(k0, s, 3);
         d.wire(s, k1, 2);
         d.wire(k1, k2, 2);
         d.wire(k2, j);
         d.wire(j, y);
         d.feedback(j, s, -24, true);  // 1 + K1 K2 = 1 - 1 at infinite frequency
     },
     "Algebraic loop through blocks 2 and 3 has no solution"},
    {"nothing drawn", [](Diagram&) {}, "The diagram is empty"},
    {"labels only", [](Diagram& d) { d.add(KindLabel, 0, 0); }, "The diagram is empty"},
    {"no input",
     [](Diagram& d) {
         // An input is present but has no wire, which counts as having none.
         const int g = d.block(0, 0, "G", "1", "[1 1]");
         const int y = d.output(40, 0);
         d.input(-40, 0);  // reaches nothing
         d.wire(g, y);
     },
     "The diagram has no inputs"},
    {"no output",
     [](Diagram& d) {
         // The block's output leads nowhere and no output element is drawn.
         const int u = d.input(-40, 0);
         const int g = d.block(0, 0, "G", "1", "[1 1]");
         d.wire(u, g, 2);
     },
     "The diagram has no outputs"},
    {"a wire from a void (refused by the export)",
     [](Diagram& d) {
         // The corner has a wire leaving it and none arriving, so there is no signal to carry. It
         // is made first, which makes it the element 1 of the message.
         const int c = d.corner(-40, 0);
         const int y = d.output(40, 0);
         d.input(-80, 0);
         d.wire(c, y);
     },
     "Fatal error. Wire from element  1  ends in a void. Delete it"},
    {"summers feeding each other (refused by the export)",
     [](Diagram& d) {
         // s1 and s2 form a loop of summers alone; u and y are wired as usual, so nothing else is
         // wrong with the diagram.
         const int u = d.input(-80, 0);
         const int s1 = d.summer(-40, 0);
         const int s2 = d.summer(0, 0);
         const int y = d.output(40, 0);
         d.wire(u, s1, 3);
         d.wire(s1, s2, 3);
         d.wire(s2, s1, 2);
         d.wire(s2, y);
     },
     "Fatal error. Summers feed each other without a block. Delete a wire"},
    {"fifty outputs (refused by the export)",
     [](Diagram& d) {
         const int u = d.input(-80, 0);
         const int j = d.junction(-40, 0);
         d.wire(u, j);
         // The outputs stand 4 units apart, so no two share a position. Fifty of them fit in the
         // model's 200 items, so it is their number that is refused.
         for (int k = 0; k < 50; ++k) d.wire(j, d.output(40, 4 * k));
     },
     "1556 Too many outputs. Cancelling"},
};

// A refusal leaves the list of functions empty, and the text consists of the message alone, so no
// partial result appears beside it.
TEST(TransferRefusals, EachIsNamedInOneLineAndNothingElseIsShown) {
    for (const Refusal& r : refusals) {
        Model m(200);
        Diagram d{m};
        r.build(d);
        const DiagramTransfer t = diagramTransfer(m);
        EXPECT_EQ(t.refusal, r.message) << r.what;
        EXPECT_TRUE(t.functions.empty()) << r.what;
        EXPECT_EQ(transferText(t), Lines{r.message}) << r.what;
    }
}

TEST(TransferRefusals, TheExportRefusesTheSameDiagramsWithTheSameMessages) {
    for (const Refusal& r : refusals) {
        Model m(200);
        Diagram d{m};
        r.build(d);
        const std::string exportRefusal = analyseDiagram(m).refusal;
        // The export accepts some of these diagrams, since it does not need numeric coefficients
        // or a solvable loop. Those rows have no message to compare.
        if (exportRefusal.empty()) continue;  // a refusal of the transfer functions alone
        // The diagram is drawn again in a second model, so that nothing the first analysis may
        // have changed in m can influence this one.
        Model again(200);
        Diagram d2{again};
        r.build(d2);
        EXPECT_EQ(diagramTransfer(again).refusal, exportRefusal) << r.what;
    }
}

}  // namespace
}  // namespace zeb
