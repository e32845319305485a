// The diagram's transfer functions: the text for diagrams whose answer is
// known by hand, the common-factor rule, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/diagram_analysis.h"
#include "analysis/transfer_functions.h"
#include "core/model.h"
#include "tests/common/diagram.h"

namespace zeb {
namespace {

using testkit::Diagram;

// u -> summer (+ u, - fed back) -> G -> junction -> y, the junction fed
// back through two corners into the summer, with `sign` on the way back.
void loopAround(Diagram& d, const std::string& num, const std::string& den, bool negative = true) {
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
    const int u = d.input(-48, 0);
    const int g = d.block(0, 0, "G", num, den);
    const int y = d.output(48, 0);
    d.wire(u, g, 2);
    d.wire(g, y);
}

std::vector<std::string> textOf(Model& m) { return transferText(diagramTransfer(m)); }

using Lines = std::vector<std::string>;

TEST(TransferText, TheFeedbackLoopOfTheExamplesIsOneOverSPlusTwo) {
    Model m(200);
    Diagram d{m};
    loopAround(d, "1", "[1 1]");
    EXPECT_EQ(textOf(m), (Lines{"y1/u1 = 1 / (s + 2)", "  poles: -2", "  zeros: none", "  gain: .5", "stable"}));
}

TEST(TransferText, KnownFunctionsAreWrittenAsPolynomialsWithTheirRootsAndGain) {
    struct Case {
        const char* num;
        const char* den;
        Lines expected;
    } cases[] = {
        // An integrator alone: a pole at 0, infinite gain, not stable.
        {"1", "[1 0]", {"y1/u1 = 1 / s", "  poles: 0", "  zeros: none", "  gain: infinite", "unstable"}},
        // Complex poles in conjugate pairs; the denominator made monic.
        {"[4 2]", "[2 4 10]",
         {"y1/u1 = (2 s + 1) / (s^2 + 2 s + 5)", "  poles: -1 + 2i, -1 - 2i", "  zeros: -.5", "  gain: .2",
          "stable"}},
        // Poles on the imaginary axis are not stable; a zero at 0.
        {"[1 0]", "[1 0 1]", {"y1/u1 = s / (s^2 + 1)", "  poles: i, -i", "  zeros: 0", "  gain: 0", "unstable"}},
        // Negative and fractional coefficients, a constant transfer function.
        {"-3", "[0.5]", {"y1/u1 = -6", "  poles: none", "  zeros: none", "  gain: -6", "stable"}},
        {"[1, -0.25]", "1 0.5", {"y1/u1 = (s - .25) / (s + .5)", "  poles: -.5", "  zeros: .25", "  gain: -.5",
                                 "stable"}},
        // Leading zeros do not count towards the degree.
        {"[0 0 2]", "[0 1 4]", {"y1/u1 = 2 / (s + 4)", "  poles: -4", "  zeros: none", "  gain: .5", "stable"}},
        // A common factor inside one block cancels; its pole stays the diagram's.
        {"[1 1]", "[1 3 2]",
         {"y1/u1 = 1 / (s + 2)", "  poles: -2", "  zeros: none", "  gain: .5", "hidden poles: -1", "stable"}},
    };
    for (const Case& c : cases) {
        Model m(200);
        Diagram d{m};
        single(d, c.num, c.den);
        EXPECT_EQ(textOf(m), c.expected) << c.num << " / " << c.den;
    }
}

TEST(TransferText, PairsComeOutputByOutputAndNumbersFollowTheHeightOfTheConnectors) {
    // The upper input (element u2) gets number 1, as does the upper output:
    // y1 = 2 u1 and y2 = 1/(s+1) u2 in the numbers shown.
    Model m(200);
    Diagram d{m};
    const int u1 = d.input(-48, -20);
    const int u2 = d.input(-48, 20);
    const int g = d.block(0, -20, "G", "1", "[1 1]");
    const int k = d.block(0, 20, "K", "2", "1");
    const int y2 = d.output(48, -20);
    const int y1 = d.output(48, 20);
    d.wire(u1, g, 2);
    d.wire(g, y2);
    d.wire(u2, k, 2);
    d.wire(k, y1);
    const Lines text = textOf(m);
    ASSERT_EQ(text.size(), 17u);
    EXPECT_EQ(text[0], "y1/u1 = 2");
    EXPECT_EQ(text[4], "y1/u2 = 0");
    EXPECT_EQ(text[8], "y2/u1 = 0");
    EXPECT_EQ(text[12], "y2/u2 = 1 / (s + 1)");
    EXPECT_EQ(text[16], "stable");
    EXPECT_EQ(m.item(u2).itemh, 1);  // numbered as "B" numbers them
    EXPECT_EQ(m.item(y1).itemh, 1);
}

TEST(TransferText, LongLinesAreBrokenAtBlanksWithinTheScreenWidth) {
    Model m(200);
    Diagram d{m};
    single(d, "[1 2 3 4 5 6 7 8 9 10 11 12]", "[1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1]");
    const Lines text = textOf(m);
    std::string joined;
    for (const std::string& line : text) {
        EXPECT_LE(line.size(), 79u) << line;
        joined += line + "\n";
    }
    EXPECT_NE(joined.find("y1/u1 = (s^11 + 2 s^10 + 3 s^9"), std::string::npos) << joined;
    // Breaks fall between terms and between roots, never inside one.
    EXPECT_NE(joined.find("\n        + 10 s^2 + 11 s + 12) / (s^19"), std::string::npos) << joined;
    EXPECT_NE(joined.find("\n  poles: -1, -.951056516295 + .309016994375i,"), std::string::npos) << joined;
    for (const std::string& line : text) {
        EXPECT_NE(line.back(), '-') << line;
        EXPECT_NE(line.back(), '+') << line;
    }
}

// u -> n blocks in series -> y, block k with Den `den(k)`.
void chain(Diagram& d, int n, std::string (*den)(int)) {
    int from = d.input(-3000, 0);
    for (int k = 0; k < n; ++k) {
        const int g = d.block(-2900 + 40 * k, 0, "G", "1", den(k));
        d.wire(from, g, 2);
        from = g;
    }
    d.wire(from, d.output(-2900 + 40 * n, 0));
}

TEST(TransferText, RepeatedPolesKeepEveryTermAndTheirSign) {
    {
        // (s + 1)^16: its small terms are not rounding noise, and all 16 poles
        // stay at -1 (from the interconnection matrix, not the coefficients).
        Model m(200);
        Diagram d{m};
        chain(d, 16, [](int) { return std::string("[1 1]"); });
        const Lines text = textOf(m);
        ASSERT_GE(text.size(), 4u);
        EXPECT_EQ(text[0], "y1/u1 = 1 / (s^16 + 16 s^15 + 120 s^14 + 560 s^13 + 1820 s^12 + 4368 s^11");
        EXPECT_EQ(text[2], "        + 1820 s^4 + 560 s^3 + 120 s^2 + 16 s + 1)");
        EXPECT_EQ(text[3], "  poles: -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1");
        EXPECT_EQ(text.back(), "stable");
    }
    {
        // Poles -1..-5, eight times each: stable, however badly the roots of
        // the degree-40 denominator are conditioned.
        Model m(200);
        Diagram d{m};
        chain(d, 40, [](int k) { return "[1 " + std::to_string(k % 5 + 1) + "]"; });
        const DiagramTransfer t = diagramTransfer(m);
        ASSERT_EQ(t.poles.size(), 40u);
        ASSERT_EQ(t.functions.size(), 1u);
        // The gain 1/120^8 and the denominator's constant 120^8: the low digits
        // that the elimination's coefficients lose in so long a chain.
        EXPECT_NEAR(t.functions[0].gain * std::pow(120.0, 8), 1.0, 1e-9);
        EXPECT_NEAR(t.functions[0].den.c[0] / std::pow(120.0, 8), 1.0, 1e-9);
        EXPECT_TRUE(t.stable);
        for (const Complex& p : t.poles) EXPECT_LT(p.real(), -0.5) << p;
    }
}

TEST(TransferCancellation, FactorsCancelWithinOneMillionthRelativeAndNotBeyond) {
    struct Case {
        const char* zero;  // the numerator of G1, against G2's pole at -1
        bool cancels;
    } cases[] = {{"[1 1]", true}, {"[1 1.0000001]", true}, {"[1 0.9999999]", true}, {"[1 1.0001]", false}};
    for (const Case& c : cases) {
        Model m(200);
        Diagram d{m};
        const int u = d.input(-80, 0);
        const int g1 = d.block(-40, 0, "G1", c.zero, "[1 2]");
        const int g2 = d.block(0, 0, "G2", "1", "[1 1]");
        const int y = d.output(40, 0);
        d.wire(u, g1, 2);
        d.wire(g1, g2, 2);
        d.wire(g2, y);
        const DiagramTransfer t = diagramTransfer(m);
        ASSERT_EQ(t.functions.size(), 1u);
        EXPECT_EQ(t.functions[0].poles.size(), c.cancels ? 1u : 2u) << c.zero;
        EXPECT_EQ(t.functions[0].den.degree(), c.cancels ? 1 : 2) << c.zero;
        EXPECT_EQ(t.hiddenPoles.size(), c.cancels ? 1u : 0u) << c.zero;
    }
}

// --- Refusals ------------------------------------------------------------------

struct Refusal {
    const char* what;
    void (*build)(Diagram&);
    const char* message;
};

const Refusal refusals[] = {
    {"Num an expression", [](Diagram& d) { single(d, "[1 a]", "[1 1]"); }, "Block 1: Num is not a list of numbers"},
    {"Den a MATLAB call", [](Diagram& d) { single(d, "1", "conv([1 1],[1 2])"); },
     "Block 1: Den is not a list of numbers"},
    {"Num empty", [](Diagram& d) { single(d, "", "[1 1]"); }, "Block 1: Num is not a list of numbers"},
    {"Den zero", [](Diagram& d) { single(d, "1", "[0 0]"); }, "Block 1: Den is zero"},
    {"improper", [](Diagram& d) { single(d, "[1 0 0]", "[1 1]"); },
     "Block 1: Num has a higher degree than Den (improper)"},
    {"the second block named",
     [](Diagram& d) {
         const int u = d.input(-80, 0);
         const int g1 = d.block(-40, 0, "G1", "1 2 1", "[1, 0.5, 3]");
         const int g2 = d.block(0, 0, "G2", "-3", "k");
         const int y = d.output(40, 0);
         d.wire(u, g1, 2);
         d.wire(g1, g2, 2);
         d.wire(g2, y);
     },
     "Block 2: Den is not a list of numbers"},
    {"a gain of one fed back positively", [](Diagram& d) { loopAround(d, "1", "1", false); },
     "Algebraic loop through block 1 has no solution"},
    {"two blocks of feed-through on a singular loop",
     [](Diagram& d) {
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
         const int g = d.block(0, 0, "G", "1", "[1 1]");
         const int y = d.output(40, 0);
         d.input(-40, 0);  // reaches nothing
         d.wire(g, y);
     },
     "The diagram has no inputs"},
    {"no output",
     [](Diagram& d) {
         const int u = d.input(-40, 0);
         const int g = d.block(0, 0, "G", "1", "[1 1]");
         d.wire(u, g, 2);
     },
     "The diagram has no outputs"},
    {"a wire from a void (refused by the export)",
     [](Diagram& d) {
         const int c = d.corner(-40, 0);
         const int y = d.output(40, 0);
         d.input(-80, 0);
         d.wire(c, y);
     },
     "Fatal error. Wire from element  1  ends in a void. Delete it"},
    {"summers feeding each other (refused by the export)",
     [](Diagram& d) {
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
         for (int k = 0; k < 50; ++k) d.wire(j, d.output(40, 4 * k));
     },
     "1556 Too many outputs. Cancelling"},
};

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
        if (exportRefusal.empty()) continue;  // a refusal of the transfer functions alone
        Model again(200);
        Diagram d2{again};
        r.build(d2);
        EXPECT_EQ(diagramTransfer(again).refusal, exportRefusal) << r.what;
    }
}

}  // namespace
}  // namespace zeb
