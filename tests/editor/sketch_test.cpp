// Sketch mode: entering it from the warning screen, what changes in it, and
// the sketch stamp surviving a save and a load.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/contacts.h"
#include "harness.h"
#include "present/contacts.h"
#include "tests/common/case_names.h"

namespace zeb::test {
namespace {

using zeb::testkit::PrintTo;

// Looks for the text as a substring of each screen row, counting rows from 1. Text that wraps from
// one row to the next is not found.
bool onAnyRow(const Harness& h, const std::string& text) {
    for (int r = 1; r <= h.platform.display.rows(); ++r)
        if (h.row(r).find(text) != std::string::npos) return true;
    return false;
}

// Writes the element straight into slot i, past the editor's commands and their checks, so a test
// can build scenes the keys would refuse. The contacts are not touched: a test that needs them
// derives them from the model once its slots are filled.
void place(Harness& h, int i, Kind t, int x, int y, int w = 0, int hh = 0) {
    h.item(i) = element(t, x, y, w, hh);
}

TEST(SketchMode, WarningThenEscKeepsBlockDiagramMode) {
    Harness h;
    // B comes after Esc to prove the refusal: its file name prompt can appear only if the model
    // was not stamped, as ExportIsIgnored shows for a sketch.
    h.keys({"F10", "Esc", "B"});
    h.run();
    EXPECT_TRUE(h.printed("                            SKETCH MODE\n\n"
                          "This mode violates block diagram rules so arbitrary sketches can be "
                          "drawn\n\t\t\tfor inclusion into documents.\n\n"
                          "Proceding will permanently stamp the model as a SKETCH, making it "
                          "impossible\n                  thereafter to make Matlab .M files\n\n"
                          "RETURN to procede, else ESC ==> "));
    EXPECT_FALSE(h.model.sketch);
    EXPECT_TRUE(onAnyRow(h, ".M filename =")) << "the export still runs";
}

// Two Rights bring the cursor to x = 2, one unit a key. After the steps are recomputed a single
// Right goes from 2 to 6, four units, although the model is still a sketch.
TEST(SketchMode, ReturnEntersItWithFineStepsUntilTheNextRecomputation) {
    Harness h;
    h.keys({"F10", "Enter", "Right", "Right"});
    h.run();
    EXPECT_TRUE(h.model.sketch);
    EXPECT_TRUE(h.shown("SKETCH MODE"));
    EXPECT_FALSE(h.state().autocorner);
    EXPECT_EQ(h.state().cursorX, 2.0f);
    // Pressing g twice leaves the grid shown or hidden as it was, so the wider step comes from the
    // recomputation alone.
    h.keys({"g", "g", "Right"});  // toggling the grid recomputes the steps
    h.run();
    EXPECT_EQ(h.state().cursorX, 6.0f);
}

// Once set, the flag is not a toggle: neither a second Enter at F10 nor an Esc takes it back.
TEST(SketchMode, F10AgainKeepsSketchMode) {
    Harness h;
    h.keys({"F10", "Enter", "F10", "Enter", "F10", "Esc"});
    h.run();
    EXPECT_TRUE(h.model.sketch);
}

TEST(SketchMode, ExportIsIgnored) {
    Harness h;
    // Setting the flag directly skips the warning screen, and with it whatever else F10 and Enter
    // change, so this covers the flag's own effect.
    h.model.sketch = true;
    h.keys({"B", "x"});
    h.run();
    EXPECT_FALSE(onAnyRow(h, ".M filename ="));
    EXPECT_FALSE(h.platform.display.isTextMode());
}

TEST(SketchMode, WireFarFromEveryContactStartsAtTheNearestOne) {
    Harness h;
    place(h, 1, KindCorner, 40, 0);
    // Has to follow the slot's filling: contacts derived earlier would lack the corner, and w
    // would have nothing to start from.
    present(h.platform, deriveContacts(h.model));
    h.model.sketch = true;
    h.at(-60, 30).key("w");
    h.run();
    EXPECT_TRUE(h.state().wireInProgress);
    EXPECT_EQ(h.countKind(KindInput), 0) << "no input is created";
    // The wire is anchored on the corner's contact, 100 units across and 30 down from the cursor,
    // not at the cursor itself.
    EXPECT_EQ(h.state().anchorX, 40.0f);
    EXPECT_EQ(h.state().anchorY, 0.0f);
}

// The first click makes a corner and starts a wire there, the second makes another corner and ends
// it, which leaves two corners, one link and no wire running.
TEST(SketchMode, TwoRightClicksDrawAFreeLine) {
    Harness h("-cg", true);
    h.model.sketch = true;
    h.at(3, 5).click(MouseButton::Right).at(27, 5).click(MouseButton::Right);
    h.run();
    EXPECT_EQ(h.countKind(KindCorner), 2);
    ASSERT_EQ(h.countLinks(), 1);
    const Link& l = h.link(1);
    EXPECT_EQ(h.item(l.linkfrom).itemx, 3) << "free corners are not snapped";
    EXPECT_EQ(h.item(l.linkto).itemx, 27);
    EXPECT_FALSE(h.state().wireInProgress);
}

TEST(SketchMode, SavedSketchLoadsBackAsASketchAndClearingLeavesIt) {
    Harness h;
    scratchDir("sketch");
    place(h, 1, KindCircle, 0, 0, 10, 10);
    h.item(1).itemd = 0;
    h.model.sketch = true;
    // Gives S a name to offer, so that Enter alone is enough to write fig.zem.
    h.model.loadname = "fig.zem";
    h.keys({"S", "Enter"});
    h.run();
    const std::string saved = readFile("fig.zem");
    // Cuts out the first two lines. The heading is 32 characters and its line end takes two more,
    // so the search from 34 finds the end of the second line. Were there none, the sum would wrap
    // round to 1 and the comparison would fail.
    EXPECT_EQ(saved.substr(0, saved.find("\r\n", 34) + 2), "ZEBEDIT Model File. File version\r\n-1.0\r\n");

    // Clearing resets the flag and empties the model, so the flag and the circle seen after the
    // load can come only from the file.
    h.keys({"K", "y"});
    h.run();
    EXPECT_FALSE(h.model.sketch);
    EXPECT_TRUE(h.shown("CHANGING BACK TO BLOCK DIAGRAM MODE"));
    EXPECT_EQ(h.countKind(KindCircle), 0);

    h.key("L").type("fig.zem").keys({"Enter", "Enter"});  // the second after the sketch notice
    h.run();
    EXPECT_TRUE(h.model.sketch);
    EXPECT_EQ(h.countKind(KindCircle), 1);
}

// What the other commands do differently in sketch mode.
struct Difference {
    // Serves both as the test's name and as the key by which observe picks what to read, so the
    // two must be spelled alike.
    const char* name;
    bool mouse;
    float atX, atY;
    std::vector<std::string> keys;
    int mouseX;  // counts moved before the keys
    // Checked in both modes: a number read from the editor afterwards.
    float blockDiagram, sketch;
};

// A name without a branch yields -1, which no case expects, so a case added to the table but not
// here fails.
float observe(Harness& h, const Difference& d) {
    const std::string name = d.name;
    if (name == "BlockOverOverlap") return static_cast<float>(h.countKind(KindBlock));
    if (name == "MouseDivisor") return h.state().cursorX;
    if (name == "CircleKey") return static_cast<float>(h.countKind(KindCircle));
    return -1;
}

class Differences : public ::testing::TestWithParam<Difference> {};

TEST_P(Differences, BetweenTheModes) {
    const Difference& d = GetParam();
    for (bool sketch : {false, true}) {
        Harness h("-cg", d.mouse);
        // A block at (0, 0) (pins (8, 0) and (-8, 0)) and a corner at (0, 40).
        place(h, 1, KindCorner, 0, 40);
        place(h, 2, KindBlock, 0, 0, 8, 5);
        present(h.platform, deriveContacts(h.model));
        h.model.sketch = sketch;
        h.at(d.atX, d.atY);
        // The mouse counts are queued after the cursor is placed and before the keys; 0 queues no
        // move.
        if (d.mouseX) h.mouseMove(d.mouseX, 0);
        for (const std::string& k : d.keys) h.key(k);
        h.run();
        EXPECT_EQ(observe(h, d), sketch ? d.sketch : d.blockDiagram)
            << (sketch ? "sketch mode" : "block-diagram mode");
    }
}

// The block counts include the scene's own block, so 1 means the new one was refused. The 32 mouse
// counts start from x = 0 and carry the cursor 8 units in block-diagram mode, a quarter unit each,
// but 2 in sketch mode, a sixteenth each.
INSTANTIATE_TEST_SUITE_P(
    SketchMode, Differences,
    ::testing::Values(
        // A block whose pins would sit on the existing block's pins.
        Difference{"BlockOverOverlap", false, -8, 0, {"b"}, 0, 1, 2},
        Difference{"MouseDivisor", true, 0, 20, {}, 32, 8, 2},
        Difference{"CircleKey", false, 60, 60, {"@", "5", "Enter"}, 0, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SketchMode, CornersWhileRoutingAreNotSnapped) {
    for (bool sketch : {false, true}) {
        Harness h;
        place(h, 1, KindCorner, 0, 40);
        present(h.platform, deriveContacts(h.model));
        h.model.sketch = sketch;
        h.at(0, 40).key("w").at(13, 45).key("c");
        h.run();
        ASSERT_EQ(h.item(2).itemt, KindCorner) << sketch;
        // The snapped corner lands on (16, 48), although (12, 44) is the nearest point in whole
        // steps of 4: routing snaps more coarsely than that. In sketch mode (13, 45) is kept.
        EXPECT_EQ(h.item(2).itemx, sketch ? 13 : 16);
        EXPECT_EQ(h.item(2).itemy, sketch ? 45 : 48);
    }
}

// The wire rules that sketch mode drops, each run in both modes. Scene:
// corner 1 at (0, 40); block 2 at (0, 0) with its output pin at (8, 0) and
// its input pin at (-8, 0), already fed by input 3 at (-40, 0).
struct WireRule {
    const char* name;
    std::vector<std::tuple<float, float, const char*>> steps;  // cursor, key
    // Read once after all the steps have run, and compared with the expected value of the mode in
    // force.
    int (*observe)(Harness&);
    int blockDiagram, sketch;
    const char* refusal;  // block-diagram mode's message, "" for none
};

// Counts the scene's own link too, so 1 means that no wire was added. The corner count likewise
// starts at 1.
int links(Harness& h) { return h.countLinks(); }
int wireRunning(Harness& h) { return h.state().wireInProgress ? 1 : 0; }
int corners(Harness& h) { return h.countKind(KindCorner); }

class WireRules : public ::testing::TestWithParam<WireRule> {};

TEST_P(WireRules, HoldOnlyInBlockDiagramMode) {
    const WireRule& r = GetParam();
    for (bool sketch : {false, true}) {
        Harness h;
        place(h, 1, KindCorner, 0, 40);
        place(h, 2, KindBlock, 0, 0, 8, 5);
        place(h, 3, KindInput, -40, 0);
        // Feeds the block's input pin, which is what gives EndOnAFedInput a second wire to refuse.
        h.link(1) = wire(3, 1, 2, 2);
        present(h.platform, deriveContacts(h.model));
        h.model.sketch = sketch;
        for (const auto& [x, y, key] : r.steps) h.at(x, y).key(key);
        h.run();
        const char* mode = sketch ? "sketch mode" : "block-diagram mode";
        EXPECT_EQ(r.observe(h), sketch ? r.sketch : r.blockDiagram) << mode;
        // The message must appear in block-diagram mode and stay away in sketch mode; with an
        // empty refusal only the observed number is checked.
        if (*r.refusal) {
            EXPECT_EQ(h.shown(r.refusal), !sketch) << mode;
        }
    }
}

// The near misses are small: (0, 47) is 7 units from the corner at (0, 40), and (10, 1) is about
// 2.2 from the output pin at (8, 0).
INSTANTIATE_TEST_SUITE_P(
    SketchMode, WireRules,
    ::testing::Values(
        WireRule{"EndFarFromEveryContact", {{0, 40, "w"}, {60, -40, "w"}}, links, 1, 2, ""},
        WireRule{"EndOnAnOutputPin", {{0, 40, "w"}, {8, 0, "w"}}, links, 1, 2,
                 "This is not a sink"},
        WireRule{"EndOnAFedInput", {{0, 40, "w"}, {-8, 0, "w"}}, links, 1, 2,
                 "Only one input allowed"},
        WireRule{"StartOnAnInputPin", {{-8, 0, "w"}}, wireRunning, 0, 1, "This is not a source"},
        WireRule{"StartNearButNotOnAContact", {{0, 47, "w"}}, wireRunning, 0, 1,
                 "Missed contact."},
        WireRule{"CornerNextToAContact", {{0, 40, "w"}, {10, 1, "c"}}, corners, 1, 2,
                 "Too close to existing contact."}),
    [](const auto& info) { return std::string(info.param.name); });

// Ending a wire draws its arrowhead at once only in block-diagram mode (the
// block-diagram run shows that the probe sits on the barbs).
TEST(SketchMode, NoArrowheadUntilTheRedraw) {
    for (bool sketch : {false, true}) {
        Harness h;
        place(h, 1, KindCorner, 0, 40);
        place(h, 2, KindCorner, 40, 40);
        present(h.platform, deriveContacts(h.model));
        h.model.sketch = sketch;
        // The last move takes the cursor off the wire's tip before the pixels there are read.
        h.at(0, 40).key("w").at(40, 40).key("w").at(100, -60);
        h.run();
        ASSERT_EQ(h.countLinks(), 1);
        // The barbs end 1.72 back from the tip and 1 to either side.
        auto barbInk = [&] {
            int ink = 0;
            // The tip is at (40, 40), so one barb ends near (38.3, 41), inside the probed area.
            // The area starts at y = 40.4 to keep clear of the wire itself, which runs along y =
            // 40. The fine steps may read one pixel several times, so only zero or more than zero
            // means anything.
            for (double x = 38.0; x <= 39.6; x += 0.1)
                for (double y = 40.4; y <= 41.2; y += 0.1) ink += h.pixelAt(x, y) > 0;
            return ink;
        };
        EXPECT_EQ(barbInk() > 0, !sketch) << (sketch ? "sketch mode" : "block-diagram mode");
    }
}

TEST(SketchMode, DoubleRightClickAlsoMakesAFreeCorner) {
    Harness h("-cg", true);
    h.model.sketch = true;
    // Both presses fall on one spot, yet they make a single corner and leave the wire running, not
    // a second corner that ends it.
    h.at(3, 5).doubleClick(MouseButton::Right);
    h.run();
    EXPECT_EQ(h.countKind(KindSummer), 0);
    EXPECT_EQ(h.countKind(KindCorner), 1);
    EXPECT_TRUE(h.state().wireInProgress);
}

// Summers still refuse overlapping contacts and connectors the proximity rule.
TEST(SketchMode, SummersAndConnectorsKeepTheirRules) {
    for (bool sketch : {false, true}) {
        Harness h;
        // Centred on x = 4 so that the input pin falls on -4, where the east pin of a summer at -8
        // lands, 4 units from its centre.
        place(h, 1, KindBlock, 4, 0, 8, 5);  // pins (12, 0) and (-4, 0)
        place(h, 2, KindCorner, 32, 0);
        present(h.platform, deriveContacts(h.model));
        h.model.sketch = sketch;
        // A summer at (-8, 0) with its output East would put that pin on the
        // block's input; an input connector at the corner's contact.
        h.at(-8, 0).keys({"s", "Right"}).at(32, 0).key("I");
        h.run();
        const char* mode = sketch ? "sketch mode" : "block-diagram mode";
        EXPECT_EQ(h.countKind(KindSummer), 0) << mode;
        EXPECT_EQ(h.countKind(KindInput), 0) << mode;
        EXPECT_TRUE(h.shown("Cancelled. Contacts will overlap")) << mode;
        EXPECT_TRUE(h.shown("Too close to existing contact.")) << mode;
    }
}

}  // namespace
}  // namespace zeb::test
