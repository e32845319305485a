// The command loop: start sequence, quit confirmation, cursor movement and
// step sizes, the space-bar snap, prompts and coordinates, the small commands.
#include <gtest/gtest.h>

#include <fstream>

#include "core/numfmt.h"
#include "tests/editor/harness.h"
#include "tests/common/case_names.h"

namespace zeb::test {
namespace {


using zeb::testkit::PrintTo;

TEST(Loop, StartShowsThePromptAndTheCoordinates) {
    Harness h;
    h.run();
    EXPECT_TRUE(h.printed("Welcome to ZEBEDIT  version 2.0"));
    const std::string top = h.platform.display.textRow(1);
    EXPECT_EQ(top.substr(0, 60), NormalPrompt);
    EXPECT_EQ(top.substr(68, 12), "     0     0");
}

struct QuitCase {
    const char* name;
    std::vector<std::string> keys;
    bool quits;
};

class QuitConfirmation : public ::testing::TestWithParam<QuitCase> {};

TEST_P(QuitConfirmation, NeedsCapitalQTwice) {
    Harness h;
    for (const std::string& k : GetParam().keys) h.key(k);
    const int status = h.run();
    if (GetParam().quits) {
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(h.printed("Bye from ZEBEDIT"));
    } else {
        EXPECT_EQ(status, -1);  // still in the loop when the keys ran out
        EXPECT_FALSE(h.printed("Bye from ZEBEDIT"));
        EXPECT_FALSE(h.platform.display.isTextMode());  // back on the drawing
    }
    EXPECT_TRUE(h.printed("Are you sure?   Q to quit to DOS."));
}

INSTANTIATE_TEST_SUITE_P(Keys, QuitConfirmation,
                         ::testing::Values(QuitCase{"QThenSmallQ", {"Q", "q"}, false},
                                           QuitCase{"QTwice", {"Q", "Q"}, true},
                                           QuitCase{"CtrlCThenQ", {"CtrlC", "Q"}, true},
                                           QuitCase{"QThenEsc", {"Q", "Esc"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Loop, KeysTypedAheadDoNotAnswerTheQuitQuestion) {
    Harness h;
    h.typeahead("QQQ");  // the first Q asks; the other two are thrown away
    h.key("x");          // answers: no quit
    EXPECT_EQ(h.run(), -1);
    EXPECT_FALSE(h.printed("Bye from ZEBEDIT"));
}

struct MoveCase {
    const char* name;
    std::string option;  // grid state comes from "g" (view); steps from the grid
    std::vector<std::string> keys;
    float x, y;
};

class Movement : public ::testing::TestWithParam<MoveCase> {};

TEST_P(Movement, MovesByTheSteps) {
    Harness h;
    for (const std::string& k : GetParam().keys) h.key(k);
    h.run();
    EXPECT_FLOAT_EQ(h.state().cursorX, GetParam().x);
    EXPECT_FLOAT_EQ(h.state().cursorY, GetParam().y);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Movement,
    ::testing::Values(MoveCase{"Arrows", "", {"Right", "Right", "Up"}, 8, 4},
                      MoveCase{"Diagonals", "", {"Home", "PgDn", "End"}, -4, -4},
                      MoveCase{"Digits", "", {"6", "8", "3"}, 128, 0},
                      MoveCase{"FiveReturnsHome", "", {"6", "9", "5"}, 0, 0},
                      MoveCase{"OtherKeysDoNotMove", "", {"Right", "k", "Tab"}, 4, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Loop, TheCursorStaysWhereModelCoordinatesCanHoldIt) {
    Harness h("-cg", true);
    h.at(31990, -31990).keys({"6", "2"}).type("I");
    h.at(-31990, 31990).mouseMove(-400, -400).type("I");
    h.run();
    // Both inputs lie at the edge of the range, not wrapped round to the far side.
    EXPECT_EQ(h.item(1).itemx, 32000);
    EXPECT_EQ(h.item(1).itemy, -32000);
    EXPECT_EQ(h.item(2).itemx, -32000);
    EXPECT_EQ(h.item(2).itemy, 32000);
}

TEST(Loop, MovingPastTheViewRecentresIt) {
    Harness h;
    h.keys({"6", "6", "6"});  // x = 192, past the right edge at 144
    h.key("Right");           // the next pass sees the cursor outside
    h.run();
    EXPECT_EQ(h.editor.view.cx, 192);  // where the cursor was when the pass began
    EXPECT_EQ(h.editor.view.left, 192 - 144);
    EXPECT_FLOAT_EQ(h.state().cursorX, 196);
}

TEST(Loop, FiveCentresTheViewOnTheOrigin) {
    Harness h;
    h.keys({"6", "6", "6", "Right", "5", "Up"});
    h.run();
    EXPECT_EQ(h.editor.view.cx, 0);
    EXPECT_FLOAT_EQ(h.state().cursorY, 4);
}

struct SnapCase {
    const char* name;
    float x, y, wantX, wantY;
};

class SpaceBar : public ::testing::TestWithParam<SnapCase> {};

TEST_P(SpaceBar, SnapsToTheNearestHalfGridPoint) {
    Harness h;
    h.at(GetParam().x, GetParam().y).type(" ");
    h.run();
    EXPECT_FLOAT_EQ(h.state().cursorX, GetParam().wantX);
    EXPECT_FLOAT_EQ(h.state().cursorY, GetParam().wantY);
    EXPECT_EQ(h.platform.display.textRow(1).substr(68, 12),
              pictureForm("######", GetParam().wantX) + pictureForm("######", GetParam().wantY));
}

INSTANTIATE_TEST_SUITE_P(Grid8, SpaceBar,
                         ::testing::Values(SnapCase{"DownRight", 5, -5, 4, -4}, SnapCase{"NearerBelow", 6, 2, 4, 0},
                                           SnapCase{"UpRight", 6.5f, 2.1f, 8, 4},
                                           SnapCase{"NegativeCoordinates", -6, -2, -8, -4}),
                         zeb::testkit::CaseName());

TEST(Loop, WirePromptWhileAWireIsInProgress) {
    Harness h;
    h.type("i").key("Right");
    h.run();
    EXPECT_TRUE(h.state().wireInProgress);
    // The coordinates at column 69 cover the prompt's last character.
    EXPECT_EQ(h.messageLine(), std::string(WirePrompt).substr(0, 68));
    h.key("Esc").key("Right");
    h.run();
    EXPECT_EQ(h.platform.display.textRow(1).substr(0, 60), NormalPrompt);
}

// The prompt line follows the wire state at once, without waiting for the
// cursor to move: after a double click starts a wire, after a wire ends.
TEST(Loop, ThePromptFollowsTheWireStateAtOnce) {
    const std::string wirePrompt = std::string(WirePrompt).substr(0, 68);
    Harness h("-cg", true);
    h.at(0, 0).type("I").doubleClick(MouseButton::Left);  // w: a wire from the input
    h.run();
    ASSERT_TRUE(h.state().wireInProgress);
    EXPECT_EQ(h.messageLine(), wirePrompt);
    for (int i = 0; i < 8; ++i) h.key("Right");
    h.type("o");  // an output ends the wire
    h.run();
    ASSERT_FALSE(h.state().wireInProgress);
    EXPECT_EQ(h.messageLine(), NormalPrompt);
}

// A command's message stays until the next key; a key that says nothing
// then brings the prompt back.
TEST(Loop, AMessageStaysUntilTheNextKey) {
    Harness h;
    h.at(0, 0).type("I").key("CtrlZ");
    h.run();
    EXPECT_EQ(h.messageLine(), "Undone: input");
    h.type("g");
    h.run();
    EXPECT_EQ(h.messageLine(), NormalPrompt);
}

struct SizeCase {
    const char* name;
    const char* typed;
    int want;
};

class DefaultSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(DefaultSize, IsClampedToOneToFifty) {
    Harness h;
    h.type("x").type(GetParam().typed).key("Enter").type("y").type(GetParam().typed).key("Enter");
    h.type("T");  // the key that ends the wait runs as a command
    h.run();
    EXPECT_EQ(h.model.defaultHalfWidth, GetParam().want);
    EXPECT_EQ(h.model.defaultHalfHeight, GetParam().want);
    EXPECT_FALSE(h.model.typesetting);
    EXPECT_TRUE(h.printed("Block width was  8 "));
    EXPECT_TRUE(h.printed("Block height was  5 "));
}

INSTANTIATE_TEST_SUITE_P(Values, DefaultSize,
                         ::testing::Values(SizeCase{"InRange", "12", 12}, SizeCase{"ZeroIsOne", "0", 1},
                                           SizeCase{"NegativeIsOne", "-3", 1}, SizeCase{"AboveFiftyIsFifty", "100", 50},
                                           SizeCase{"AFractionIsRounded", "2.6", 3}),
                         zeb::testkit::CaseName());

// RETURN alone (someone only looking at the size) and text that is no number
// leave both sizes as they were.
struct KeptCase {
    const char* name;
    const char* typed;
};

class DefaultSizeKept : public ::testing::TestWithParam<KeptCase> {};

TEST_P(DefaultSizeKept, ForAnAnswerThatIsNoNumber) {
    Harness h;
    h.type("x").type(GetParam().typed).key("Enter").key("Right");
    h.type("y").type(GetParam().typed).key("Enter").key("Right");
    h.run();
    EXPECT_EQ(h.model.defaultHalfWidth, 8);
    EXPECT_EQ(h.model.defaultHalfHeight, 5);
}

INSTANTIATE_TEST_SUITE_P(Answers, DefaultSizeKept,
                         ::testing::Values(KeptCase{"AWord", "wide"}, KeptCase{"ReturnAlone", ""},
                                           KeptCase{"Blanks", "   "}),
                         zeb::testkit::CaseName());

TEST(Loop, ToggleCommandsPrintTheirState) {
    Harness h;
    h.type("T");
    h.run();
    EXPECT_FALSE(h.model.typesetting);
    EXPECT_EQ(h.messageLine(), "Typesetting OFF");
    h.type("T");
    h.run();
    EXPECT_EQ(h.messageLine(), "Typesetting ON");
    h.type("A");
    h.run();
    EXPECT_FALSE(h.state().autocorner);
    EXPECT_EQ(h.messageLine(), "Autocorner OFF");
    h.type("A");
    h.run();
    EXPECT_EQ(h.messageLine(), "Autocorner ON");
    h.type("O");
    h.run();
    EXPECT_EQ(h.model.textDisplay, -1);
}

TEST(Loop, CornerKeysOutsideAWireOnlyBeep) {
    Harness h;
    h.type("c*").key("Enter");
    h.run();
    EXPECT_EQ(h.toneCount(2000), 3);
    EXPECT_EQ(h.countKind(KindCorner), 0);
}

TEST(Loop, KeysArrivingWhileTheMouseMovesAreDropped) {
    Harness h("-cg", true);
    h.mouseMove(16, -8);
    h.run();
    EXPECT_FLOAT_EQ(h.state().cursorX, 4);
    EXPECT_FLOAT_EQ(h.state().cursorY, 2);
    EXPECT_FLOAT_EQ(h.state().lastDx, 4);
    EXPECT_FLOAT_EQ(h.state().lastDy, 2);
    // Remainders carry over: 3 + 3 counts make one unit.
    h.mouseMove(3, 0).mouseMove(3, 0);
    h.run();
    EXPECT_FLOAT_EQ(h.state().cursorX, 5);
}

struct ClickCase {
    const char* name;
    MouseButton button;
    bool twice;
    int kind;  // what the click placed
};

class MouseButtons : public ::testing::TestWithParam<ClickCase> {};

TEST_P(MouseButtons, BecomeCommandKeys) {
    Harness h("-cg", true);
    h.at(40, 0);
    if (GetParam().twice)
        h.doubleClick(GetParam().button);
    else
        h.click(GetParam().button);
    h.key("Right");  // the summer takes its output direction from this move
    h.run();
    EXPECT_EQ(h.countKind(GetParam().kind), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, MouseButtons,
    ::testing::Values(ClickCase{"RightIsBlock", MouseButton::Right, false, KindBlock},
                      ClickCase{"DoubleRightIsSummer", MouseButton::Right, true, KindSummer},
                      ClickCase{"DoubleLeftIsWireFromANewInput", MouseButton::Left, true, KindInput}),
    [](const auto& info) { return std::string(info.param.name); });

// Both presses of a double click already counted when the editor first
// looks (it was busy): still a double click.
class DoubleClickCountedAtOnce : public ::testing::TestWithParam<ClickCase> {};

TEST_P(DoubleClickCountedAtOnce, IsADoubleClick) {
    Harness h("-cg", true);
    h.at(40, 0);
    h.platform.mouse.presses[static_cast<int>(GetParam().button)] = 2;
    h.key("Tab");    // a key without a command: the click replaces it
    h.key("Right");  // the summer takes its output direction from this move
    h.run();
    EXPECT_EQ(h.countKind(GetParam().kind), 1);
    EXPECT_EQ(h.countKind(KindBlock), GetParam().kind == KindBlock ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, DoubleClickCountedAtOnce,
    ::testing::Values(ClickCase{"RightIsSummer", MouseButton::Right, true, KindSummer},
                      ClickCase{"LeftIsWireFromANewInput", MouseButton::Left, true, KindInput}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Loop, SingleLeftClickIsACornerWhileRouting) {
    Harness h("-cg", true);
    h.type("i").type("66").click(MouseButton::Left);
    h.run();
    EXPECT_EQ(h.countKind(KindCorner), 1);
    EXPECT_EQ(h.item(2).itemx, 128);
}

TEST(Loop, KillAsksAndOnlyLowerCaseYClears) {
    Harness h;
    h.type("I");
    h.type("K").type("Y");
    h.run();
    EXPECT_EQ(h.countKind(KindInput), 1);
    EXPECT_TRUE(h.printed("Are you sure you want to kill the model in memory? (y/n)"));
    h.model.loadname = "kept.zem";
    h.type("K").type("y");
    h.run();
    EXPECT_EQ(h.countKind(KindInput), 0);
    EXPECT_EQ(h.model.loadname, "");
}

TEST(Loop, KillingASketchReturnsToBlockDiagramMode) {
    Harness h;
    h.run();
    h.model.sketch = true;
    h.type("K").type("y");
    h.run();
    EXPECT_FALSE(h.model.sketch);
    EXPECT_TRUE(h.shown("CHANGING BACK TO BLOCK DIAGRAM MODE"));
}

}  // namespace
}  // namespace zeb::test

namespace zeb::test {
namespace {

// Each test has a scratch folder of its own, and names its files by their
// full path: what "!" runs and what "f" lists must not depend on the folder a
// test process happens to be in.
class LoopFiles : public ::testing::Test {
protected:
    void SetUp() override { dir = scratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name()); }
    std::string dir;
};

TEST_F(LoopFiles, RunProgramLeavesTheKeyThatEndsTheWaitForTheLoop) {
    const std::string out = dir + "/bang.txt";
    Harness h;
    h.type("!").type("echo ran > '" + out + "'").key("Enter").type("T");
    h.run();
    EXPECT_EQ(readFile(out), "ran\n");
    EXPECT_TRUE(h.printed("Enter program to execute =>"));
    EXPECT_TRUE(h.printed("Press any key"));
    EXPECT_FALSE(h.model.typesetting);  // "T" ended the wait and then ran
    EXPECT_FALSE(h.platform.display.isTextMode());
}

TEST_F(LoopFiles, FileListingShowsTheMatchingNames) {
    { std::ofstream(dir + "/alpha.zem") << "x"; }
    { std::ofstream(dir + "/beta.txt") << "x"; }
    Harness h;
    h.type("f").type(dir + "/*.zem").key("Enter").key("Enter");
    h.run();
    EXPECT_TRUE(h.printed("DIR ?  >" + dir + "/*.zem"));  // the prompt and the answer
    EXPECT_TRUE(h.printed("alpha.zem"));
    EXPECT_FALSE(h.printed("beta.txt"));
    EXPECT_TRUE(h.printed("RETURN to continue"));
    EXPECT_FALSE(h.platform.display.isTextMode());
}

TEST_F(LoopFiles, SaveIntoAMissingFolderIsTrappedAndNothingIsLost) {
    Harness h;
    h.type("I").type("S").type("no/such/m").key("Enter").type("r");
    EXPECT_EQ(h.run(), -1);
    EXPECT_TRUE(h.printed("Path not found"));
    EXPECT_EQ(h.countKind(KindInput), 1);
}

TEST(LoopMouse, StartUpReportsTheMouse) {
    Harness h("-cg", true);
    h.run();
    EXPECT_TRUE(h.printed(" 3 button mouse detected"));
    EXPECT_TRUE(h.state().mousePresent);
}

}  // namespace
}  // namespace zeb::test
