// Faults found by trying the editor as a new user: a key script ending in a
// double click the editor does not read, a wire into a summer on an exact
// diagonal, a save to the screen renaming the model, an export of a block
// without Num or Den, the output of "!" on the wrong screen, the "H" prompt
// written over the old prompt line. Also the window title and the quit
// question, which say whether the model holds unsaved changes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/contacts.h"
#include "platform/files.h"
#include "present/contacts.h"
#include "tests/editor/session.h"

namespace zeb::test {
namespace {

// --- a pending double click at the end of a script ------------------------------

TEST(TrialFaults, AScriptEndingInADoubleClickAtAPromptEndsTheRun) {
    struct Case {
        const char* name;
        std::string keys;
    };
    const Case cases[] = {
        {"magnification prompt", "M"},
        {"attribute mode", "a"},
        {"label text", "l"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h("-cg", true);
        h.at(0, 0).type("I").type(c.keys).doubleClick(MouseButton::Left);
        EXPECT_EQ(h.run(), -1);  // it used to wait for the second press for ever
    }
}

// --- a wire into a summer at exactly 45 degrees -----------------------------------

TEST(TrialFaults, AWireOnAnExactDiagonalEndsAtAnInputOfTheSummer) {
    struct Case {
        const char* name;
        std::string approach;  // six of these from the input at (0, 0)
        std::string output;    // the key that chooses the summer's output
        float inputX, inputY;  // offset of the input the wire must end at
    };
    const Case cases[] = {
        {"from the south-west, output east", "PgUp", "Right", -4, 0},
        {"from the north-east, output west", "End", "Left", 4, 0},
        // The horizontal input on the approach side is the output here: the
        // vertical one on that side takes the wire.
        {"from the south-west, output west", "PgUp", "Left", 0, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.at(0, 0).type("i");
        for (int k = 0; k < 6; ++k) h.key(c.approach);
        h.type("s").key(c.output);
        h.run();
        const int summer = 2;
        ASSERT_EQ(h.item(summer).itemt, KindSummer);
        const int k = h.findLink(1, summer);
        ASSERT_NE(k, 0) << "the wire was lost";
        EXPECT_NE(h.link(k).linktopin, 1) << "the wire ends at the output";
        // The pin it ends at lies on the side the wire came from.
        const Element& s = h.item(summer);
        bool found = false;
        for (int cr = 1; cr <= h.model.contactRows(); ++cr) {
            const Contact& ct = h.contact(cr);
            if (std::lround(ct.owner) != summer || std::lround(ct.pin) != h.link(k).linktopin) continue;
            found = true;
            EXPECT_EQ(ct.x, s.itemx + c.inputX);
            EXPECT_EQ(ct.y, s.itemy + c.inputY);
        }
        EXPECT_TRUE(found);
        EXPECT_TRUE(h.state().wireInProgress) << "the wire goes on from the output";
    }
}

// --- saving to the screen keeps the model's name ------------------------------------

TEST(TrialFaults, ShowingTheModelOnTheScreenKeepsItsName) {
    Session s("trial-con");
    s.h.at(0, 0).type("I");
    s.save();  // s1.zem
    s.h.at(0, 32).type("I");
    // An empty name shows the model; then "Hit any key".
    s.h.type("S");
    for (int i = 0; i < 8; ++i) s.h.key("Backspace");
    s.h.key("Enter").type(" ");
    s.h.run();
    EXPECT_TRUE(s.h.printed("Hit any key"));
    EXPECT_EQ(s.h.model.loadname, "s1.zem");
    // RETURN at the next save writes the model's own file again.
    s.h.type("S").key("Enter").key("Enter");  // the second RETURN overwrites
    s.h.run();
    EXPECT_NE(readFile(s.dir + "/s1.zem").find("El   2      0     32"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(s.dir + "/con.zem"));
}

// --- B and a block without Num or Den ---------------------------------------------------

// Input 1 -> block 2 -> output 3.
void chain(Harness& h, const std::string& num, const std::string& den) {
    h.item(1) = element(KindInput, -32, 0);
    h.item(2) = element(KindBlock, 0, 0, 8, 5);
    h.item(2).itemnum = num;
    h.item(2).itemden = den;
    h.item(3) = element(KindOutput, 32, 0);
    h.link(1) = wire(1, 1, 2, 2);
    h.link(2) = wire(2, 1, 3, 1);
    present(h.platform, deriveContacts(h.model));
}

TEST(TrialFaults, BRefusesABlockWithoutNumOrDenAndSaysWhenItWrote) {
    struct Case {
        const char* num;
        const char* den;
        std::string message;  // empty: written
    };
    const Case cases[] = {
        {"", "s+1", "Block ZEB 1 (El 2) has no Num. Nothing written."},
        {"1", "", "Block ZEB 1 (El 2) has no Den. Nothing written."},
        {"  ", "s+1", "Block ZEB 1 (El 2) has no Num. Nothing written."},
        {"1", "[1 1]", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("num [") + c.num + "] den [" + c.den + "]");
        const std::string dir = scratchDir("trial-export-" + std::to_string(++n));
        Harness h;
        chain(h, c.num, c.den);
        h.type("B").type("h2\r");
        h.run();
        if (c.message.empty()) {
            EXPECT_TRUE(std::filesystem::exists(dir + "/h2.m"));
            EXPECT_TRUE(h.shown("h2.m written"));
            EXPECT_EQ(h.messageLine(), "h2.m written");
        } else {
            EXPECT_TRUE(h.shown(c.message));
            EXPECT_FALSE(h.printed(".M filename = ")) << "nothing is asked";
            EXPECT_FALSE(std::filesystem::exists(dir + "/h2.m"));
            EXPECT_EQ(h.item(1).itemh, 0) << "the connectors keep their numbers";
        }
    }
}

// --- "!" shows its output on the text screen ---------------------------------------------

TEST(TrialFaults, TheOutputOfACommandIsShownOnTheTextScreen) {
    scratchDir("trial-run");
    Harness h;
    h.type("!").type("echo first-line; printf 'tab\\there\\n'; echo to-stderr >&2; seq 1 40\r");
    h.run();
    EXPECT_TRUE(h.printed("first-line\n"));
    EXPECT_TRUE(h.printed("tab     here\n"));
    EXPECT_TRUE(h.printed("to-stderr\n"));
    EXPECT_TRUE(h.printed("39\n40\n"));
    // The screen scrolled: the last lines stand above "Press any key".
    EXPECT_EQ(h.row(22), "39");
    EXPECT_EQ(h.row(23), "40");
    EXPECT_EQ(h.row(24), "Press any key");
}

TEST(TrialFaults, AnEmptyCommandLineStartsNoShellOutsideATerminal) {
    if (inTerminal()) GTEST_SKIP() << "run in a terminal: an empty line starts the shell there";
    Harness h;
    h.type("!").key("Enter");
    h.run();
    EXPECT_TRUE(h.printed("No terminal for a shell: give the command line to run.\nPress any key"));
}

// --- "H" clears its prompt line ------------------------------------------------------------

TEST(TrialFaults, TheHelpCopyPromptStandsOnACleanLine) {
    Harness h;
    h.type("H");
    h.run();  // the editor waits at the prompt
    EXPECT_EQ(h.messageLine(), "Write helpfile to [prn|con|filename] :");
}

// --- the window title and the quit question -------------------------------------------------

TEST(ModelOnScreen, TheTitleNamesTheModelAndMarksUnsavedChanges) {
    Session s("title");
    s.h.run();
    EXPECT_EQ(s.h.platform.windowTitle(), "ZEBEDIT - zebedit.zem");
    s.h.at(0, 0).type("I");
    s.h.run();
    EXPECT_EQ(s.h.platform.windowTitle(), "ZEBEDIT - zebedit.zem *");
    const std::string saved = s.save();
    EXPECT_FALSE(saved.empty()) << s.h.model.loadname;
    EXPECT_EQ(s.h.platform.windowTitle(), "ZEBEDIT - s1.zem");
    s.h.type("M").type("2\r").type("g");  // views change nothing
    s.h.run();
    EXPECT_EQ(s.h.platform.windowTitle(), "ZEBEDIT - s1.zem");
    s.h.key("CtrlZ");
    s.h.run();
    EXPECT_EQ(s.h.platform.windowTitle(), "ZEBEDIT - s1.zem *");
    s.h.key("CtrlY");  // back to what the file holds
    s.h.run();
    EXPECT_EQ(s.h.platform.windowTitle(), "ZEBEDIT - s1.zem");
    s.h.type("J").type("s1\r");
    s.h.run();
    EXPECT_EQ(s.h.platform.windowTitle(), "ZEBEDIT - s1.zem *");
    s.h.type("L").type("s1\r").type("y");
    s.h.run();
    EXPECT_EQ(s.h.platform.windowTitle(), "ZEBEDIT - s1.zem");
    s.h.type("K").type("y");
    s.h.run();
    EXPECT_EQ(s.h.platform.windowTitle(), "ZEBEDIT - zebedit.zem");
}

// Undoing a load gives back the old model with its own file: saved as it
// was; a save in between counts for the steps that go back to that file.
TEST(ModelOnScreen, UndoingALoadGivesBackTheOldModelsSavedState) {
    Session s("title-load");
    s.h.at(0, 0).type("I");
    s.save();                     // s1.zem: one input
    s.h.at(0, 32).type("o");
    s.save();                     // s2.zem: input and output
    s.h.type("L").type("s1\r").type("y");
    s.h.run();
    EXPECT_EQ(s.h.platform.windowTitle(), "ZEBEDIT - s1.zem");
    s.h.key("CtrlZ");
    s.h.run();
    EXPECT_EQ(s.h.platform.windowTitle(), "ZEBEDIT - s2.zem") << "the old model is what s2.zem holds";
    s.h.key("CtrlY");
    s.h.run();
    EXPECT_EQ(s.h.platform.windowTitle(), "ZEBEDIT - s1.zem");
    // s1.zem saved again with a label: going back to the loaded model (no
    // label) is then an unsaved state of s1.zem.
    s.h.at(0, 64).type("l").type("x\r\r");
    s.h.type("S").key("Enter").key("Enter");
    s.h.run();
    EXPECT_EQ(s.h.platform.windowTitle(), "ZEBEDIT - s1.zem");
    s.h.keys({"CtrlZ", "CtrlZ"});
    s.h.run();
    EXPECT_EQ(s.h.platform.windowTitle(), "ZEBEDIT - s2.zem");
    s.h.key("CtrlY");
    s.h.run();
    EXPECT_EQ(s.h.platform.windowTitle(), "ZEBEDIT - s1.zem *");
    // Clearing is a fresh start; undoing it brings back an unsaved change.
    s.h.keys({"CtrlY", "K", "y"});
    s.h.run();
    EXPECT_EQ(s.h.platform.windowTitle(), "ZEBEDIT - zebedit.zem");
    s.h.key("CtrlZ");
    s.h.run();
    EXPECT_EQ(s.h.platform.windowTitle(), "ZEBEDIT - s1.zem");
}

TEST(ModelOnScreen, TheQuitQuestionSaysWhenChangesAreUnsaved) {
    const std::string question = "Are you sure?   Q to quit to DOS.";
    {
        SCOPED_TRACE("nothing unsaved");
        Harness h;
        h.type("Q").type("Q");
        EXPECT_EQ(h.run(), 0);
        EXPECT_TRUE(h.printed(question));
        EXPECT_FALSE(h.printed("Unsaved changes."));
    }
    {
        SCOPED_TRACE("an input not saved");
        Harness h;
        h.at(0, 0).type("I").type("Q").type("x");  // any other key stays
        EXPECT_EQ(h.run(), -1);
        EXPECT_TRUE(h.printed("Unsaved changes.  " + question));
        // The close button of the window arrives as Ctrl-C: the same question.
        h.platform.clearTranscript();
        h.key("CtrlC").type("Q");
        EXPECT_EQ(h.run(), 0);
        EXPECT_TRUE(h.printed("Unsaved changes.  " + question));
    }
    {
        SCOPED_TRACE("saved");
        Session s("quit-saved");
        s.h.at(0, 0).type("I");
        s.save();
        s.h.platform.clearTranscript();
        s.h.type("Q").type("Q");
        EXPECT_EQ(s.h.run(), 0);
        EXPECT_TRUE(s.h.printed(question));
        EXPECT_FALSE(s.h.printed("Unsaved changes."));
    }
}

}  // namespace
}  // namespace zeb::test
