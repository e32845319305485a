// Placement: connectors with grid snap and the proximity rule, blocks with
// their direction from the approach and the overlap rule, splicing into a
// wire, the attribute entry, summers, labels, circles, zoom and "j".
#include <gtest/gtest.h>

#include "core/contacts.h"
#include "present/contacts.h"
#include "tests/editor/harness.h"
#include "tests/common/case_names.h"

namespace zeb::test {
namespace {


using zeb::testkit::PrintTo;

// The tables as plain values, to check that a refusal changed nothing.
struct Tables {
    // An element's texts (itemtxt, itemset, itemnum, itemden) are not among the copied columns, so
    // equal snapshots say nothing about them; a test that must rule out a text change has to check
    // it itself.
    std::vector<std::tuple<int, int, int, int, int, int, int>> items;
    std::vector<std::tuple<int, int, int, int>> links;
    std::vector<std::tuple<float, float, float, float>> contacts;
    // The comparison is exact, floats included, and also covers the number of rows. A contact that
    // was recomputed to a slightly different position would count as a change.
    bool operator==(const Tables&) const = default;
};

// Rows are copied in table order without skipping free ones, so an entry that merely moved to
// another row makes two snapshots differ.
Tables snapshot(const Model& m) {
    Tables t;
    for (const Element& e : m.items)
        t.items.emplace_back(e.itemt, e.itemx, e.itemy, e.itemw, e.itemh, e.itemd, e.itemcon);
    for (const Link& l : m.links) t.links.emplace_back(l.linkfrom, l.linkfrompin, l.linkto, l.linktopin);
    for (const Contact& c : m.contacts) t.contacts.emplace_back(c.x, c.y, c.owner, c.pin);
    return t;
}

// The pixel at the origin is read before and after the cursor has been there, so the test fails if
// blinking leaves the cursor's mark or wipes out the grid dot beneath it.
TEST(Placement, ElementsAreDrawnAtOnceAndTheCursorLeavesNoTrace) {
    Harness h;
    h.run();
    const int fg = h.platform.display.foreground();
    const int before = h.pixelAt(0, 0);  // a grid dot under the cursor
    h.at(40, 0).type("I").at(0, 0).key("Tab");  // idle passes blink the cursor
    h.run();
    EXPECT_EQ(h.pixelAt(38, 0), fg);  // the input's square, left side
    EXPECT_EQ(h.pixelAt(42, 1), fg);  // right side
    EXPECT_EQ(h.pixelAt(41, 1), 0);   // hollow (off the grid dot at its centre)
    EXPECT_EQ(h.pixelAt(0, 0), before);
}

TEST(Placement, OutputSnapsToTheNearestGridPoint) {
    // Both coordinates go to the nearest multiple of 8: 13 is closer to 16 than to 8, and 5 is
    // closer to 8 than to 0.
    Harness h;
    h.at(13, 5).type("o");
    h.run();
    ASSERT_EQ(h.item(1).itemt, KindOutput);
    EXPECT_EQ(h.item(1).itemx, 16);
    EXPECT_EQ(h.item(1).itemy, 8);
    EXPECT_EQ(h.item(1).itemd, East);
    // The contact must lie at the snapped position, not where the cursor was; wires attach to the
    // contact.
    EXPECT_FLOAT_EQ(h.contact(h.item(1).itemcon).x, 16);
}

struct ProximityCase {
    const char* name;
    // Signed offset of the second input from the first, which stands at x = 0.
    float x;
    bool accepted;
};

class Proximity : public ::testing::TestWithParam<ProximityCase> {};

// The limit itself is allowed: 1.5 is refused and 2.0 is taken. The case at -1 shows that the
// distance counts without its sign, so a neighbour on the left is refused too.
TEST_P(Proximity, ConnectorCloserThanTwoIsRefused) {
    Harness h;
    h.editor.view.gridShown = false;  // no snap: the distance is exactly the offset
    h.at(0, 0).type("I").at(GetParam().x, 0).type("I");
    h.run();
    EXPECT_EQ(h.countKind(KindInput), GetParam().accepted ? 2 : 1);
    // The message must appear exactly when the input is refused, so a silent refusal fails as well
    // as a needless warning.
    EXPECT_EQ(h.shown("Too close to existing contact."), !GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(Distances, Proximity,
                         ::testing::Values(ProximityCase{"OneAndAHalfAwayIsRefused", 1.5f, false},
                                           ProximityCase{"TwoAwayIsTaken", 2.0f, true},
                                           ProximityCase{"OneAwayToTheLeftIsRefused", -1.0f, false}),
                         zeb::testkit::CaseName());

struct BlockCase {
    const char* name;
    std::vector<std::string> moves;  // before "b", from (0, 0)
    int direction;
    int centreX, centreY;
};

class BlockDirection : public ::testing::TestWithParam<BlockCase> {};

// The block's input lands on the cursor and its centre lies 8 further along the direction of
// approach. With "6" the cursor goes from 0 to 64, so the centre is at 72; with "8" the same sum
// applies to y. The diagonal "9" reaches (64, 64) and counts as East, which gives (72, 64).
TEST_P(BlockDirection, FollowsTheApproach) {
    Harness h;
    for (const std::string& k : GetParam().moves) h.key(k);
    h.type("b");
    h.run();
    const Element& b = h.item(1);
    ASSERT_EQ(b.itemt, KindBlock);
    EXPECT_EQ(b.itemd, GetParam().direction);
    EXPECT_EQ(b.itemx, GetParam().centreX);
    EXPECT_EQ(b.itemy, GetParam().centreY);
    // itemw is measured from the centre to a pin, not across the whole block, which is why the
    // centres above are 8 away from the cursor.
    EXPECT_EQ(b.itemw, 8);
    EXPECT_EQ(b.itemh, 5);
    // The cursor rests on the output (pin 1); attributes are offered.
    const Contact& out = h.contact(b.itemcon);
    // itemcon is the row of the element's first contact, and for a block that is the output; the
    // input follows in the next row.
    EXPECT_FLOAT_EQ(out.pin, 1);
    EXPECT_FLOAT_EQ(h.state().cursorX, out.x);
    EXPECT_FLOAT_EQ(h.state().cursorY, out.y);
    EXPECT_TRUE(h.state().attributesPending);
    EXPECT_EQ(h.messageLine(), "RETURN now to enter attributes");
}

INSTANTIATE_TEST_SUITE_P(
    Approach, BlockDirection,
    ::testing::Values(BlockCase{"NoMoveIsEast", {}, East, 8, 0},
                      BlockCase{"RightIsEast", {"6"}, East, 72, 0},
                      BlockCase{"LeftIsWest", {"4"}, West, -72, 0},
                      BlockCase{"UpIsNorth", {"8"}, North, 0, 72},
                      BlockCase{"DownIsSouth", {"2"}, South, 0, -72},
                      BlockCase{"DiagonalUpRightIsEast", {"9"}, East, 72, 64}),
    [](const auto& info) { return std::string(info.param.name); });

// Going West the block is mirrored: the input stays at the cursor, x = -64, the centre is at -72
// and the output at -80. The contact rows keep their order, output first, whatever the direction.
TEST(Placement, WestBlockHasItsInputAtTheCursorSide) {
    Harness h;
    h.keys({"4", "b"});  // cursor at (-64, 0)
    h.run();
    const Element& b = h.item(1);
    const Contact& out = h.contact(b.itemcon);
    const Contact& in = h.contact(b.itemcon + 1);
    EXPECT_FLOAT_EQ(in.pin, 2);
    EXPECT_FLOAT_EQ(in.x, -64);
    EXPECT_FLOAT_EQ(out.x, -80);
}

TEST(Placement, OverlappingBlockIsCancelledAndChangesNothing) {
    Harness h;
    // The move to the right ends the offer of attributes for the first block. Without it the last
    // check could not tell whether a pending entry came from the refused block or from this one.
    h.type("b").key("Right");
    h.run();
    const Tables before = snapshot(h.model);
    // The first block has its centre at 8 and its output at 16. A second input at 16 would fall on
    // that output.
    h.at(16, 0).type("b");  // its input would lie on the first block's output
    h.run();
    EXPECT_TRUE(h.shown("Cancelled. Contacts will overlap"));
    EXPECT_TRUE(snapshot(h.model) == before);
    EXPECT_FALSE(h.state().attributesPending);
}

TEST(Placement, BlockSplicedIntoAWireTakesTxtNumDen) {
    Harness h;
    // The small "i" also starts a wire from the input. Four steps of 4 bring the cursor to 16, so
    // the block's input is at 16, its centre at 24 and its output at 32.
    h.type("i").keys({"Right", "Right", "Right", "Right"}).type("b");
    // The first RETURN accepts the offer of attributes; the answers then go to Txt, Set, Num and
    // Den in this order.
    h.key("Enter").type("G").key("Enter").type("G_set").key("Enter");
    h.type("1").key("Enter").type("[1 1]").key("Enter");
    h.run();
    // input 1, block 2; the wire ends at the block's input, a new one runs
    // from its output.
    const Element& b = h.item(2);
    ASSERT_EQ(b.itemt, KindBlock);
    EXPECT_EQ(b.itemx, 24);
    EXPECT_EQ(b.itemtxt, "G");
    EXPECT_EQ(b.itemset, "G_set");
    EXPECT_EQ(b.itemnum, "1");
    EXPECT_EQ(b.itemden, "[1 1]");
    const int k = h.findLink(1, 2);
    ASSERT_NE(k, 0);
    EXPECT_EQ(h.link(k).linktopin, 2);
    EXPECT_TRUE(h.state().wireInProgress);
    // The wire being drawn now belongs to the block: it leaves pin 1, the output, and its anchor
    // is the centre plus the width, 24 + 8 = 32.
    EXPECT_EQ(h.state().wireFrom, 2);
    EXPECT_EQ(h.state().wireFromPin, 1);
    EXPECT_FLOAT_EQ(h.state().anchorX, 32);
}

// With no Set question the second answer goes to Num and the third to Den. If Set were asked for,
// every later answer would land one field too early.
TEST(Placement, AttributeEntryWithoutTypesettingSkipsSet) {
    Harness h("-TT");
    h.type("b").key("Enter").type("Plant").key("Enter");
    // Page Down brings back the Txt just typed.
    h.key("PgDn").key("Enter").type("s+1").key("Enter");
    h.run();
    EXPECT_EQ(h.item(1).itemtxt, "Plant");
    EXPECT_EQ(h.item(1).itemset, "");
    EXPECT_EQ(h.item(1).itemnum, "Plant");
    EXPECT_EQ(h.item(1).itemden, "s+1");
}

TEST(Placement, AnyOtherKeyEndsThePendingAttributes) {
    Harness h;
    h.type("b").key("Up").key("Enter");  // the move ends it; RETURN then only beeps
    h.run();
    EXPECT_FALSE(h.state().attributesPending);
    EXPECT_EQ(h.item(1).itemtxt, "");
    // One tone in total: the RETURN beeps, while placing the block and moving away from it stay
    // silent.
    EXPECT_EQ(h.toneCount(2000), 1);
}

struct SummerCase {
    const char* name;
    std::string move;  // after "s"
    int direction;
};

class SummerDirection : public ::testing::TestWithParam<SummerCase> {};

// The summer's direction is not known when "s" is pressed; it comes from the next cursor key, so
// the case's move must follow the "s". Diagonal moves give East, as the last two cases show.
TEST_P(SummerDirection, IsWhereTheCursorGoesNext) {
    Harness h;
    h.at(40, 0).type("s").key(GetParam().move);
    h.run();
    ASSERT_EQ(h.item(1).itemt, KindSummer);
    EXPECT_EQ(h.item(1).itemd, GetParam().direction);
    EXPECT_EQ(h.item(1).itemw, 4);
    EXPECT_TRUE(h.shown("Move cursor to summer's output"));
}

INSTANTIATE_TEST_SUITE_P(Moves, SummerDirection,
                         ::testing::Values(SummerCase{"Right", "Right", East},
                                           SummerCase{"Up", "Up", North},
                                           SummerCase{"Left", "Left", West},
                                           SummerCase{"Down", "Down", South},
                                           SummerCase{"DiagonalIsEast", "PgUp", East},
                                           SummerCase{"DiagonalDownLeftIsEast", "End", East}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Placement, SummerSplicedFromTheWestTakesTheWestInput) {
    Harness h;
    // The wire runs 64 to the right and so reaches the summer from the West. The final key only
    // chooses the output and must not affect which input the wire took.
    h.type("i").keys({"6"}).type("s").key("Right");
    h.run();
    const int s = 2;
    ASSERT_EQ(h.item(s).itemt, KindSummer);
    EXPECT_EQ(h.item(s).itemd, East);
    const int k = h.findLink(1, s);
    ASSERT_NE(k, 0);
    EXPECT_EQ(h.link(k).linktopin, 3);  // East summer: pin 3 faces West
    EXPECT_TRUE(h.state().wireInProgress);
    EXPECT_EQ(h.state().wireFrom, s);
    EXPECT_TRUE(h.state().autocorner);  // restored after the output choice
}

TEST(Placement, SummerFedFromTheNorthTakesTheNorthInput) {
    Harness h;
    // The "2" brings the wire down from (0, 64) to (0, 0), so it arrives from above although the
    // output is then chosen to the right.
    h.at(0, 64).type("i").type("2").type("s").key("Right");
    h.run();
    const int k = h.findLink(1, 2);
    ASSERT_NE(k, 0);
    EXPECT_EQ(h.link(k).linktopin, 2);  // East summer: pin 2 is on top
}

// ESC at the Txt question gives up the whole label. At the later Set question it only leaves Set
// empty, as the Label cases check.
TEST(Placement, LabelEscLeavesNoLabel) {
    Harness h;
    h.type("l").type("abc").key("Esc");
    h.run();
    EXPECT_EQ(h.countKind(KindLabel), 0);
}

struct LabelCase {
    const char* name;
    const char* options;
    std::vector<std::string> setKeys;  // at "Set = "
    const char* set;
};

class Label : public ::testing::TestWithParam<LabelCase> {};

// Set begins as a copy of Txt, so Backspace and "2" turn \Lx_1 into \Lx_2. When typesetting is off
// the question is skipped, but the copy is still stored.
TEST_P(Label, StoresTxtAndSet) {
    Harness h(GetParam().options);
    h.at(13, 5).type("l").type("\\Lx_1").key("Enter");
    for (const std::string& k : GetParam().setKeys) h.key(k);
    h.run();
    ASSERT_EQ(h.countKind(KindLabel), 1);
    const Element& l = h.item(1);
    EXPECT_EQ(l.itemx, 13);  // labels do not snap
    EXPECT_EQ(l.itemy, 5);
    EXPECT_EQ(l.itemtxt, "\\Lx_1");
    EXPECT_EQ(l.itemset, GetParam().set);
}

INSTANTIATE_TEST_SUITE_P(
    Typesetting, Label,
    ::testing::Values(LabelCase{"SetStartsAsTxt", "-cg", {"Enter"}, "\\Lx_1"},
                      LabelCase{"SetEdited", "-cg", {"Backspace", "2", "Enter"}, "\\Lx_2"},
                      LabelCase{"EscLeavesSetEmpty", "-cg", {"Esc"}, ""},
                      LabelCase{"NoSetQuestionWithoutTypesetting", "-TT", {}, "\\Lx_1"}),
    zeb::testkit::CaseName());

// Lit pixels in the square of half-size `r` model units around (x, y).
int litAround(const Harness& h, float x, float y, float r) {
    // This counts samples taken every half unit, not distinct pixels, so the result is only good
    // for comparing the same square at two moments. A half-size of 12 gives 49 samples along each
    // side.
    int lit = 0;
    for (float dx = -r; dx <= r; dx += 0.5f)
        for (float dy = -r; dy <= r; dy += 0.5f) lit += h.pixelAt(x + dx, y + dy) != 0;
    return lit;
}

TEST(Placement, LabelIsDrawnBeforeItsSetIsAskedFor) {
    Harness h;
    h.at(20, 20);
    const int before = litAround(h, 20, 20, 12);
    h.type("l").type("Label").key("Enter");  // the keys end at "Set = "
    h.run();
    // The question is still open here, with Txt offered as its answer, so the label found below
    // was stored without waiting for Set.
    EXPECT_EQ(h.messageLine(), "Set = Label");
    ASSERT_EQ(h.countKind(KindLabel), 1);
    EXPECT_GT(litAround(h, 20, 20, 12), before);
}

// The same key is tried in both modes: outside sketch mode it must add nothing, and in sketch mode
// the number typed is stored in itemh.
TEST(Placement, CircleOnlyInSketchMode) {
    Harness h;
    h.type("@");
    h.run();
    EXPECT_EQ(h.countKind(KindCircle), 0);
    h.model.sketch = true;
    h.at(10, 10).type("@").type("7").key("Enter");
    h.run();
    ASSERT_EQ(h.countKind(KindCircle), 1);
    EXPECT_EQ(h.item(1).itemh, 7);
    EXPECT_EQ(h.item(1).itemd, 0);
}

TEST(Placement, ZoomResetsABlockToTheDefaultSize) {
    Harness h;
    h.type("b").key("Right");
    h.run();
    // The width is written straight into the table and the contacts are left as they were, so "z"
    // has to correct both.
    h.item(1).itemw = 20;
    h.type("x").type("10").key("Enter").key("Right");
    h.at(8, 0).type("z");
    h.run();
    EXPECT_EQ(h.item(1).itemw, 10);
    // The centre stays at 8 and the new width is 10, so the output moves to 18.
    EXPECT_FLOAT_EQ(h.contact(h.item(1).itemcon).x, 18);
    EXPECT_TRUE(h.printed("Block width =  10 , height =  5 "));
    // No block is near (60, 60), so "z" has nothing to resize and only beeps.
    h.at(60, 60).type("z");
    h.run();
    EXPECT_EQ(h.toneCount(2000), 1);
}

TEST(Placement, JunctionBackToCorner) {
    Harness h;
    // A junction with one outgoing wire, as left by deleting its second branch.
    Model& m = h.model;
    // The rows are written directly, so the contacts have to be derived and drawn before the
    // editor can find the junction under the cursor.
    m.item(1) = element(KindInput, -32, 0, 0, 0, East);
    m.item(2) = element(KindJunction, 0, 0, 0, 0, 0);
    m.item(3) = element(KindOutput, 32, 0, 0, 0, East);
    m.item(4) = element(KindOutput, 0, -32, 0, 0, East);
    m.link(1) = wire(1, 1, 2, 1);
    m.link(2) = wire(2, 1, 3, 1);
    m.link(3) = wire(2, 1, 4, 1);
    present(h.platform, deriveContacts(m));
    h.at(0, 0).type("j");
    h.run();
    EXPECT_EQ(h.item(2).itemt, KindJunction);  // two outgoing wires: nothing
    // Clearing the row frees the link and leaves the junction with one outgoing wire, the
    // condition under which "j" turns it into a corner.
    m.link(3) = {};
    h.type("j");
    h.run();
    EXPECT_EQ(h.item(2).itemt, KindCorner);
    h.type("j");  // no longer a junction
    h.run();
    EXPECT_EQ(h.toneCount(20000), 1);
}

TEST(Placement, FullElementTableUsesTheLastFreeSlotAndNeverOverwrites) {
    Harness h("-#50");
    // Labels fill rows 1 to 49 of the 50, well away from where the input is placed, so only row 50
    // is left.
    for (int i = 1; i < 50; ++i) h.model.item(i) = element(KindLabel, i, 50, 4, 1);
    h.at(-40, -40).type("I");
    h.run();
    EXPECT_EQ(h.item(50).itemt, KindInput);
    EXPECT_TRUE(h.printed("Elements"));  // the memory report
    const Tables before = snapshot(h.model);
    // A connector and a block are both tried on the full table, and the snapshot shows that
    // neither altered an element, a link or a contact.
    h.at(40, -40).type("I").at(0, -80).type("b");
    h.run();
    EXPECT_TRUE(snapshot(h.model) == before);
}

}  // namespace
}  // namespace zeb::test
