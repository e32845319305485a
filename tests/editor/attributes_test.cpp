// Attribute mode: selection, the rows shown, the tone, and editing with the
// copy keys, driven by scripted keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/contacts.h"
#include "harness.h"
#include "present/contacts.h"
#include "tests/common/case_names.h"

namespace zeb::test {
namespace {


using zeb::testkit::PrintTo;

// Every pass of the mode reads one key, so scripts give the mode a key it
// ignores ("x") where a pass should only look at the cursor.
const std::string kModePrompt =
    "Attribute mode.                       Move cursor, refresh (r), or ESC to exit.";
const std::string kReadyTail = "              Press return to edit, else move cursor or ESC.";

// Row 1 for a block (with its ZEB number), a label, and any other element.
std::string blockRow(int i, int zeb) {
    // Both numbers are needed: i is the element's number in the model, zeb the block's own number.
    // The scene's only block is element 2 but ZEB 1.
    return "El.  " + std::to_string(i) + "   ZEB  " + std::to_string(zeb) + kReadyTail;
}
std::string labelRow(int i) { return "El.  " + std::to_string(i) + " " + std::string(9, ' ') + kReadyTail; }
// This row offers no editing, only the way out, which is how tests tell an element without
// attributes from a block or a label.
std::string otherRow(int i) {
    return "El.  " + std::to_string(i) + " " + std::string(58, ' ') + "ESC to exit.";
}

// Writes straight into the model, with no key and no drawing. Callers must fill in the texts and
// then call present with freshly derived contacts before running a script. Only a block gets a
// size here; for other kinds the caller sets one where it matters, as the scene does for its
// summer.
void place(Harness& h, int i, Kind t, int x, int y) {
    Element& e = h.item(i);
    e.itemt = t;
    e.itemx = static_cast<int16_t>(x);
    e.itemy = static_cast<int16_t>(y);
    if (t == KindBlock) {
        e.itemw = 8;
        e.itemh = 5;
    }
    e.itemd = East;
}

// Element 1: summer at (-40, 0); 2: block "G" = 1/(s+1) at (0, 0);
// 3: label "lab" at (40, 0).
void scene(Harness& h) {
    // The block's four attributes all differ, so an edit test can tell which one a copy key took
    // its text from.
    place(h, 1, KindSummer, -40, 0);
    h.item(1).itemw = h.item(1).itemh = 4;
    place(h, 2, KindBlock, 0, 0);
    Element& b = h.item(2);
    b.itemtxt = "G";
    b.itemset = "G_1";
    b.itemnum = "1";
    b.itemden = "s+1";
    place(h, 3, KindLabel, 40, 0);
    h.item(3).itemtxt = "lab";
    h.item(3).itemset = "lab";
    // Comes last because the contacts are derived from the finished elements.
    present(h.platform, deriveContacts(h.model));
}

TEST(AttributeMode, NoElements) {
    Harness h;
    h.keys({"a", "Esc"});
    h.run();
    EXPECT_TRUE(h.shown("No elements exist"));
}

TEST(AttributeMode, PromptWaitsUntilTheCursorLeavesAnElementItStartedOn) {
    {
        Harness h;
        scene(h);
        h.at(0, 0).keys({"a", "x", "Esc"});
        h.run();
        EXPECT_FALSE(h.shown("Attribute mode.")) << "started on the block";
        EXPECT_TRUE(h.shown(blockRow(2, 1)));
    }
    {
        Harness h;
        scene(h);
        // The x after Up gives the mode one more pass, in which it finds the cursor off the block
        // and puts up the prompt.
        h.at(0, 0).keys({"a", "x", "Up", "x", "Esc"});
        h.run();
        EXPECT_TRUE(h.shown(kModePrompt)) << "after leaving it";
    }
    {
        Harness h;
        scene(h);
        h.at(0, 40).keys({"a", "x", "Esc"});
        h.run();
        EXPECT_TRUE(h.shown(kModePrompt)) << "started away from everything";
    }
}

TEST(AttributeMode, EqualDistancesChooseTheLowerNumber) {
    Harness h;
    // Element 1 to the right, element 2 to the left, both 4 from the cursor.
    place(h, 1, KindLabel, 4, 0);
    // The lower number stands on the right, so a choice by smallest x would pick element 2 and
    // fail the test.
    place(h, 2, KindLabel, -4, 0);
    h.item(1).itemtxt = "one";
    h.item(2).itemtxt = "two";
    present(h.platform, deriveContacts(h.model));
    h.at(0, 0).keys({"a", "x", "Esc"});
    h.run();
    EXPECT_TRUE(h.shown(labelRow(1)));
    EXPECT_FALSE(h.shown("El.  2"));
}

struct ArrivalCase {
    const char* name;
    // Has to equal the x of an element in the scene (-40, 0 or 40), since the keys only move the
    // cursor straight down.
    float startX;
    std::vector<std::string> keys;
    std::string row1;  // what row 1 shows on arrival
    int tones;         // 4000 Hz tones
};

class Arrivals : public ::testing::TestWithParam<ArrivalCase> {};

TEST_P(Arrivals, ShowTheElement) {
    const ArrivalCase& c = GetParam();
    Harness h;
    scene(h);
    // Starting at y = 12, above the row of elements, makes the element appear through cursor
    // movement and not because the mode began on it.
    h.at(c.startX, 12).key("a");
    for (const std::string& k : c.keys) h.key(k);
    h.key("Esc");
    h.run();
    EXPECT_TRUE(h.shown(c.row1)) << c.row1;
    // An exact count: a tone repeated on a later pass fails as surely as a missing one, and the
    // summer must give none.
    EXPECT_EQ(h.toneCount(4000), c.tones);
}

// The case name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    AttributeMode, Arrivals,
    ::testing::Values(
        ArrivalCase{"BlockGivesTone", 0, {"Down", "Down"}, blockRow(2, 1), 1},
        ArrivalCase{"LabelShowsNineBlanks", 40, {"Down", "Down"}, labelRow(3), 1},
        ArrivalCase{"SummerShowsOnlyItsNumber", -40, {"Down", "Down"}, otherRow(1), 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AttributeMode, ShowsTheRowsOfABlock) {
    Harness h;
    scene(h);
    // The script ends without Esc, so the rows are read while the mode is still on.
    h.at(0, 0).keys({"a", "x"});
    h.run();
    EXPECT_EQ(h.row(2), "Txt = G");
    EXPECT_EQ(h.row(3), "Set = G_1");
    EXPECT_EQ(h.row(4), "Num = 1");
    EXPECT_EQ(h.row(5), "Den = s+1");
}

TEST(AttributeMode, MovingOffBlanksTheRowsAndShowsThePrompt) {
    Harness h;
    scene(h);
    h.at(0, 0).keys({"a", "x", "Up", "x"});
    h.run();
    EXPECT_EQ(h.row(1), kModePrompt);
    EXPECT_EQ(h.row(2), "");
    EXPECT_EQ(h.row(5), "");
}

// Editing the block (element 2): each case types its keys after RETURN.
struct EditCase {
    const char* name;
    bool typesetting;
    // Must finish every line the edit offers, with Enter or Esc: four with typesetting, three
    // without. If one were left open, the Esc added by the test would restore that line instead of
    // leaving the mode.
    std::vector<std::string> keys;
    const char* txt;
    const char* set;
    const char* num;
    const char* den;
};

class Edits : public ::testing::TestWithParam<EditCase> {};

TEST_P(Edits, GiveTheAttributes) {
    const EditCase& c = GetParam();
    // With -TT the Set line drops out, so the neighbour of Txt becomes Num; this is why Page Up in
    // Txt gives "1" there and "G_1" otherwise.
    Harness h(c.typesetting ? "-cg" : "-cg -TT");
    scene(h);
    h.at(0, 0).keys({"a", "x", "Enter"});
    for (const std::string& k : c.keys) h.key(k);
    h.key("Esc");  // leaves the mode once the lines are done
    h.run();
    const Element& b = h.item(2);
    EXPECT_EQ(b.itemtxt, c.txt);
    EXPECT_EQ(b.itemset, c.set);
    EXPECT_EQ(b.itemnum, c.num);
    EXPECT_EQ(b.itemden, c.den);
    EXPECT_TRUE(h.shown(
        "          Edit then RETURN.    Page Up/Dn copies up/down.    Esc restores line."));
}

// Typing goes on at the end of the old text: 2 typed in Num turns "1" into "12". Copies downwards
// take the text as just edited, so after x in Txt, Page Down in Set gives "Gx" and not "G". In
// Den, three Backspaces remove "s+1" and q replaces it, then Page Up brings "s+1" back.
INSTANTIATE_TEST_SUITE_P(
    AttributeMode, Edits,
    ::testing::Values(
        EditCase{"EnterKeepsEverything", true, {"Enter", "Enter", "Enter", "Enter"}, "G", "G_1",
                 "1", "s+1"},
        EditCase{"TypingAppends", true, {"x", "Enter", "Enter", "2", "Enter", "Enter"}, "Gx",
                 "G_1", "12", "s+1"},
        EditCase{"EscKeepsTheLineAndGoesOn", true,
                 {"a", "b", "c", "Esc", "Enter", "2", "Enter", "Enter"}, "G", "G_1", "12", "s+1"},
        EditCase{"TxtPageUpCopiesSet", true, {"PgUp", "Enter", "Enter", "Enter", "Enter"},
                 "G_1", "G_1", "1", "s+1"},
        EditCase{"TxtPageUpCopiesNumWithoutTypesetting", false,
                 {"PgUp", "Enter", "Enter", "Enter"}, "1", "G_1", "1", "s+1"},
        EditCase{"TxtPageDownRestoresTheOldTxt", true,
                 {"x", "y", "PgDn", "Enter", "Enter", "Enter", "Enter"}, "G", "G_1", "1", "s+1"},
        EditCase{"SetPageDownCopiesTheNewTxt", true,
                 {"x", "Enter", "PgDn", "Enter", "Enter", "Enter"}, "Gx", "Gx", "1", "s+1"},
        EditCase{"NumPageUpCopiesDen", true, {"Enter", "Enter", "PgUp", "Enter", "Enter"}, "G",
                 "G_1", "s+1", "s+1"},
        EditCase{"DenPageUpRestoresTheDenFromBeforeTheNumEdit", true,
                 {"Enter", "Enter", "Enter", "Backspace", "Backspace", "Backspace", "q", "PgUp",
                  "Enter"},
                 "G", "G_1", "1", "s+1"},
        EditCase{"DenPageDownCopiesTheNewNum", true,
                 {"Enter", "Enter", "5", "Enter", "PgDn", "Enter"}, "G", "G_1", "15", "15"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AttributeMode, WithoutTypesettingTheSetRowIsNeitherShownNorEdited) {
    Harness h("-cg -TT");
    scene(h);
    // The first Enter opens the edit and the second keeps Txt, so z lands in whichever line comes
    // next.
    h.at(0, 0).keys({"a", "x", "Enter", "Enter", "z", "Enter", "Enter", "x"});
    h.run();
    EXPECT_EQ(h.item(2).itemset, "G_1");
    EXPECT_EQ(h.item(2).itemnum, "1z") << "the second line edited is Num";
    // Num moves up to row 3, where the Set row stands when typesetting is on.
    EXPECT_EQ(h.row(3), "Num = 1z");
}

TEST(AttributeMode, ALabelEditsTxtAndSetOnly) {
    Harness h;
    scene(h);
    // Typing 2 makes Txt "lab2", and Page Down copies that into Set. The edit ends with the second
    // line, so the final Esc leaves the mode.
    h.at(40, 0).keys({"a", "x", "Enter", "2", "Enter", "PgDn", "Enter", "Esc"});
    h.run();
    EXPECT_EQ(h.item(3).itemtxt, "lab2");
    EXPECT_EQ(h.item(3).itemset, "lab2");
    EXPECT_EQ(h.item(3).itemnum, "");
}

TEST(AttributeMode, EnterAwayFromTheReadyElementEditsNothing) {
    Harness h;
    scene(h);
    // The label was shown last; RETURN near the summer does not edit it.
    h.at(40, 0).keys({"a", "x", "4", "Enter", "x", "Enter", "Esc"});
    h.run();
    // Had RETURN opened the label's Txt line, the x and Enter that follow would have left "labx"
    // here.
    EXPECT_EQ(h.item(3).itemtxt, "lab");
    EXPECT_FALSE(h.shown("Edit then RETURN."));
}

TEST(AttributeMode, MInsideTheModeMovesTheNearestElement) {
    Harness h;
    scene(h);
    // After m the arrow keys carry the block and Enter sets it down; two presses of Up take it
    // from y = 0 to 8. The x then lets the mode look at the cursor again.
    h.at(0, 0).keys({"a", "x", "m", "Up", "Up", "Enter", "x", "Esc"});
    h.run();
    EXPECT_EQ(h.item(2).itemy, 8);
    EXPECT_TRUE(h.shown(blockRow(2, 1))) << "shown again at its new place";
}

TEST(AttributeMode, TheNewTxtIsDrawnRightAfterItsLine) {
    // RETURN keeps "WWW" and draws it; Esc keeps the empty Txt: nothing drawn.
    for (const char* ending : {"Enter", "Esc"}) {
        Harness h("-cg -TT");
        // The label starts without text, so ink found later can only come from what was typed.
        place(h, 1, KindLabel, 0, 0);
        present(h.platform, deriveContacts(h.model));
        h.at(0, 0).keys({"a", "x", "Enter", "W", "W", "W", ending, "x"});
        h.run();
        // Ink just above the label's centre row, clear of the grid dots.
        int ink = 0;
        // Samples 41 points across the label, from x = -5 to 5. The step 0.25 is exact in binary,
        // so the last point is not lost to rounding.
        for (double x = -5; x <= 5; x += 0.25) ink += h.pixelAt(x, 1.2) > 0;
        // Wrapped in a string because == on two char pointers would compare addresses, not text.
        if (std::string(ending) == "Enter") {
            EXPECT_EQ(h.item(1).itemtxt, "WWW");
            EXPECT_GT(ink, 0);
        } else {
            EXPECT_EQ(h.item(1).itemtxt, "");
            EXPECT_EQ(ink, 0);
        }
    }
}

}  // namespace
}  // namespace zeb::test
