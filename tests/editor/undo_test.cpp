// Undo and redo (Ctrl-Z, Ctrl-Y, Ctrl-Shift-Z): every command family that
// changes the tables is undone to the same saved bytes and redone to the
// bytes it made; view commands and saves make no step; the memory budget
// drops the oldest steps; a wire in progress is cancelled first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/script.h"
#include "tests/editor/session.h"
#include "tests/common/case_names.h"

namespace zeb::test {
namespace {


using zeb::testkit::PrintTo;

TEST(Undo, DeletingTheLoopsBlockIsUndoneAndRedoneToTheSavedBytes) {
    Session s("undo-loop");
    drawLoop(s.h);
    const std::string loop = s.save();
    EXPECT_EQ(loop, readFile(std::string(ZEB_SOURCE_DIR) + "/examples/loop.zem"));
    const int block = firstOfKind(s.h, KindBlock);
    s.h.at(s.h.item(block).itemx, s.h.item(block).itemy).type("D");
    const std::string deleted = s.save();
    ASSERT_NE(deleted, loop);
    s.h.key("CtrlZ");
    s.h.run();
    EXPECT_TRUE(s.h.shown("Undone: delete"));
    EXPECT_EQ(s.save(), loop);
    s.h.key("CtrlY");
    s.h.run();
    EXPECT_TRUE(s.h.shown("Redone: delete"));
    EXPECT_EQ(s.save(), deleted);
}

// A whole session: the loop drawn key by key, then a copy, a move, a
// deletion and an economize. Undoing everything gives the empty model's
// bytes, redoing everything the final bytes, and halfway the loop's.
TEST(Undo, AWholeSessionIsUndoneAndRedoneStepByStep) {
    Session s("undo-session");
    s.h.run();
    const std::string empty = s.save();
    drawLoop(s.h);
    const std::string loop = s.save();
    const size_t loopSteps = s.h.editor.history.undoDepth();
    // i, s, b, its texts, c, o, w, c, c, -: one step each.
    ASSERT_EQ(loopSteps, 10u);
    s.h.at(-40, 8).type("Y");
    for (int i = 0; i < 8; ++i) s.h.key("Right");
    for (int i = 0; i < 6; ++i) s.h.key("Down");
    s.h.key("Enter");
    for (int i = 0; i < 16; ++i) s.h.key("Up");
    s.h.key("Enter");
    s.h.at(8, 64).type("m").keys({"Right", "Right", "Enter"});
    s.h.at(-32, 0).type("D");
    s.h.type("E");
    const std::string last = s.save();
    ASSERT_EQ(s.h.editor.history.undoDepth(), loopSteps + 4);

    for (int i = 0; i < 4; ++i) s.h.key("CtrlZ");
    EXPECT_EQ(s.save(), loop);
    for (size_t i = 0; i < loopSteps; ++i) s.h.key("CtrlZ");
    EXPECT_EQ(s.save(), empty);
    s.h.key("CtrlZ");
    s.h.run();
    EXPECT_EQ(s.h.messageLine(), "Nothing to undo");
    for (size_t i = 0; i < loopSteps + 4; ++i) s.h.key("CtrlY");
    EXPECT_EQ(s.save(), last);
    s.h.key("CtrlY");
    s.h.run();
    EXPECT_EQ(s.h.messageLine(), "Nothing to redo");
}

TEST(Undo, EmptyHistoriesSaySo) {
    Harness h;
    h.key("CtrlZ");
    h.run();
    EXPECT_TRUE(h.shown("Nothing to undo"));
    h.key("CtrlY");
    h.run();
    EXPECT_TRUE(h.shown("Nothing to redo"));
    // A view command makes no step either.
    h.type("g").type("r").key("CtrlZ");
    h.run();
    EXPECT_EQ(h.messageLine(), "Nothing to undo");
}

// One command family: keys typed at a place of the loop (after `setup`),
// undone by `undos` presses of Ctrl-Z.
struct FamilyCase {
    const char* name;
    std::vector<std::string> setup;     // keys before the first save (at the same place)
    int kind;                           // the cursor goes to the first element of this kind (0: to x, y)
    float x, y;                         // offset from that element
    std::vector<std::string> command;   // the command's keys
    int undos;
    std::string stepName;               // shown after the last undo
};

class Families : public ::testing::TestWithParam<FamilyCase> {};

// A key by name or a single character; longer texts are typed.
void press(Harness& h, const std::string& k) {
    if (k.size() == 1 || !keyByName(k).empty())
        h.key(k);
    else
        h.type(k);
}

TEST_P(Families, UndoGivesTheBytesBeforeAndRedoTheBytesAfter) {
    const FamilyCase& c = GetParam();
    Session s(std::string("undo-family-") + c.name);
    drawLoop(s.h);
    auto place = [&] {
        s.h.run();
        float x = c.x, y = c.y;
        // After a setup that deleted it, the command goes to (x, y).
        if (const int e = c.kind ? firstOfKind(s.h, c.kind) : 0) {
            x += s.h.item(e).itemx;
            y += s.h.item(e).itemy;
        }
        s.h.at(x, y);
    };
    place();
    for (const std::string& k : c.setup) press(s.h, k);
    const std::string before = s.save();
    place();
    for (const std::string& k : c.command) press(s.h, k);
    const std::string after = s.save();
    ASSERT_NE(after, before) << "the command changed nothing";
    for (int i = 0; i < c.undos; ++i) s.h.key("CtrlZ");
    s.h.run();
    EXPECT_TRUE(s.h.shown("Undone: " + c.stepName));
    EXPECT_EQ(s.save(), before);
    for (int i = 0; i < c.undos; ++i) s.h.key("CtrlY");
    s.h.run();
    EXPECT_EQ(s.save(), after);
}

INSTANTIATE_TEST_SUITE_P(
    Undo, Families,
    ::testing::Values(
        FamilyCase{"input", {}, 0, 0, 64, {"I"}, 1, "input"},
        FamilyCase{"inputAndWire", {}, 0, 0, 64, {"i", "Right", "Right", "Right", "Right", "o"}, 2, "input"},
        FamilyCase{"block", {}, 0, 0, 64, {"b", "Right"}, 1, "block"},
        FamilyCase{"blockWithTexts", {}, 0, 0, 64, {"b", "Enter", "H\r", "H\r", "2\r", "s\r"}, 2, "block"},
        FamilyCase{"summer", {}, 0, 0, 64, {"s", "Right"}, 1, "summer"},
        FamilyCase{"label", {}, 0, 0, 64, {"l", "n", "o", "t", "e", "Enter", "Enter"}, 1, "label"},
        FamilyCase{"freeCorners", {}, 0, 0, 64, {".", "Right", "Right", "Right", "."}, 2, "corner"},
        FamilyCase{"polarity", {}, KindSummer, 0, -4, {"-"}, 1, "polarity"},
        FamilyCase{"move", {}, KindBlock, 0, 0, {"m", "Up", "Up", "Up", "Up", "Enter"}, 1, "move"},
        FamilyCase{"translate", {}, KindBlock, -16, 12,
                   {"t", "Right", "Right", "Right", "Right", "Enter", "Up", "Up", "Up", "Up", "Enter", "Esc"}, 1,
                   "translate"},
        FamilyCase{"deleteLinks", {}, KindOutput, 0, 0, {"d"}, 1, "delete links"},
        FamilyCase{"deleteElement", {}, KindSummer, 0, 0, {"D"}, 1, "delete"},
        FamilyCase{"economize", {"D"}, KindSummer, 0, 0, {"E"}, 1, "economize"},
        FamilyCase{"junctionToCorner", {"d"}, KindOutput, 0, 0, {"Left", "Left", "Left", "Left", "j"}, 1,
                   "junction to corner"},
        FamilyCase{"zoom", {"x", "3\r", "r"}, KindBlock, 0, 0, {"z"}, 1, "zoom"},
        FamilyCase{"attributes", {}, KindBlock, 0, 12,
                   {"a", "Down", "Down", "Enter", "X", "Enter", "Enter", "Enter", "Enter", "Esc"}, 1, "attributes"},
        FamilyCase{"kill", {}, 0, 0, 0, {"K", "y"}, 1, "kill model"},
        FamilyCase{"join", {}, 0, 0, 0, {"J", "s1\r"}, 1, "join"},
        FamilyCase{"load", {"K", "y"}, 0, 0, 0, {"L", ZEB_SOURCE_DIR "/examples/mimo.zem\r"}, 1, "load"},
        FamilyCase{"sketchMode", {}, 0, 0, 0, {"F10", "Enter"}, 1, "sketch mode"}),
    [](const ::testing::TestParamInfo<FamilyCase>& info) { return std::string(info.param.name); });

// B numbers the loop's input and output (itemh, kept in the file): a step of
// its own, so the bytes come back after any commands and as many undos.
TEST(Undo, TheExportsNumberingIsAStepWhenItChangesTheNumbers) {
    Session s("undo-export");
    drawLoop(s.h);
    const std::string loop = s.save();
    s.h.type("B").type("loop\r");
    s.h.run();
    const int input = firstOfKind(s.h, KindInput);
    ASSERT_EQ(s.h.item(input).itemh, 1);
    s.h.at(0, 64).type("I");
    s.h.keys({"CtrlZ", "CtrlZ"});
    s.h.run();
    EXPECT_TRUE(s.h.shown("Undone: numbering"));
    EXPECT_EQ(s.h.item(input).itemh, 0);
    EXPECT_EQ(s.save(), loop);
    // Exporting again with the numbers in place changes nothing: no step.
    s.h.key("CtrlY");
    s.h.run();
    ASSERT_EQ(s.h.item(input).itemh, 1);
    const size_t depth = s.h.editor.history.undoDepth();
    s.h.type("B").type("loop\r").key("Enter");  // RETURN: replace the first export
    s.h.run();
    EXPECT_EQ(s.h.editor.history.undoDepth(), depth);
    EXPECT_EQ(s.h.messageLine(), "loop.m written");
}

TEST(Undo, LoadIsUndoneToTheModelAndNameBeforeIt) {
    Session s("undo-load");
    drawLoop(s.h);
    const std::string loop = s.save();  // s1.zem
    s.h.type("K").type("y").type("I");
    const std::string single = s.save();  // s2.zem
    s.h.type("L").type("s1\r").type("y");
    s.h.run();
    EXPECT_EQ(s.h.model.loadname, "s1.zem");
    s.h.key("CtrlZ");
    s.h.run();
    EXPECT_TRUE(s.h.shown("Undone: load"));
    EXPECT_EQ(s.h.model.loadname, "s2.zem");
    EXPECT_EQ(s.h.countKind(KindInput), 1);
    EXPECT_EQ(s.h.countKind(KindBlock), 0);
    s.h.key("CtrlY");
    s.h.run();
    EXPECT_EQ(s.h.model.loadname, "s1.zem");
    EXPECT_EQ(s.h.countKind(KindBlock), 1);
}

TEST(Undo, AWireInProgressIsCancelledFirst) {
    Harness h;
    h.at(0, 0).type("i").keys({"Right", "Right", "Right", "Right", "c", "Right", "Right"});
    h.run();
    ASSERT_TRUE(h.state().wireInProgress);
    ASSERT_EQ(h.countKind(KindCorner), 1);
    h.key("CtrlZ");
    h.run();
    EXPECT_FALSE(h.state().wireInProgress);
    EXPECT_EQ(h.state().feedback, Feedback::Normal);
    EXPECT_TRUE(h.shown("Cancelled"));
    EXPECT_TRUE(h.shown("Undone: corner"));
    EXPECT_EQ(h.countKind(KindCorner), 0);
    EXPECT_EQ(h.countKind(KindInput), 1);
    EXPECT_EQ(h.countLinks(), 0);
}

TEST(Undo, ANewChangeClearsTheRedoSteps) {
    Harness h;
    h.at(0, 0).type("I").at(0, 32).type("I").key("CtrlZ").at(0, 64).type("o").key("CtrlY");
    h.run();
    EXPECT_TRUE(h.shown("Nothing to redo"));
    EXPECT_EQ(h.countKind(KindInput), 1);
    EXPECT_EQ(h.countKind(KindOutput), 1);
}

TEST(Undo, SavesAndViewsMakeNoStep) {
    Session s("undo-views");
    s.h.at(0, 0).type("I");
    s.save();
    s.h.type("M").type("2\r").type("g").type("e").type("n").type("?").type("C").type("R").type("r");
    s.save();
    s.h.key("CtrlZ");
    s.h.run();
    EXPECT_TRUE(s.h.shown("Undone: input"));
    EXPECT_EQ(s.h.countKind(KindInput), 0);
}

TEST(Undo, TheBudgetDropsTheOldestSteps) {
    Harness h;
    h.run();
    // Each placement is a step of a few hundred bytes; a budget of about two
    // steps keeps the newest ones only.
    h.at(0, 0).type("I");
    h.run();
    const size_t oneStep = h.editor.history.bytesUsed();
    ASSERT_GT(oneStep, 0u);
    h.editor.history.setBudget(oneStep * 2 + oneStep / 2);
    h.at(0, 32).type("I").at(0, 64).type("I").at(0, 96).type("I");
    h.run();
    EXPECT_EQ(h.editor.history.undoDepth(), 2u);
    EXPECT_LE(h.editor.history.bytesUsed(), h.editor.history.budget());
    h.keys({"CtrlZ", "CtrlZ", "CtrlZ"});
    h.run();
    EXPECT_TRUE(h.shown("Nothing to undo"));
    EXPECT_EQ(h.countKind(KindInput), 2);  // the two oldest stay
}

// Autocorner places a corner when an arrow-key route turns: a step of its
// own, so an undo right after it takes the corner away and not the input it
// runs from (which used to leave a wire from a missing element).
TEST(Undo, AnAutocornerCornerIsAStepOfItsOwn) {
    Session alone("undo-autocorner-alone");
    alone.h.at(0, 0).type("i").key("Esc");
    const std::string inputAlone = alone.save();

    Session s("undo-autocorner");
    s.h.run();
    const std::string empty = s.save();
    s.h.at(0, 0).type("i");
    for (int i = 0; i < 4; ++i) s.h.key("Right");
    for (int i = 0; i < 4; ++i) s.h.key("Up");
    s.h.run();
    ASSERT_EQ(s.h.countKind(KindCorner), 1);
    const std::string routed = s.save();
    s.h.key("CtrlZ");
    s.h.run();
    EXPECT_TRUE(s.h.shown("Undone: corner"));
    EXPECT_EQ(s.save(), inputAlone);
    s.h.key("CtrlZ");
    s.h.run();
    EXPECT_TRUE(s.h.shown("Undone: input"));
    EXPECT_EQ(s.save(), empty);
    s.h.keys({"CtrlY", "CtrlY"});
    EXPECT_EQ(s.save(), routed);
}

// The corner alone changes the title: its step is an unsaved change.
TEST(Undo, AnAutocornerCornerMarksTheModelUnsaved) {
    Session s("undo-autocorner-title");
    s.h.at(0, 0).type("i").keys({"Right", "Right", "Right", "Right"});
    s.h.run();
    s.save();
    // The save ends nothing: the wire from the input is still being drawn.
    ASSERT_TRUE(s.h.state().wireInProgress);
    ASSERT_EQ(s.h.platform.windowTitle(), "ZEBEDIT - s1.zem");
    s.h.keys({"Up", "Up", "Up", "Up"});
    s.h.run();
    ASSERT_EQ(s.h.countKind(KindCorner), 1);
    EXPECT_EQ(s.h.platform.windowTitle(), "ZEBEDIT - s1.zem *");
}

// A save removes corners without wires; redoing past it brings back the wire
// to such a corner together with the corner.
TEST(Undo, RedoAfterASaveBetweenRedosGivesTheBytesBeforeTheUndos) {
    Session s("undo-save-between-redos");
    s.h.at(0, 0).type(".").type("6").type(".");
    const std::string after = s.save();
    s.h.keys({"CtrlZ", "CtrlZ", "CtrlY"});
    s.save();
    s.h.key("CtrlY");
    EXPECT_EQ(s.save(), after);
    // And back: two undos give the empty model again.
    s.h.keys({"CtrlZ", "CtrlZ"});
    s.h.run();
    EXPECT_EQ(s.h.countKind(KindCorner), 0);
    EXPECT_EQ(s.h.countLinks(), 0);
}

// The same with undos: a save between them removes the corner the older step
// made a wire from; undoing that step gives the wire back with its corner.
TEST(Undo, UndoAfterASaveBetweenUndosGivesTheBytesOfEachStep) {
    Session s("undo-save-between-undos");
    s.h.at(0, 0).type(".").type("6").type(".");
    const std::string wire = s.save();
    s.h.at(0, 64).type("I");
    const std::string withInput = s.save();
    s.h.key("CtrlZ");
    EXPECT_EQ(s.save(), wire);
    s.h.key("CtrlZ");  // the second corner and its wire go: corner 1 is left alone
    s.save();          // and removed by the save
    s.h.key("CtrlY");
    EXPECT_EQ(s.save(), wire);
    s.h.key("CtrlY");
    EXPECT_EQ(s.save(), withInput);
}

TEST(Undo, TheDefaultBudgetIs64MiB) {
    Harness h;
    EXPECT_EQ(h.editor.history.budget(), size_t{64} << 20);
}

// A kill right after sketch mode changes only the mode (the model is empty):
// a step of its own all the same.
TEST(Undo, AKillThatOnlyEndsSketchModeIsAStep) {
    Harness h;
    h.at(0, 0).keys({"F10", "Enter"}).type("K").type("y");
    h.run();
    ASSERT_FALSE(h.model.sketch);
    h.key("CtrlZ");
    h.run();
    EXPECT_TRUE(h.shown("Undone: kill model"));
    EXPECT_TRUE(h.model.sketch);
    h.key("CtrlY");
    h.run();
    EXPECT_FALSE(h.model.sketch);
}

// A corner without wires is no part of the file: the model that an undo and
// a redo bring back with such a corner (which the save had removed) holds
// what the file holds, and the title says so.
TEST(Undo, ACornerWithoutWiresIsNoUnsavedChange) {
    Session s("undo-unlinked-corner");
    s.h.at(0, 0).type(".").key("Esc").at(0, 64).type("I");
    s.save();
    ASSERT_EQ(s.h.countKind(KindCorner), 0);
    s.h.keys({"CtrlZ", "CtrlY"});
    s.h.run();
    EXPECT_EQ(s.h.countKind(KindCorner), 1);
    EXPECT_EQ(s.h.platform.windowTitle(), "ZEBEDIT - s1.zem");
    s.h.at(0, 96).type("I");
    s.h.run();
    EXPECT_EQ(s.h.platform.windowTitle(), "ZEBEDIT - s1.zem *");
}

// Loads and clears at the largest modsize: their steps keep the rows in use
// (and what the files hold of them), not copies of the whole tables, so the
// edit before eight of them is still in the history.
TEST(Undo, LoadsAndClearsAtTheLargestModsizeKeepTheEarlierEdits) {
    Harness h("-cg -#32000");
    h.at(0, 64).type("I");
    for (int i = 0; i < 4; ++i) {
        h.type("L").type(ZEB_SOURCE_DIR "/examples/loop.zem\r");
        if (i == 0) h.type("y");  // the input is killed first
        h.type("K").type("y");
    }
    h.run();
    ASSERT_EQ(h.editor.history.undoDepth(), 9u);
    EXPECT_LT(h.editor.history.bytesUsed(), size_t{256} << 10);
    for (int i = 0; i < 9; ++i) h.key("CtrlZ");
    h.run();
    EXPECT_TRUE(h.shown("Undone: input"));
    EXPECT_EQ(h.countKind(KindInput), 0);
    EXPECT_EQ(h.platform.windowTitle(), "ZEBEDIT - zebedit.zem");
}

// A session at the largest modsize: a step holds the rows it changed, not
// the tables, so thousands of steps fit the budget.
TEST(Undo, StepsAtTheLargestModsizeHoldOnlyTheirRows) {
    Harness h("-cg -#32000");
    h.at(0, 0).type("I");
    h.run();
    EXPECT_LT(h.editor.history.bytesUsed(), size_t{4096});
}

}  // namespace
}  // namespace zeb::test
