// Wires: the source and sink rules with their distances, one input per pin,
// corners by key and by autocorner, cancel, junctions, polarity reversal
// through corners, free corners.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/contacts.h"
#include "present/contacts.h"
#include "tests/editor/harness.h"
#include "tests/common/case_names.h"

namespace zeb::test {
namespace {


using zeb::testkit::PrintTo;

// input 1 (-40, 0), summer 2 at (0, 0) facing East (pins (4,0) (0,4) (-4,0)
// (0,-4)), output 3 (40, 0), block 4 at (0, -40) facing East (output (8,-40),
// input (-8,-40)), input 5 (-40, 40), corner 6 (-40, -40) without wires.
void smallModel(Harness& h) {
    // The slot numbers matter: the case tables name elements 1 to 6, and the next element the
    // editor makes gets slot 7.
    Model& m = h.model;
    m.item(1) = element(KindInput, -40, 0, 0, 0, East);
    m.item(2) = element(KindSummer, 0, 0, 4, 4, East);
    m.item(3) = element(KindOutput, 40, 0, 0, 0, East);
    m.item(4) = element(KindBlock, 0, -40, 8, 5, East);
    m.item(5) = element(KindInput, -40, 40, 0, 0, East);
    m.item(6) = element(KindCorner, -40, -40, 0, 0, East);
    // Comes last because the contacts are derived from the finished items.
    present(h.platform, deriveContacts(m));
}

struct StartCase {
    const char* name;
    float x, y;
    // Also chooses the branch of the test: with a text here the start must be refused, and
    // fromElement is not looked at.
    const char* message;  // "" when the wire starts
    int fromElement;      // the wire's source when it starts
};

class WireStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(WireStart, OnlyFromASource) {
    Harness h;
    smallModel(h);
    // Only the position differs between the cases. What "w" does depends on the nearest contact
    // and its distance.
    h.at(GetParam().x, GetParam().y).type("w");
    h.run();
    const std::string msg = GetParam().message;
    if (msg.empty()) {
        EXPECT_TRUE(h.state().wireInProgress);
        EXPECT_EQ(h.state().feedback, Feedback::ElasticWire);
        EXPECT_EQ(h.state().wireFrom, GetParam().fromElement);
        // Pin 1 holds for each accepted case, because the output is the first pin of a summer and
        // of a block, and inputs and corners start from pin 1 too.
        EXPECT_EQ(h.state().wireFromPin, 1);
    } else {
        EXPECT_FALSE(h.state().wireInProgress);
        EXPECT_TRUE(h.shown(msg));
        // Cleared again after its time, and the prompt is back.
        EXPECT_EQ(h.messageLine(), NormalPrompt);
    }
}

// (-38, 1) is near enough to input 1 at (-40, 0), but (-33, 0) is 7 away and misses. (-80, -80) is
// 40 from the nearest contact on both axes, and there "w" makes a new input instead of
// complaining.
INSTANTIATE_TEST_SUITE_P(
    Contacts, WireStart,
    ::testing::Values(StartCase{"AtAnInput", -38, 1, "", 1},
                      StartCase{"AtASummerOutput", 5, 0, "", 2},
                      StartCase{"AtACorner", -40, -38, "", 6},
                      StartCase{"SevenAwayMisses", -33, 0, "Missed contact.", 0},
                      StartCase{"AtABlockInput", -8, -40, "This is not a source", 0},
                      StartCase{"AtAnOutput", 40, 0, "This is not a source", 0},
                      StartCase{"FarMakesAnInput", -80, -80, "", 7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Wires, FarStartPlacesTheInputOnTheGrid) {
    Harness h;
    smallModel(h);
    h.at(-81, -79).type("w");
    h.run();
    EXPECT_EQ(h.item(7).itemt, KindInput);
    EXPECT_EQ(h.item(7).itemx, -80);
    EXPECT_EQ(h.item(7).itemy, -80);
    // The wire must start from the snapped position of the new input, not from the cursor at -81.
    EXPECT_FLOAT_EQ(h.state().anchorX, -80);
}

struct EndCase {
    const char* name;
    float x, y;
    const char* message;  // "" when the wire ends there
    // Both are read only when the wire is expected to end.
    int toElement, toPin;
};

class WireEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(WireEnd, OnlyAtASink) {
    Harness h;
    smallModel(h);
    // The first "w" starts at input 1 in each case, so the second is the one under test.
    h.at(-40, 0).type("w").at(GetParam().x, GetParam().y).type("w");
    h.run();
    const std::string msg = GetParam().message;
    if (msg.empty()) {
        EXPECT_FALSE(h.state().wireInProgress);
        const int k = h.findLink(1, GetParam().toElement);
        // findLink gives 0 when there is no such link. The test must stop then, as the checks
        // below would read slot 0.
        ASSERT_NE(k, 0);
        EXPECT_EQ(h.link(k).linkfrom, 1);
        EXPECT_EQ(h.link(k).linkfrompin, 1);
        EXPECT_EQ(h.link(k).linktopin, GetParam().toPin);
        EXPECT_EQ(h.countLinks(), 1);
    } else {
        EXPECT_TRUE(h.state().wireInProgress);  // the wire stays elastic
        EXPECT_TRUE(h.shown(msg));
        EXPECT_EQ(h.countLinks(), 0);
    }
}

// Pins are numbered in the order given at smallModel: (-4, 0) is the summer's third pin and a
// block's input is its second. A corner is accepted here as a sink and above as a source.
INSTANTIATE_TEST_SUITE_P(
    Contacts, WireEnd,
    ::testing::Values(EndCase{"AtAnOutput", 39, 2, "", 3, 1},
                      EndCase{"AtASummerInput", -4, 0, "", 2, 3},
                      EndCase{"AtABlockInput", -8, -40, "", 4, 2},
                      EndCase{"AtACorner", -40, -40, "", 6, 1},
                      EndCase{"AtASummerOutput", 4, 0, "This is not a sink", 0, 0},
                      EndCase{"AtAnInput", -40, 40, "This is not a sink", 0, 0},
                      EndCase{"AtABlockOutput", 8, -40, "This is not a sink", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Wires, NearMissKeepsTheWireAndFarAbandonsIt) {
    Harness h;
    smallModel(h);
    // x = 47 is 7 beyond the output at (40, 0), which counts as a miss, not as giving up. The
    // later try at x = 100 is 60 away and drops the wire. The two outcomes have different tones.
    h.at(-40, 0).type("w").at(47, 0).type("w");
    h.run();
    EXPECT_EQ(h.toneCount(4000), 1);
    EXPECT_TRUE(h.state().wireInProgress);
    h.at(100, 0).type("w");
    h.run();
    EXPECT_EQ(h.toneCount(2000), 1);
    EXPECT_FALSE(h.state().wireInProgress);
    EXPECT_EQ(h.state().feedback, Feedback::Normal);
    EXPECT_EQ(h.countLinks(), 0);
}

TEST(Wires, SecondWireIntoTheSameInputIsRefused) {
    Harness h;
    smallModel(h);
    h.at(-40, 0).type("w").at(-4, 0).type("w");
    // Input 5 now aims at the summer pin that input 1 already feeds. The refusal keeps the first
    // link and leaves the second wire elastic, so another sink can still be chosen.
    h.at(-40, 40).type("w").at(-4, 0).type("w");
    h.run();
    EXPECT_TRUE(h.shown("Only one input allowed"));
    EXPECT_EQ(h.toneCount(2000), 1);
    EXPECT_TRUE(h.state().wireInProgress);
    EXPECT_EQ(h.countLinks(), 1);
}

TEST(Wires, DoubleClickFarFromContactsAbandonsTheWire) {
    Harness h("-cg", true);
    smallModel(h);
    // A left double click does the work of "w": the first starts at input 1, the second is far
    // from every contact.
    h.at(-40, 0).doubleClick(MouseButton::Left).at(100, 100).doubleClick(MouseButton::Left);
    h.run();
    EXPECT_FALSE(h.state().wireInProgress);
    EXPECT_EQ(h.countLinks(), 0);
    // The two are inputs 1 and 5 of the model. Starting far away makes an input, but ending there
    // must not.
    EXPECT_EQ(h.countKind(KindInput), 2);  // no input made by the far end
}

// A wire routed East with a corner, ending on an output:
// input 1 (0,0) -> corner 2 (16,0) -> output 3 (32,0).
void routedWire(Harness& h) {
    // "i" places the input and starts a wire from it at once, so no "w" is needed. Each "Right"
    // moves 4 units, which puts the corner at 4 * 4 = 16. The keys are only queued; the caller
    // must run the harness.
    h.at(0, 0).type("i").keys({"Right", "Right", "Right", "Right"}).type("c");
    h.keys({"Right", "Right", "Right", "Right"}).type("o");
}

TEST(Wires, CornersMakeAChainOfLinks) {
    Harness h;
    routedWire(h);
    h.run();
    ASSERT_EQ(h.item(2).itemt, KindCorner);
    EXPECT_EQ(h.item(2).itemx, 16);
    EXPECT_NE(h.findLink(1, 2), 0);
    EXPECT_NE(h.findLink(2, 3), 0);
    // Exactly two links, so the chain has no direct one from the input to the output.
    EXPECT_EQ(h.countLinks(), 2);
    EXPECT_FALSE(h.state().wireInProgress);
}

TEST(Wires, StartingAgainFromAUsedCornerMakesAJunction) {
    Harness h;
    routedWire(h);
    // The corner already has a link leaving it. A second one changes its kind to junction, but it
    // keeps slot 2, so the links that name it stay valid.
    h.at(16, 1).type("w").type("2").type("o");
    h.run();
    EXPECT_EQ(h.item(2).itemt, KindJunction);
    EXPECT_EQ(h.item(4).itemt, KindOutput);
    EXPECT_NE(h.findLink(2, 4), 0);
}

TEST(Wires, CornerTooCloseToAContactIsRefusedAndTheWireGoesOn) {
    Harness h;
    // One step puts the corner at (4, 0), only 4 units from the input's contact.
    h.at(0, 0).type("i").key("Right").type("c");
    h.run();
    EXPECT_TRUE(h.shown("Too close to existing contact."));
    EXPECT_EQ(h.countKind(KindCorner), 0);
    EXPECT_TRUE(h.state().wireInProgress);
}

TEST(Wires, AutocornerPlacesACornerWhereTheRouteTurns) {
    Harness h;
    // The four steps East reach (16, 0). The step North is the turn, so the corner goes where the
    // cursor was before it, and the next stretch is anchored there.
    h.at(0, 0).type("i").keys({"Right", "Right", "Right", "Right", "Up"});
    h.run();
    ASSERT_EQ(h.countKind(KindCorner), 1);
    EXPECT_EQ(h.item(2).itemx, 16);
    EXPECT_EQ(h.item(2).itemy, 0);
    EXPECT_NE(h.findLink(1, 2), 0);
    EXPECT_FLOAT_EQ(h.state().cursorX, 16);  // the cursor is back where the move left it
    EXPECT_FLOAT_EQ(h.state().cursorY, 4);
    EXPECT_FLOAT_EQ(h.state().anchorX, 16);
    EXPECT_TRUE(h.state().autocorner);
}

TEST(Wires, NoAutocornerWithinOneStepOrWhenSwitchedOff) {
    Harness h;
    h.at(0, 0).type("i").keys({"Right", "Up"});  // one step: no corner
    h.run();
    EXPECT_EQ(h.countKind(KindCorner), 0);
    // "A" switches autocorner off. The route then goes on East and turns again, this time after
    // more than one step, and still gets no corner.
    h.type("A").keys({"Right", "Right", "Down"});
    h.run();
    EXPECT_EQ(h.countKind(KindCorner), 0);
}

TEST(Wires, RefusedAutocornerSwitchesItselfOff) {
    Harness h;
    h.at(32, 0).type("I");
    h.at(0, 0).type("i");
    // 8 * 4 = 32, so the cursor stands exactly on the first input when the route turns.
    for (int i = 0; i < 8; ++i) h.key("Right");
    h.key("Up");  // the turn would lie on the other input's contact
    h.run();
    EXPECT_EQ(h.countKind(KindCorner), 0);
    // After a refusal the mode goes off, but the wire itself goes on and can be finished by hand.
    EXPECT_FALSE(h.state().autocorner);
    EXPECT_TRUE(h.shown("Autocorner OFF.  `A' puts it on again"));
    EXPECT_TRUE(h.state().wireInProgress);
}

TEST(Wires, CancelKeepsPlacedCornersAndReturnsToTheAnchor) {
    for (const char* cancel : {"Esc", "Backspace"}) {
        Harness h;
        // Autocorner puts a corner at (16, 0) and the cursor goes on to (16, 8). Cancelling brings
        // it back to that corner, the last anchor, and not to the input at (0, 0).
        h.at(0, 0).type("i").keys({"Right", "Right", "Right", "Right", "Up", "Up", cancel});
        h.run();
        EXPECT_TRUE(h.shown("Cancelled")) << cancel;
        EXPECT_FALSE(h.state().wireInProgress) << cancel;
        EXPECT_EQ(h.countKind(KindCorner), 1) << cancel;
        EXPECT_FLOAT_EQ(h.state().cursorX, 16) << cancel;
        EXPECT_FLOAT_EQ(h.state().cursorY, 0) << cancel;
    }
}

// input 1 (-48, 16) -> corner 2 (-24, 16) -> corner 3 (-24, 0) -> summer 4
// pin 3 (-4, 0); block 5 at (0, -40).
void wireThroughCorners(Harness& h, bool withFirstLink = true) {
    Model& m = h.model;
    m.item(1) = element(KindInput, -48, 16, 0, 0, East);
    m.item(2) = element(KindCorner, -24, 16, 0, 0, 0);
    m.item(3) = element(KindCorner, -24, 0, 0, 0, 0);
    m.item(4) = element(KindSummer, 0, 0, 4, 4, East);
    m.item(5) = element(KindBlock, 0, -40, 8, 5, East);
    // Without this link slot 1 stays empty and the other two keep their numbers. Corner 2 then has
    // nothing leading into it, so a search back from the summer finds no source.
    if (withFirstLink) m.link(1) = wire(1, 1, 2, 1);
    m.link(2) = wire(2, 1, 3, 1);
    // The arguments are source element, its pin, target element, its pin: from corner 3 to the
    // summer's pin 3.
    m.link(3) = wire(3, 1, 4, 3);
    present(h.platform, deriveContacts(m));
}

TEST(Wires, ReversePolarityNegatesTheWholeChainAndBack) {
    Harness h;
    wireThroughCorners(h);
    h.at(-5, 1).type("-");
    h.run();
    // The sign of linkfrom carries the polarity and its size the element number, so code that
    // wants the element must take the absolute value. All links of the chain must agree, not just
    // the last.
    EXPECT_EQ(h.link(1).linkfrom, -1);
    EXPECT_EQ(h.link(2).linkfrom, -2);
    EXPECT_EQ(h.link(3).linkfrom, -3);
    h.type("-");
    h.run();
    EXPECT_EQ(h.link(1).linkfrom, 1);
    EXPECT_EQ(h.link(2).linkfrom, 2);
    EXPECT_EQ(h.link(3).linkfrom, 3);
}

TEST(Wires, ReversePolarityRefusals) {
    Harness h;
    wireThroughCorners(h);
    h.at(-8, -40).type("-");  // a block input
    h.at(4, 0).type("-");     // the summer's output
    h.at(60, 60).type("-");   // nothing near
    h.run();
    // One tone for each of the three refusals, and the one link into the summer keeps its sign.
    EXPECT_EQ(h.toneCount(2000), 3);
    EXPECT_EQ(h.link(3).linkfrom, 3);
}

TEST(Wires, ReversePolarityReportsAChainWithoutASource) {
    Harness h;
    wireThroughCorners(h, false);
    h.at(-4, 0).type("-");
    h.run();
    // This text is still there when the run ends, unlike the refusals that are cleared after their
    // time.
    EXPECT_EQ(h.messageLine(), "893 Error - Source not found.");
    // The links are negated on the way back from the sink, 3 and then 2, before the missing source
    // is noticed.
    EXPECT_EQ(h.link(3).linkfrom, -3);  // the signs already changed stay
    EXPECT_EQ(h.link(2).linkfrom, -2);
}

TEST(Wires, MinusWhileRoutingEndsTheWireThenInverts) {
    Harness h;
    Model& m = h.model;
    m.item(1) = element(KindSummer, 0, 0, 4, 4, East);
    present(h.platform, deriveContacts(m));
    h.at(-40, 0).type("i").at(-4, 0).type("-");
    h.run();
    // The new input is element 2, since the summer has slot 1. The link is found by that number
    // although it holds -2.
    const int k = h.findLink(2, 1);
    ASSERT_NE(k, 0);
    EXPECT_EQ(h.link(k).linkfrom, -2);
    EXPECT_EQ(h.link(k).linktopin, 3);
}

TEST(Wires, FreeCornersDrawLinesInSketchMode) {
    Harness h;
    h.run();
    h.model.sketch = true;
    // The second "." both places a corner and ends the line at it, so no wire is left in progress.
    h.at(1, 1).type(".").at(30, 17).type(".");
    h.run();
    ASSERT_EQ(h.countKind(KindCorner), 2);
    EXPECT_EQ(h.item(1).itemx, 1);  // no snap
    EXPECT_EQ(h.item(2).itemx, 30);
    EXPECT_NE(h.findLink(1, 2), 0);
    EXPECT_FALSE(h.state().wireInProgress);
}

// A wire never ends at the contact it runs from: such a link would lead from
// a contact to itself.
struct SameSpotCase {
    const char* name;
    // Each key sequence is tried with sketch mode on and off, and the result must be the same.
    bool sketch;
    const char* keys;  // at one spot, no move in between
    int corners;
    int linkTo;  // element the one link leads to from corner 1; 0: no link
};

class WireEndAtItsStart : public ::testing::TestWithParam<SameSpotCase> {};

TEST_P(WireEndAtItsStart, MakesNoLinkFromAContactToItself) {
    Harness h;
    h.run();
    h.model.sketch = GetParam().sketch;
    h.at(24, 16).type(GetParam().keys);
    h.run();
    EXPECT_EQ(h.countKind(KindCorner), GetParam().corners);
    // Slot 0 is left out because 0 stands for no link. A linkfrom of 0 marks an unused slot, which
    // would otherwise fail as a link from contact to contact.
    for (int k = 1; k < h.model.modsize(); ++k) {
        const Link& l = h.link(k);
        if (l.linkfrom == 0) continue;
        EXPECT_NE(l.linkfromcon, l.linktocon) << "link " << k;
        // A reversed link has a negative linkfrom and would never equal linkto without the
        // absolute value.
        EXPECT_NE(std::abs(l.linkfrom), l.linkto) << "link " << k;
    }
    if (GetParam().linkTo != 0) {
        EXPECT_EQ(h.countLinks(), 1);
        EXPECT_NE(h.findLink(1, GetParam().linkTo), 0);
        EXPECT_FALSE(h.state().wireInProgress);
    } else {
        EXPECT_EQ(h.countLinks(), 0);
    }
}

// With ".." both corners lie on one spot, yet they are two elements with a contact each, so the
// link from 1 to 2 is allowed. With ".w" the only contact there is the wire's own start, so no
// link may come of it.
INSTANTIATE_TEST_SUITE_P(
    Keys, WireEndAtItsStart,
    ::testing::Values(SameSpotCase{"TwoFreeCorners", false, "..", 2, 2},
                      SameSpotCase{"TwoFreeCornersSketch", true, "..", 2, 2},
                      // nothing else near: the far end abandons the wire
                      SameSpotCase{"FreeCornerThenWire", false, ".w", 1, 0},
                      SameSpotCase{"FreeCornerThenWireSketch", true, ".w", 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zeb::test

namespace zeb::test {
namespace {

struct TimedCase {
    const char* name;
    const char* message;
    // How long the message stays on the screen.
    double seconds;
};

class MessageTimes : public ::testing::TestWithParam<TimedCase> {};

// Each refusal's message stays for its time and is then cleared.
TEST_P(MessageTimes, ShownForTheirTime) {
    Harness h;
    smallModel(h);
    // The name picks the keys to type, so a case renamed in the table must be renamed here as
    // well. A name that matches nothing types nothing, and its message never appears.
    const std::string which = GetParam().name;
    if (which == "Missed") h.at(-33, 0).type("w");
    if (which == "Source") h.at(40, 0).type("w");
    // The refused end leaves the wire elastic, so "Esc" is needed to get out of it.
    if (which == "Sink") h.at(-40, 0).type("w").at(4, 0).type("w").key("Esc");
    if (which == "OneInput")
        h.at(-40, 0).type("w").at(-4, 0).type("w").at(-40, 40).type("w").at(-4, 0).type("w");
    if (which == "TooClose") h.at(-39, 1).type("I");
    if (which == "Overlap") h.at(-40, 0).type("b");  // its input on input 1
    if (which == "Cancelled") h.key("Esc");
    h.run();
    // The tolerance covers rounding only, so the time shown must match the table exactly.
    EXPECT_NEAR(h.shownFor(GetParam().message), GetParam().seconds, 1e-9);
    EXPECT_EQ(h.messageLine().find(GetParam().message), std::string::npos);
}

// "Cancelled" is also how the overlap message begins, but each case has its own harness and so the
// two cannot be mixed up.
INSTANTIATE_TEST_SUITE_P(
    Refusals, MessageTimes,
    ::testing::Values(TimedCase{"Missed", "Missed contact.", 0.5},
                      TimedCase{"Source", "This is not a source", 0.5},
                      TimedCase{"Sink", "This is not a sink", 0.5},
                      TimedCase{"OneInput", "Only one input allowed", 1.0},
                      TimedCase{"TooClose", "Too close to existing contact.", 0.7},
                      TimedCase{"Overlap", "Cancelled. Contacts will overlap", 1.0},
                      TimedCase{"Cancelled", "Cancelled", 0.5}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zeb::test

namespace zeb::test {
namespace {

// "z" derives every contact again, which hands the rows out afresh: the wire
// being drawn must still leave from the pin it started at, not from whatever
// pin took over its source's contact row.
TEST(Wires, AWireInProgressKeepsItsSourceWhenZoomRebuildsTheContacts) {
    Harness h;
    Model& m = h.model;
    // The size 4 by 3 is deliberately not the default, so that the width of 8 checked below proves
    // that "z" did its work.
    m.item(2) = element(KindBlock, 0, 0, 4, 3, East);   // output (4, 0), input (-4, 0)
    m.item(3) = element(KindOutput, 40, 0, 0, 0, East);
    // The wire starts at the block's output, on row 3. Once the block has rows 1 and 2, row 3
    // falls to the pin of output 3. A wire that remembered only the row would then seem to leave
    // from its own target.
    placePins(m, 2, 3);  // rows 3 and 4, as after earlier deletions
    placePins(m, 3, 5);
    h.at(4, 0).type("w");
    h.at(0, 1).type("z");  // the block gets its default size and rows 1 and 2
    h.at(40, 0).type("w");
    h.run();
    EXPECT_EQ(m.item(2).itemw, 8);
    ASSERT_EQ(h.countLinks(), 1);
    const Link& l = m.link(1);
    // The source is still element 2, pin 1, which shows that the wire follows element and pin
    // through the rebuilding.
    EXPECT_EQ(l.linkfrom, 2);
    EXPECT_EQ(l.linkfrompin, 1);
    EXPECT_EQ(l.linkto, 3);
    EXPECT_EQ(l.linktopin, 1);
}

}  // namespace
}  // namespace zeb::test
