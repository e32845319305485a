// "V": the transfer functions on the text screen, its pages, its refusals.
#include <gtest/gtest.h>

#include <string>

#include "core/model.h"
#include "harness.h"
#include "tests/common/diagram.h"

namespace zeb::test {
namespace {

using testkit::Diagram;

// u -> summer -> G -> junction -> y, fed back negated through two corners.
void feedbackLoop(Model& m, const std::string& num = "1") {
    Diagram{m}.loop(num, "[1 1]", true);
}

// Three inputs, each through its own block into its own output, and every
// input into every output through summers: 9 pairs, more than a screenful.
void threeByThree(Model& m) {
    Diagram d{m};
    int u[3], s[3];
    for (int k = 0; k < 3; ++k) {
        u[k] = d.input(-80, 40 - 40 * k);
        s[k] = d.summer(40, 40 - 40 * k);
        d.wire(s[k], d.output(80, 40 - 40 * k));
    }
    for (int k = 0; k < 3; ++k) {
        const int j = d.junction(-56, 40 - 40 * k);
        d.wire(u[k], j);
        const int g = d.block(0, 40 - 40 * k, "G", "1", k == 0 ? "[1 1]" : k == 1 ? "[1 2]" : "[1 3]");
        d.wire(j, g, 2);
        d.wire(g, s[k], 2);
        d.wire(j, s[(k + 1) % 3], 3);
    }
}

TEST(TransferCommand, VShowsTheLoopOnTheTextScreenUntilAKeyIsPressed) {
    Harness h;
    feedbackLoop(h.model);
    h.editor.history.markSaved(h.model);
    h.type("V");
    h.run();  // waits at "Press any key"
    EXPECT_TRUE(h.platform.display.isTextMode());
    EXPECT_EQ(h.row(1), "y1/u1 = 1 / (s + 2)");
    EXPECT_EQ(h.row(2), "  poles: -2");
    EXPECT_EQ(h.row(3), "  zeros: none");
    EXPECT_EQ(h.row(4), "  gain at s=0: 0.5");
    EXPECT_EQ(h.row(5), "stable");
    // After the functions, their step metrics and margins, and the plots' keys.
    EXPECT_EQ(h.row(6), "y1/u1 step: rise time 1.09861 s, settling time 1.95601 s, overshoot 0 %,");
    EXPECT_EQ(h.row(7), "    peak 0.5 (approached, not reached), final value 0.5");
    EXPECT_EQ(h.row(8), "y1/u1 margins: gain margin infinite (no phase crossover),");
    EXPECT_EQ(h.row(9), "    phase margin infinite (no gain crossover), delay margin infinite,");
    EXPECT_EQ(h.row(10), "    bandwidth 1.99526 rad/s");
    EXPECT_EQ(h.row(11), "Plots: S step, I impulse, B Bode, N Nyquist; + - another pair; Esc the drawing");
    EXPECT_EQ(h.row(12), "Press any key");
    // The numbers are V's own: nothing is written into the tables, and the
    // model is not unsaved.
    EXPECT_EQ(h.item(1).itemh, 2);
    EXPECT_FALSE(h.editor.history.unsaved(h.model));

    Harness after;
    feedbackLoop(after.model);
    after.type("V").type("x").type("u");  // "x" is taken by the screen, "u" is a command
    after.run();
    EXPECT_FALSE(after.platform.display.isTextMode());
    EXPECT_NE(after.row(1).find("Elements"), std::string::npos) << after.row(1);
}

TEST(TransferCommand, LongResultsComeAScreenfulAtATimeAndEscReturnsToTheDrawing) {
    {
        SCOPED_TRACE("turning the page");
        Harness first;
        threeByThree(first.model);
        first.type("V");
        first.run();
        EXPECT_EQ(first.row(1), "y1/u1 = 1 / (s + 1)");
        EXPECT_EQ(first.row(25), "Press any key");
        EXPECT_FALSE(first.printed("= 0"));

        Harness second;
        threeByThree(second.model);
        second.type("V").type(" ");
        second.run();
        // The 25th line starts the second page: the pairs whose function is 0.
        EXPECT_EQ(second.row(1), "y1/u2, y2/u3, y3/u1 = 0");
        EXPECT_TRUE(second.printed("stable"));
        EXPECT_TRUE(second.platform.display.isTextMode());

        Harness back;
        threeByThree(back.model);
        back.type("V").type("   ");  // three pages with the metrics
        back.run();
        EXPECT_FALSE(back.platform.display.isTextMode());
    }
    {
        SCOPED_TRACE("Esc");
        Harness h;
        threeByThree(h.model);
        h.type("V").key("Esc");
        h.run();
        EXPECT_FALSE(h.printed("= 0"));
        EXPECT_FALSE(h.platform.display.isTextMode());
    }
}

// Lit pixels of the chart's part of the screen (left of the metrics' 23 columns).
int chartInk(const Display& d) {
    int lit = 0;
    for (int y = d.cellHeight(); y < d.height(); ++y) {
        for (int x = 0; x < (d.columns() - 23) * d.cellWidth(); ++x) lit += d.pixel(x, y) > 0;
    }
    return lit;
}

TEST(TransferCommand, PlotKeysShowThePairsResponsesBesideTheirMetrics) {
    {
        SCOPED_TRACE("S: the step response");
        Harness h;
        feedbackLoop(h.model);
        h.type("V").type("S");
        h.run();
        const Display& d = h.platform.display;
        EXPECT_FALSE(d.isTextMode());
        EXPECT_EQ(h.row(1).rfind("y1/u1 step response", 0), 0u) << h.row(1);
        EXPECT_TRUE(h.printed(" rise 1.09861 s")) << "the metrics beside the plot";
        EXPECT_TRUE(h.printed(" PM infinite"));
        EXPECT_TRUE(h.printed("Esc  drawing"));
        EXPECT_GT(chartInk(d), 2000);

    }
    {
        SCOPED_TRACE("B, N and I change the plot; Esc returns to the drawing");
        Harness h;
        feedbackLoop(h.model);
        h.type("V").type("b");
        h.run();
        EXPECT_EQ(h.row(1).rfind("y1/u1 Bode plot", 0), 0u) << h.row(1);
        EXPECT_TRUE(h.printed("magnitude [dB]"));
        EXPECT_TRUE(h.printed("phase [deg]"));
        EXPECT_TRUE(h.printed("10^0")) << "decades on the frequency axis";

        Harness n;
        feedbackLoop(n.model);
        n.type("V").type("b").type("n");
        n.run();
        EXPECT_EQ(n.row(1).rfind("y1/u1 Nyquist plot", 0), 0u) << n.row(1);

        Harness back;
        feedbackLoop(back.model);
        back.type("V").type("i").key("Esc");
        back.run();
        EXPECT_FALSE(back.platform.display.isTextMode());
        EXPECT_EQ(back.row(1).find("impulse response"), std::string::npos) << back.row(1);
    }
    {
        SCOPED_TRACE("+ and - step through the pairs that are not 0");
        Harness h;
        threeByThree(h.model);
        h.type("V").key("Esc");
        h.type("V").type("s").type("+").type("+");
        h.run();
        EXPECT_EQ(h.row(1).rfind("y2/u1 step response", 0), 0u) << h.row(1);  // y1/u2 ... follow in the text's order
        Harness back;
        threeByThree(back.model);
        back.type("V").type("s").type("-");
        back.run();
        EXPECT_EQ(back.row(1).rfind("y3/u3 step response", 0), 0u) << back.row(1);
    }
}

TEST(TransferCommand, ARefusalIsShownOnTheMessageLineWithTheExportsTone) {
    Harness h;
    feedbackLoop(h.model, "[1 a]");
    h.type("V").type("u");  // nothing is waited for: "u" is a command again
    h.run();
    EXPECT_TRUE(h.shown("Block ZEB 1 (El 3): Num is not a list of numbers"));
    EXPECT_EQ(h.toneCount(2000), 1);
    EXPECT_FALSE(h.platform.display.isTextMode());
    EXPECT_NE(h.row(1).find("Elements"), std::string::npos) << h.row(1);
}

TEST(TransferCommand, IgnoredInSketchMode) {
    Harness h;
    feedbackLoop(h.model);
    h.model.sketch = true;
    h.type("V").type("u");
    h.run();
    EXPECT_FALSE(h.printed("y1/u1"));
    EXPECT_NE(h.row(1).find("Elements"), std::string::npos) << h.row(1);
}

}  // namespace
}  // namespace zeb::test
