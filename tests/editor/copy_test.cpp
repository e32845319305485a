// Copying an area ("Y"): the loop's summer, block and feedback corner with
// the wires between them, texts and signs included, as one undo step; the
// copy refused whole when its contacts would overlap and when the tables
// are full.
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "tests/editor/session.h"

namespace zeb::test {
namespace {

// From (-40, 8) the rectangle opens to (-8, -16); eight steps right and six
// down make it (-40, 8)..(24, -40): the summer (-32, 0), the block (8, 0) and
// the corner (-32, -32); the input, the junction, the output and the other
// corner stay outside.
void sizeLoopArea(Harness& h) {
    h.at(-40, 8).type("Y");
    for (int i = 0; i < 8; ++i) h.key("Right");
    for (int i = 0; i < 6; ++i) h.key("Down");
    h.key("Enter");
}

int countUsed(Harness& h) {
    int n = 0;
    for (int i = 1; i <= h.model.modsize(); ++i) n += h.item(i).itemt != KindFree;
    return n;
}

// The "Used" line of the memory report on the screen, and what it should say.
std::string usedLine(Harness& h) {
    for (int r = 1; r <= 8; ++r)
        if (h.row(r).rfind("Used", 0) == 0) return h.row(r);
    return "";
}

std::string usedCounts(Harness& h) {
    std::string line = "Used";
    for (int used : {h.model.highestElement(), h.model.highestLink(), h.model.highestContact()}) {
        line.resize((line.size() / 14 + 1) * 14, ' ');
        line += " " + std::to_string(used);
    }
    return line;
}

TEST(Copy, TheLoopsSummerBlockAndCornerAreCopiedWithTheirWires) {
    Session s("copy-loop");
    drawLoop(s.h);
    const std::string loop = s.save();
    ASSERT_EQ(countUsed(s.h), 7);
    ASSERT_EQ(s.h.countLinks(), 7);

    sizeLoopArea(s.h);
    for (int i = 0; i < 16; ++i) s.h.key("Up");  // the copy goes 64 up
    s.h.key("Enter");
    s.h.run();

    ASSERT_EQ(countUsed(s.h), 10);
    ASSERT_EQ(s.h.countLinks(), 9);
    // The new rows are 8, 9, 10 in the order of the old numbers.
    const Element& summer = s.h.item(8);
    const Element& block = s.h.item(9);
    const Element& corner = s.h.item(10);
    EXPECT_EQ(summer.itemt, KindSummer);
    EXPECT_EQ(summer.itemx, -32);
    EXPECT_EQ(summer.itemy, 64);
    EXPECT_EQ(summer.itemd, s.h.item(2).itemd);
    EXPECT_EQ(block.itemt, KindBlock);
    EXPECT_EQ(block.itemx, 8);
    EXPECT_EQ(block.itemy, 64);
    EXPECT_EQ(block.itemw, 8);
    EXPECT_EQ(block.itemh, 5);
    EXPECT_EQ(block.itemtxt, "G");
    EXPECT_EQ(block.itemset, "G");
    EXPECT_EQ(block.itemnum, "1");
    EXPECT_EQ(block.itemden, "[1 1]");
    EXPECT_EQ(corner.itemt, KindCorner);
    EXPECT_EQ(corner.itemx, -32);
    EXPECT_EQ(corner.itemy, 32);

    const int forward = s.h.findLink(8, 9);
    ASSERT_NE(forward, 0);
    EXPECT_GT(s.h.link(forward).linkfrom, 0);
    EXPECT_EQ(s.h.link(forward).linktopin, 2);
    const int feedback = s.h.findLink(10, 8);
    ASSERT_NE(feedback, 0);
    EXPECT_EQ(s.h.link(feedback).linkfrom, -10) << "the sign of the wire is copied";
    EXPECT_EQ(s.h.link(feedback).linktopin, 4);
    // The copy's wires are drawn: both resolved to the copy's contacts.
    EXPECT_NE(s.h.link(forward).linkfromcon, 0);
    EXPECT_NE(s.h.link(feedback).linktocon, 0);

    const std::string copied = s.save();
    s.h.key("CtrlZ");
    s.h.run();
    EXPECT_TRUE(s.h.shown("Undone: copy"));
    EXPECT_EQ(s.save(), loop) << "one undo takes the whole copy back";
    s.h.key("CtrlY");
    s.h.run();
    EXPECT_EQ(s.save(), copied);
}

TEST(Copy, OverlappingContactsRefuseTheWholeCopy) {
    Harness h;
    drawLoop(h);
    sizeLoopArea(h);
    h.key("Enter");  // in place: every contact lies on its original
    h.run();
    // The refusal stays while the editor waits for the next key.
    EXPECT_EQ(h.messageLine(), "Cancelled. Contacts will overlap");
    h.key("Esc");
    h.run();
    EXPECT_EQ(countUsed(h), 7);
    EXPECT_EQ(h.countLinks(), 7);
    h.key("CtrlZ");
    h.run();
    EXPECT_TRUE(h.shown("Undone: polarity")) << "the refused copy made no step";
}

TEST(Copy, AfterARefusalTheCopyCanBePlacedElsewhere) {
    Harness h;
    drawLoop(h);
    sizeLoopArea(h);
    h.key("Enter");  // refused
    for (int i = 0; i < 16; ++i) h.key("Up");
    h.key("Enter");
    h.run();
    EXPECT_EQ(countUsed(h), 10);
    EXPECT_EQ(h.countLinks(), 9);
}

TEST(Copy, FullTablesShowTheMemoryReportAndCopyNothing) {
    struct Case {
        const char* name;
        int elementsFree;  // free element rows left
        int linksFree;     // free link rows left (the last row is never used)
    };
    const Case cases[] = {
        {"elements", 2, 40},   // three are needed
        {"links", 10, 1},      // two are needed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h("-cg -#50");
        drawLoop(h);
        const int n = h.model.modsize();
        // Labels far away fill the element rows, dummy wires between two of
        // them the link rows.
        for (int i = 8; i <= n - c.elementsFree; ++i) {
            h.item(i) = element(KindLabel, 2000 + 8 * i, 2000);
            h.item(i).itemtxt = "x";
        }
        for (int k = 8; k <= n - 1 - c.linksFree; ++k) h.link(k) = wire(8, 1, 9, 1);
        const int used = countUsed(h), links = h.countLinks();
        sizeLoopArea(h);
        for (int i = 0; i < 16; ++i) h.key("Up");
        h.key("Enter");
        h.run();
        EXPECT_TRUE(h.printed("Storage full."));
        EXPECT_EQ(countUsed(h), used);
        EXPECT_EQ(h.countLinks(), links);
        // The report counts the tables as they are, and the drawing is back
        // under it (the wire from the input to the summer).
        EXPECT_EQ(usedLine(h), usedCounts(h)) << c.name;
        EXPECT_NE(h.pixelAt(-48, 0), 0);
    }
}

// RETURN takes what the rectangle shows: an input just beyond its lower
// edge, on the grid line the cursor's nearest grid point lies on, stays
// behind.
TEST(Copy, TheCopyHoldsWhatTheRectangleShowed) {
    Harness h;
    h.run();
    const float g = static_cast<float>(h.editor.view.g);
    ASSERT_EQ(g, 8.0f);  // the arrow keys move by half of it
    h.at(g, 0).type("I").at(g, -3 * g).type("I");
    // From (-g, g) the rectangle starts 3 g high; one step down ends it half
    // a grid step short of the second input.
    h.at(-g, g).type("Y").key("Down").key("Enter");
    for (int i = 0; i < 16; ++i) h.key("Right");
    h.key("Enter");
    h.run();
    EXPECT_EQ(h.countKind(KindInput), 3);
    // The copy lies on the grid, as its original did.
    for (int i = 1; i <= h.model.modsize(); ++i) {
        if (h.item(i).itemt != KindInput) continue;
        EXPECT_EQ(std::fmod(h.item(i).itemx, g), 0.0f) << i;
        EXPECT_EQ(std::fmod(h.item(i).itemy, g), 0.0f) << i;
    }
}

// The refusal rings the contact the copy would lie on, until the next key.
TEST(Copy, TheRefusalMarksTheContactThatWouldOverlap) {
    Harness h;
    h.at(0, 0).type("I");
    h.run();
    const Contact c = h.contact(h.item(1).itemcon);
    auto litAround = [&] {
        int lit = 0;
        for (double x = c.x - 4; x <= c.x + 4; x += 0.5)
            for (double y = c.y - 4; y <= c.y + 4; y += 0.5) lit += h.pixelAt(x, y) != 0;
        return lit;
    };
    const int unmarked = litAround();
    h.at(-8, 8).type("Y").key("Enter").key("Enter");  // the copy in place
    h.run();
    ASSERT_EQ(h.messageLine(), "Cancelled. Contacts will overlap");
    EXPECT_GT(litAround(), unmarked);
    EXPECT_EQ(h.countKind(KindInput), 1);
}

// The moving rectangle's outline leaves the wires it crossed as they were.
TEST(Copy, TheMovingRectangleLeavesTheWiresWhole) {
    Harness h;
    drawLoop(h);
    auto litAlongInputWire = [&] {
        int lit = 0;
        for (double x = -60; x <= -40; x += 0.25) lit += h.pixelAt(x, 0) != 0;
        return lit;
    };
    const int before = litAlongInputWire();
    ASSERT_GT(before, 0);
    sizeLoopArea(h);
    // The outline sweeps over the wire from the input to the summer, and its
    // top edge ends on it.
    for (int i = 0; i < 4; ++i) h.key("Left");
    for (int i = 0; i < 2; ++i) h.key("Down");
    h.run();
    ASSERT_EQ(h.state().feedback, Feedback::ElasticBox);
    EXPECT_EQ(litAlongInputWire(), before);
}

TEST(Copy, AnEmptyRectangleBeepsAndEnds) {
    Harness h;
    drawLoop(h);
    h.at(0, 96).type("Y").key("Enter").key("r");
    h.run();
    EXPECT_EQ(h.toneCount(2000), 1);
    EXPECT_EQ(countUsed(h), 7);
    EXPECT_EQ(h.state().feedback, Feedback::Normal);
}

TEST(Copy, EscLeavesTheModelAsItWas) {
    Harness h;
    drawLoop(h);
    sizeLoopArea(h);
    h.key("Up").key("Esc");
    h.run();
    EXPECT_EQ(countUsed(h), 7);
    EXPECT_EQ(h.state().feedback, Feedback::Normal);
}

}  // namespace
}  // namespace zeb::test
