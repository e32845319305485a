// The line editor's keys and its 73-character limit, and the save dialog:
// its name rules, Esc, the console name and the overwrite question.
#include <gtest/gtest.h>

#include <cstdlib>

#include <filesystem>

#include "tests/editor/harness.h"
#include "tests/common/case_names.h"

namespace zeb::test {
namespace {


using zeb::testkit::PrintTo;

struct EditCase {
    const char* name;
    std::vector<std::string> keys;  // after typing "abc"
    const char* result;
};

class LineEditor : public ::testing::TestWithParam<EditCase> {};

// Edited as a label's Txt (typesetting off, so Txt is the only question).
TEST_P(LineEditor, Keys) {
    Harness h("-TT");
    h.type("l").type("abc");
    for (const std::string& k : GetParam().keys) h.key(k);
    h.key("Enter");
    h.run();
    ASSERT_EQ(h.countKind(KindLabel), 1);
    EXPECT_EQ(h.item(1).itemtxt, GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LineEditor,
    ::testing::Values(EditCase{"Typing", {}, "abc"},
                      EditCase{"LeftInserts", {"Left", "Left", "X"}, "aXbc"},
                      EditCase{"HomeInserts", {"Home", "X"}, "Xabc"},
                      EditCase{"EndAfterHome", {"Home", "End", "X"}, "abcX"},
                      EditCase{"RightStopsAtTheEnd", {"Right", "Right", "X"}, "abcX"},
                      EditCase{"LeftStopsAtTheStart", {"Left", "Left", "Left", "Left", "X"}, "Xabc"},
                      EditCase{"Backspace", {"Backspace"}, "ab"},
                      EditCase{"BackspaceInside", {"Left", "Backspace"}, "ac"},
                      EditCase{"BackspaceAtTheFirstColumn", {"Home", "Backspace"}, "abc"},
                      EditCase{"DeleteUnderTheCursor", {"Home", "Del"}, "bc"},
                      EditCase{"DeleteAfterTheLast", {"Del"}, "abc"},
                      EditCase{"PageUpCopiesAnEmptyLineBelow", {"PgUp", "z"}, "z"},
                      EditCase{"ControlCharactersAreIgnored", {"Tab", "CtrlC", "F1", "Up"}, "abc"},
                      EditCase{"Tilde", {"~"}, "abc~"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineEditor, HoldsAtMostSeventyThreeCharacters) {
    Harness h("-TT");
    h.type("l").type(std::string(80, 'x')).key("Home").type("y").key("Enter");
    h.run();
    EXPECT_EQ(h.item(1).itemtxt, std::string(73, 'x'));
}

TEST(LineEditor, EscShowsTheRestoreValueAndReturnsIt) {
    Harness h;
    h.run();
    h.type("changed").key("Esc");
    std::string text = "original";
    const std::string key = editLine(h.editor, text, 5, 7);
    EXPECT_EQ(key, KeyEsc);
    EXPECT_EQ(text, "original");
    EXPECT_EQ(h.row(5).substr(6), "original");
}

// Only typing is limited: a longer line handed in is neither cut on RETURN nor
// on Esc, and typing into it adds nothing.
TEST(LineEditor, ALongerLineHandedInIsKeptWhole) {
    const std::string longLine(90, 'n');
    for (const char* ending : {"Enter", "Esc"}) {
        Harness h;
        h.run();
        h.type("x").key(ending);
        std::string line = longLine;
        editLine(h.editor, line, longLine, "", "");
        EXPECT_EQ(line, longLine) << ending;
    }
}

TEST(LineEditor, PageDownCopiesTheLineAbove) {
    Harness h;
    h.run();
    h.key("PgDn").type("!").key("Enter");
    std::string line = "x";
    EXPECT_EQ(editLine(h.editor, line, "restore", "below", "above"), KeyEnter);
    EXPECT_EQ(line, "above!");
}

struct NameCase {
    const char* name;
    const char* typed;
    const char* saved;
};

class SaveName : public ::testing::TestWithParam<NameCase> {};

TEST_P(SaveName, Rules) { EXPECT_EQ(saveFileName(GetParam().typed), GetParam().saved); }

INSTANTIATE_TEST_SUITE_P(
    Names, SaveName,
    ::testing::Values(NameCase{"LongExtensionCut", "abc.defgh", "abc.def"},
                      NameCase{"NoExtensionGetsZem", "abc", "abc.zem"},
                      NameCase{"NothingIsTheConsole", "", "con.zem"},
                      NameCase{"ShortExtensionKept", "a.b", "a.b"},
                      // Only the last path component decides.
                      NameCase{"FolderAndZem", "../models/loop.zem", "../models/loop.zem"},
                      NameCase{"DotInAFolderOnly", "../mo.dels/loop", "../mo.dels/loop.zem"},
                      NameCase{"DotsInFolderAndName", "v1.2/loop.zemfile", "v1.2/loop.zem"}),
    zeb::testkit::CaseName());

class SaveDialog : public ::testing::Test {
protected:
    void SetUp() override { dir = scratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name()); }
    std::string dir;
};

TEST_F(SaveDialog, SavesUnderTheCompletedName) {
    Harness h;
    h.type("I").type("S").type("loop").key("Enter");
    h.run();
    EXPECT_EQ(h.model.loadname, "loop.zem");
    const std::string text = readFile("loop.zem");
    EXPECT_EQ(text.rfind("ZEBEDIT Model File. File version\r\n1.0\r\n", 0), 0u);
    EXPECT_NE(text.find("El   1      0      0  0  0 1 1  In \r\n"), std::string::npos);
    EXPECT_TRUE(h.printed("RETURN to accept savefilename, else edit name, or ESC."));
    EXPECT_TRUE(h.printed("Savefilename =>"));
}

// Found by the key-script fuzzer: "." starts a wire from a free corner, the
// save tidies that corner away (it has no wire yet), and the wire in progress
// went on from its freed contact. The label placed next took the corner's
// element number, and the next corner was linked from the label, a wire
// the saved file cannot load. The wire now ends with its start.
TEST_F(SaveDialog, AWireWhoseFreeCornerTheSaveRemovesEnds) {
    Harness h;
    h.at(40, 0).type(".");
    h.type("S").type("m").key("Enter");
    h.run();
    EXPECT_EQ(h.item(1).itemt, KindFree) << "the lone corner is not saved";
    EXPECT_FALSE(h.editor.st.wireInProgress);

    h.at(40, 0).type("l").type("L").key("Enter").key("Enter");
    h.at(40, -40).key("Enter");
    h.run();
    ASSERT_EQ(h.item(1).itemt, KindLabel);
    for (int k = 1; k <= h.model.modsize(); ++k) {
        EXPECT_NE(std::abs(h.model.link(k).linkfrom), 1) << "a wire from the label, link " << k;
    }
}

TEST_F(SaveDialog, ALongModelNameIsSavedUnderItsFullName) {
    const std::string folder = dir + "/" + std::string(60, 'f');
    std::filesystem::create_directory(folder);
    Harness h;
    h.model.loadname = folder + "/diagram.zem";
    ASSERT_GT(h.model.loadname.size(), 73u);
    h.type("I").type("S").key("Enter");
    h.run();
    EXPECT_TRUE(std::filesystem::exists(folder + "/diagram.zem"));
    EXPECT_EQ(h.model.loadname, folder + "/diagram.zem");
}

TEST_F(SaveDialog, EscWritesNothing) {
    Harness h;
    h.type("I").type("S").type("loop").key("Esc");
    h.run();
    EXPECT_FALSE(std::filesystem::exists("loop.zem"));
    EXPECT_FALSE(std::filesystem::exists("loop"));
    EXPECT_FALSE(h.platform.display.isTextMode());
}

TEST_F(SaveDialog, FolderWithADotKeepsTheNameTheUserGave) {
    std::filesystem::create_directory("mo.dels");
    Harness h;
    h.type("I").type("S").type("mo.dels/loop").key("Enter");
    h.run();
    EXPECT_TRUE(std::filesystem::exists("mo.dels/loop.zem"));
    EXPECT_FALSE(std::filesystem::exists("mo.d"));
}

TEST_F(SaveDialog, OverwriteNeedsReturn) {
    Harness h;
    h.type("I").type("S").type("m").key("Enter");
    h.run();
    const std::string first = readFile("m.zem");
    h.at(40, 40).type("I");
    // Asked again, pre-filled with the model's name: Esc there cancels.
    h.type("S").key("Enter").key("Esc").key("Esc");
    h.run();
    EXPECT_TRUE(h.printed("File m.zem already exists. RETURN to overwrite, else ESC."));
    EXPECT_EQ(h.toneCount(2000), 1);
    EXPECT_EQ(readFile("m.zem"), first);
    h.type("S").key("Enter").key("Enter");
    h.run();
    EXPECT_NE(readFile("m.zem"), first);
    EXPECT_NE(readFile("m.zem").find("El   2     40     40"), std::string::npos);
}

TEST_F(SaveDialog, EmptyNameShowsTheModelOnTheScreen) {
    Harness h;
    h.type("I").type("S").key("Enter").type("k");
    h.run();
    EXPECT_TRUE(h.printed("Hit any key"));
    EXPECT_TRUE(h.printed("ZEBEDIT Model File. File version"));
    EXPECT_FALSE(std::filesystem::exists("con.zem"));
    EXPECT_FALSE(h.platform.display.isTextMode());
}

TEST_F(SaveDialog, RemovesCornersWithoutWiresFirst) {
    Harness h;
    // A routed wire abandoned far away leaves its corner with one link; the
    // corner of a cancelled wire without links goes.
    h.at(0, 0).type("i").keys({"Right", "Right", "Right", "Right"}).type("c");
    h.key("Esc");
    h.run();
    h.model.link(1) = {};
    h.type("S").type("c").key("Enter");
    h.run();
    EXPECT_EQ(h.countKind(KindCorner), 0);
    EXPECT_EQ(readFile("c.zem").find("Cor"), std::string::npos);
}

}  // namespace
}  // namespace zeb::test
