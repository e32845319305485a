// Move, move to grid, translate, delete and economize, driven by scripted keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/contacts.h"
#include "harness.h"
#include "present/contacts.h"
#include "tests/common/case_names.h"

namespace zeb::test {
namespace {


using zeb::testkit::PrintTo;

// Small diagrams are written straight into the tables; contacts are derived
// as a load would, so the editor starts with the picture already resolved.
struct Diagram {
    Harness& h;
    int nextLink = 1;

    int add(int i, Kind t, int x, int y, int w = 0, int hh = 0, int d = 1) {
        Element& e = h.item(i);
        e.itemt = t;
        e.itemx = static_cast<int16_t>(x);
        e.itemy = static_cast<int16_t>(y);
        e.itemw = static_cast<int16_t>(w);
        e.itemh = static_cast<int16_t>(hh);
        e.itemd = static_cast<int16_t>(d);
        return i;
    }
    int block(int i, int x, int y, int d = 1) { return add(i, KindBlock, x, y, 8, 5, d); }
    int summer(int i, int x, int y, int d = 1) { return add(i, KindSummer, x, y, 4, 4, d); }
    int wire(int from, int fromPin, int to, int toPin, int k = 0) {
        if (k == 0) k = nextLink++;
        Link& l = h.link(k);
        l.linkfrom = static_cast<int16_t>(from);
        l.linkfrompin = static_cast<int16_t>(fromPin);
        l.linkto = static_cast<int16_t>(to);
        l.linktopin = static_cast<int16_t>(toPin);
        return k;
    }
    void ready() { present(h.platform, deriveContacts(h.model)); }
};

// Position of the contact of element e, pin p (NaN-free: fails when absent).
std::pair<float, float> pinAt(Harness& h, int e, int p) {
    for (int c = 1; c <= h.model.contactRows(); ++c) {
        const Contact& k = h.contact(c);
        if (k.x != FreeContactX && k.owner == static_cast<float>(e) &&
            k.pin == static_cast<float>(p))
            return {k.x, k.y};
    }
    ADD_FAILURE() << "no contact for element " << e << " pin " << p;
    return {0, 0};
}

// Two East blocks on one line: A (1) at (0, 0), B (2) at (40, 0), wired A -> B.
// Moving A right by 24 would put its output on B's input.
void twoBlocks(Diagram& d) {
    d.block(1, 0, 0);
    d.block(2, 40, 0);
    d.wire(1, 1, 2, 2);
    d.ready();
}

TEST(MoveCommand, MovesElementAndItsWiresFollow) {
    Harness h;
    Diagram d{h};
    twoBlocks(d);
    h.at(0, 0).keys({"m", "Down", "Down", "Down", "Enter"});
    h.run();
    EXPECT_EQ(h.item(1).itemx, 0);
    EXPECT_EQ(h.item(1).itemy, -12);
    EXPECT_EQ(pinAt(h, 1, 1), std::make_pair(8.0f, -12.0f));
    // The wire still runs from A's output to B's input and resolves to the new rows.
    const Link& l = h.link(1);
    ASSERT_NE(l.linkfromcon, 0);
    EXPECT_EQ(h.contact(l.linkfromcon).y, -12.0f);
    EXPECT_EQ(h.contact(l.linktocon).x, 32.0f);
    EXPECT_TRUE(h.shown("Move cursor to desired location, then  m, G, or RETURN, else ESC"));
    EXPECT_EQ(h.state().feedback, Feedback::Normal);
}

struct MoveCase {
    const char* name;
    bool sketch;
    std::vector<std::string> keys;
    int expectX, expectY;
    const char* message;  // "" when none is expected
};

class MoveCases : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveCases, EndsAsExpected) {
    const MoveCase& c = GetParam();
    Harness h;
    Diagram d{h};
    twoBlocks(d);
    h.model.sketch = c.sketch;
    const auto before1 = pinAt(h, 1, 1), before2 = pinAt(h, 1, 2);
    h.at(0, 0);
    for (const std::string& k : c.keys) h.key(k);
    h.run();
    EXPECT_EQ(h.item(1).itemx, c.expectX);
    EXPECT_EQ(h.item(1).itemy, c.expectY);
    if (*c.message) {
        EXPECT_TRUE(h.shown(c.message)) << c.message;
    }
    if (std::string(c.message).rfind("Cancelled", 0) == 0) {
        EXPECT_EQ(h.state().cursorX, 0.0f) << "the cursor returns to the old centre";
    }
    EXPECT_EQ(h.state().feedback, Feedback::Normal);
    if (c.expectX == 0 && c.expectY == 0) {
        // Refused or cancelled: the element's own contact rows are untouched.
        EXPECT_EQ(pinAt(h, 1, 1), before1);
        EXPECT_EQ(pinAt(h, 1, 2), before2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Move, MoveCases,
    ::testing::Values(
        MoveCase{"EscLeavesElement", false, {"m", "Right", "Right", "Esc"}, 0, 0, ""},
        MoveCase{"OverlapCancelled", false,
                 {"m", "Right", "Right", "Right", "Right", "Right", "Right", "Enter"}, 0, 0,
                 "Cancelled. Contacts will overlap"},
        MoveCase{"OverlapAllowedInSketch", true,
                 {"m", "Right", "Right", "Right", "Right", "Right", "Right", "Enter"}, 24, 0, ""},
        MoveCase{"MiddleKeyM", false, {"m", "Up", "Up", "m"}, 0, 8, ""},
        MoveCase{"MissedCenter", false, {"Right", "Right", "m", "Enter"}, 0, 0,
                 "Missed center!"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MoveCommand, DoesNothingWhileAWireIsElastic) {
    Harness h;
    Diagram d{h};
    twoBlocks(d);
    // A wire started at A's output is elastic; "m" near A's centre does nothing.
    h.at(8, 0).key("w").at(0, 0).key("m");
    h.run();
    EXPECT_EQ(h.item(1).itemx, 0);
    EXPECT_EQ(h.item(1).itemy, 0);
    EXPECT_FALSE(h.shown("Move cursor to desired location"));
    EXPECT_EQ(h.state().feedback, Feedback::ElasticWire);
}

TEST(MoveCommand, GInsideTheMoveLandsOnTheNearestHalfGridPoint) {
    Harness h("-cg", true);
    Diagram d{h};
    twoBlocks(d);
    // The mouse moves the cursor to (13, 3) (4 counts a unit, y down).
    h.at(0, 0).key("m").mouseMove(52, -12).key("G");
    h.run();
    EXPECT_EQ(h.item(1).itemx, 12);
    EXPECT_EQ(h.item(1).itemy, 4);
}

TEST(MoveToGrid, BlockAt13And3GoesTo12And4) {
    Harness h;
    Diagram d{h};
    d.block(1, 13, 3);
    d.ready();
    h.at(13, 3).key("G");
    h.run();
    EXPECT_EQ(h.item(1).itemx, 12);
    EXPECT_EQ(h.item(1).itemy, 4);
    EXPECT_EQ(pinAt(h, 1, 1), std::make_pair(20.0f, 4.0f));
}

TEST(MoveToGrid, MissShowsMessage) {
    Harness h;
    Diagram d{h};
    d.block(1, 13, 3);
    d.ready();
    h.at(30, 30).key("G");
    h.run();
    EXPECT_EQ(h.item(1).itemx, 13);
    EXPECT_TRUE(h.shown("Missed center!"));
}

// ---- translate ----------------------------------------------------------------

// The default rectangle runs from the snapped cursor (0, 0) to (32, -24).
// Inputs: 1 inside, 2 exactly on the right border, 3 outside; block 4 has its
// centre inside and its output pin outside, wired to output 5 outside.
void translateScene(Diagram& d) {
    d.add(1, KindInput, 16, -8);
    d.add(2, KindInput, 32, -16);
    d.add(3, KindInput, 48, -8);
    d.block(4, 28, -20);  // pins (36, -20) and (20, -20)
    d.add(5, KindOutput, 60, -20);
    d.wire(4, 1, 5, 1);
    d.ready();
}

TEST(Translate, MovesWhatLiesInsideIncludingTheBorder) {
    Harness h;
    Diagram d{h};
    translateScene(d);
    h.at(0, 0).keys({"t", "Enter", "Right", "Right", "Right", "Right", "Enter", "Esc"});
    h.run();
    EXPECT_TRUE(h.shown("Adjust window size then RETURN"));
    EXPECT_TRUE(h.shown("Move window, then RETURN, else ESC or BSP"));
    EXPECT_EQ(h.item(1).itemx, 32);
    EXPECT_EQ(h.item(2).itemx, 48) << "an element on the border moves too";
    EXPECT_EQ(h.item(3).itemx, 48) << "an element outside stays";
    EXPECT_EQ(h.item(4).itemx, 44);
    EXPECT_EQ(h.item(5).itemx, 60);
    // Contacts are recomputed at the end: the block moved as a whole.
    EXPECT_EQ(pinAt(h, 4, 1), std::make_pair(52.0f, -20.0f));
    EXPECT_EQ(pinAt(h, 4, 2), std::make_pair(36.0f, -20.0f));
    EXPECT_EQ(h.state().feedback, Feedback::Normal);
}

TEST(Translate, TheSameAreaCanBeMovedAgain) {
    Harness h;
    Diagram d{h};
    translateScene(d);
    h.at(0, 0).keys({"t", "Enter", "Right", "Right", "Enter", "Down", "Down", "Enter", "Esc"});
    h.run();
    EXPECT_EQ(h.item(1).itemx, 24);
    EXPECT_EQ(h.item(1).itemy, -16);
    EXPECT_EQ(h.item(4).itemx, 36);
    EXPECT_EQ(h.item(4).itemy, -28);
    EXPECT_EQ(h.item(3).itemx, 48);
}

TEST(Translate, CancelWhileSizingMovesNothing) {
    for (const char* cancel : {"Esc", "Backspace", "w"}) {
        Harness h;
        Diagram d{h};
        translateScene(d);
        h.at(0, 0).keys({"t", "Right", cancel, "Right", "Enter"});
        h.run();
        EXPECT_EQ(h.item(1).itemx, 16) << cancel;
        EXPECT_EQ(h.item(4).itemx, 28) << cancel;
        EXPECT_EQ(h.state().feedback, Feedback::Normal) << cancel;
    }
}

TEST(Translate, SketchModeDoesNotSnapTheMove) {
    Harness h("-cg", true);
    Diagram d{h};
    translateScene(d);
    h.model.sketch = true;
    // The mouse (16 counts a unit in sketch mode) takes corner B from
    // (32, -24) to (35, -21); the displacement (3, 3) is not snapped.
    h.at(0, 0).keys({"t", "Enter"}).mouseMove(48, -48).keys({"Enter", "Esc"});
    h.run();
    EXPECT_EQ(h.item(1).itemx, 19);
    EXPECT_EQ(h.item(1).itemy, -5);
}

TEST(Translate, BlockDiagramModeSnapsTheMoveToTheGrid) {
    Harness h("-cg", true);
    Diagram d{h};
    translateScene(d);
    // 4 counts a unit: B goes to (35, -21), which snaps to (32, -24): no move.
    h.at(0, 0).keys({"t", "Enter"}).mouseMove(12, -12).keys({"Enter", "Esc"});
    h.run();
    EXPECT_EQ(h.item(1).itemx, 16);
    EXPECT_EQ(h.item(1).itemy, -8);
}

// ---- delete -------------------------------------------------------------------

TEST(DeleteLinks, OnASummerInputRemovesOnlyThatWire) {
    Harness h;
    Diagram d{h};
    d.add(1, KindInput, -24, 0);
    d.add(2, KindInput, 0, -24);
    d.summer(3, 0, 0);  // pins (4,0) out, (0,4), (-4,0), (0,-4)
    d.add(4, KindOutput, 24, 0);
    const int west = d.wire(1, 1, 3, 3);
    const int south = d.wire(2, 1, 3, 4);
    const int out = d.wire(3, 1, 4, 1);
    d.ready();
    h.at(-4, 0).key("d");
    h.run();
    EXPECT_EQ(h.link(west).linkfrom, 0);
    EXPECT_EQ(h.link(south).linkfrom, 2);
    EXPECT_EQ(h.link(out).linkfrom, 3);
    EXPECT_EQ(h.item(1).itemt, KindInput);
    EXPECT_EQ(h.item(3).itemt, KindSummer);
}

TEST(DeleteLinks, OnACornerRemovesItBothSegmentsAndOrphanedCorners) {
    Harness h;
    Diagram d{h};
    // A free line: corner 1 -> corner 2 -> corner 3 -> output 4.
    d.add(1, KindCorner, -24, 16);
    d.add(2, KindCorner, 0, 16);
    d.add(3, KindCorner, 0, 0);
    d.add(4, KindOutput, 24, 0);
    d.wire(1, 1, 2, 1);
    d.wire(2, 1, 3, 1);
    d.wire(3, 1, 4, 1);
    d.ready();
    h.at(1, 15).key("d");
    h.run();
    EXPECT_EQ(h.item(2).itemt, KindFree) << "the corner at the cursor";
    EXPECT_EQ(h.item(1).itemt, KindFree) << "left without links";
    EXPECT_EQ(h.item(3).itemt, KindCorner) << "still carries its wire to the output";
    EXPECT_EQ(h.countLinks(), 1);
    EXPECT_NE(h.findLink(3, 4), 0);
    EXPECT_EQ(h.state().cursorX, 0.0f);
    EXPECT_EQ(h.state().cursorY, 16.0f);
}

TEST(DeleteLinks, MissOnlyBeeps) {
    Harness h;
    Diagram d{h};
    twoBlocks(d);
    h.at(20, 20).key("d");
    h.run();
    EXPECT_EQ(h.countLinks(), 1);
    EXPECT_EQ(h.toneCount(2000), 1);
}

TEST(DeleteElement, RemovesBlockItsWiresAndOrphanedCorners) {
    Harness h;
    Diagram d{h};
    d.add(1, KindInput, -40, 0);
    d.block(2, 0, 0);  // pins (8,0), (-8,0)
    d.add(3, KindOutput, 40, 0);
    d.add(4, KindCorner, 24, 0);   // on the way to the output
    d.add(5, KindCorner, 16, 24);  // the block's own loop: output -> 5 -> input
    d.wire(1, 1, 2, 2);
    d.wire(2, 1, 4, 1);
    d.wire(4, 1, 3, 1);
    d.wire(2, 1, 5, 1);
    d.wire(5, 1, 2, 2);
    d.ready();
    h.at(1, 1).key("D");
    h.run();
    EXPECT_EQ(h.item(2).itemt, KindFree);
    EXPECT_EQ(h.item(2).itemcon, 1);
    EXPECT_EQ(h.item(5).itemt, KindFree) << "its links all touched the block";
    EXPECT_EQ(h.item(4).itemt, KindCorner) << "still wired to the output";
    EXPECT_EQ(h.item(1).itemt, KindInput);
    EXPECT_EQ(h.countLinks(), 1);
    EXPECT_NE(h.findLink(4, 3), 0);
    for (int c = 1; c <= h.model.contactRows(); ++c)
        if (h.contact(c).x != FreeContactX) {
            EXPECT_NE(h.contact(c).owner, 2.0f) << c;
        }
}

// ---- economize ----------------------------------------------------------------

TEST(Economize, FillsTheGapsKeepingWiresAttachedAndTheSaveFollows) {
    Harness h;
    scratchDir("economize");
    Diagram d{h};
    d.add(1, KindInput, -40, 0);
    d.block(3, 0, 0);
    h.item(3).itemtxt = "G";
    h.item(3).itemnum = "1";
    d.add(5, KindCorner, 20, 20);  // an orphan: no wire uses it
    d.add(7, KindOutput, 40, 0);
    d.wire(1, 1, 3, 2, 2);
    d.wire(-3, 1, 7, 1, 5);
    d.ready();
    h.model.loadname = "econ.zem";
    h.at(100, 100).key("E").keys({"S", "Enter"});
    h.run();

    // Gaps are filled from the top of the table: the output moves into 2.
    EXPECT_EQ(h.model.highestElement(), 3);
    EXPECT_EQ(h.item(1).itemt, KindInput);
    EXPECT_EQ(h.item(2).itemt, KindOutput);
    EXPECT_EQ(h.item(2).itemx, 40);
    EXPECT_EQ(h.item(3).itemt, KindBlock);
    EXPECT_EQ(h.item(3).itemtxt, "G");
    EXPECT_EQ(h.item(3).itemnum, "1");
    auto columns = [&](int k) {
        const Link& l = h.link(k);
        return std::vector<int>({l.linkfrom, l.linkfrompin, l.linkto, l.linktopin});
    };
    EXPECT_EQ(columns(1), std::vector<int>({-3, 1, 2, 1})) << "the inverted sign is kept";
    EXPECT_EQ(columns(2), std::vector<int>({1, 1, 3, 2}));
    EXPECT_EQ(h.model.highestLink(), 2);
    // Every wire resolves to the contacts of its (renumbered) elements.
    EXPECT_EQ(h.contact(h.link(1).linktocon).x, 40.0f);
    EXPECT_EQ(h.contact(h.link(2).linktocon).x, -8.0f);

    const std::string saved = readFile("econ.zem");
    EXPECT_NE(saved.find("El   2     40      0  0  0 1 2  Out\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("El   3      0      0  8  5 1 4  G(s)   - ZEB  1\r\n"), std::string::npos);
    EXPECT_EQ(saved.find("El   7"), std::string::npos);
    EXPECT_NE(saved.find("-3,1,2,1\r\n1,1,3,2\r\n"), std::string::npos);
}

// ---- a wire in progress across the commands that rebuild the contacts ----------

// Contacts are derived afresh by "R", by the end of "t" and by "E", and their
// rows move when an element before them has been deleted. A wire being drawn
// must still start where the user started it, under its new number after "E".
class WireAcrossRebuild : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(WireAcrossRebuild, KeepsItsSource) {
    Harness h;
    Diagram d{h};
    d.block(1, 0, 40);
    d.add(2, KindOutput, 40, 0);
    d.block(3, 0, -40);
    d.add(4, KindInput, -40, 0);  // "E" renumbers it 1
    d.ready();
    const auto out = pinAt(h, 2, 1);
    h.at(0, 40).key("D");             // frees the rows before the input's
    h.at(-40, 0).key("w");            // the wire starts at the input
    h.at(100, 100);
    for (const std::string& k : GetParam()) h.key(k);
    h.run();
    EXPECT_TRUE(h.state().wireInProgress);
    EXPECT_EQ(h.state().feedback, Feedback::ElasticWire) << "the wire is still shown";
    h.at(out.first, out.second).key("w");
    h.run();
    ASSERT_EQ(h.countLinks(), 1);
    const Link& l = h.link(h.model.highestLink());
    EXPECT_EQ(h.item(std::abs(l.linkfrom)).itemt, KindInput) << "from the input, not a block";
    EXPECT_EQ(l.linkfrompin, 1);
    EXPECT_EQ(h.item(l.linkto).itemt, KindOutput);
}

INSTANTIATE_TEST_SUITE_P(
    Rebuild, WireAcrossRebuild,
    ::testing::Values(std::vector<std::string>{"R"}, std::vector<std::string>{"E"},
                      std::vector<std::string>{"t", "Enter", "Esc"},
                      std::vector<std::string>{"t", "Esc"}),
    [](const auto& info) {
        std::string name;
        for (const std::string& k : info.param) name += k == "R" ? "Recompute" : k == "E" ? "Economize" : k == "t" ? "Translate" : k;
        return name;
    });

}  // namespace
}  // namespace zeb::test
