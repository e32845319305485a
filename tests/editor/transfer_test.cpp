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
    Diagram d{m};
    const int u = d.input(-48, 0);
    const int s = d.summer(-24, 0);
    const int g = d.block(8, 0, "G", num, "[1 1]");
    const int j = d.junction(40, 0);
    const int y = d.output(64, 0);
    d.wire(u, s, 3);
    d.wire(s, g, 2);
    d.wire(g, j);
    d.wire(j, y);
    d.feedback(j, s, -24, true);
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
    h.type("V");
    h.run();  // waits at "Press any key"
    EXPECT_TRUE(h.platform.display.isTextMode());
    EXPECT_EQ(h.row(1), "y1/u1 = 1 / (s + 2)");
    EXPECT_EQ(h.row(2), "  poles: -2");
    EXPECT_EQ(h.row(3), "  zeros: none");
    EXPECT_EQ(h.row(4), "  gain: .5");
    EXPECT_EQ(h.row(5), "stable");
    EXPECT_EQ(h.row(6), "Press any key");
    EXPECT_EQ(h.item(1).itemh, 1);  // the input numbered as "B" numbers it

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
        EXPECT_FALSE(first.printed("y3/u3"));

        Harness second;
        threeByThree(second.model);
        second.type("V").type(" ");
        second.run();
        EXPECT_EQ(second.row(1), "y3/u1 = 0");  // the 25th line starts the second page
        EXPECT_TRUE(second.printed("y3/u3 = 1 / (s + 3)"));
        EXPECT_TRUE(second.printed("stable"));
        EXPECT_TRUE(second.platform.display.isTextMode());

        Harness back;
        threeByThree(back.model);
        back.type("V").type("  ");
        back.run();
        EXPECT_FALSE(back.platform.display.isTextMode());
    }
    {
        SCOPED_TRACE("Esc");
        Harness h;
        threeByThree(h.model);
        h.type("V").key("Esc");
        h.run();
        EXPECT_FALSE(h.printed("y3/u3"));
        EXPECT_FALSE(h.platform.display.isTextMode());
    }
}

TEST(TransferCommand, ARefusalIsShownOnTheMessageLineWithTheExportsTone) {
    Harness h;
    feedbackLoop(h.model, "[1 a]");
    h.type("V").type("u");  // nothing is waited for: "u" is a command again
    h.run();
    EXPECT_TRUE(h.shown("Block 1: Num is not a list of numbers"));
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
