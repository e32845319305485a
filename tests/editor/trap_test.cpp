// The editor's error trap: the report with its numbers at column 70, the key
// left for the loop, the five-second rule with the crash save, and an error
// inside the crash save.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "core/contacts.h"
#include "platform/files.h"
#include "tests/editor/harness.h"

namespace zeb::test {
namespace {

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class Trap : public ::testing::Test {
protected:
    void SetUp() override { scratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name()); }
};

TEST_F(Trap, MissingFileIsReportedAndTheEditorGoesOn) {
    Harness h;
    h.at(16, 8).type("I");
    h.type("L").type("missing").key("Enter").type("T");
    EXPECT_EQ(h.run(), -1);
    // The message on the row below "Loading from", the numbers at column 70.
    EXPECT_TRUE(h.printed("Loading from missing.zem\nFile not found" + std::string(55, ' ') + " 53 "));
    EXPECT_TRUE(h.printed("Error.  Press any key."));
    EXPECT_FALSE(h.model.typesetting);  // the key that answered ran as a command
    EXPECT_EQ(h.countKind(KindInput), 1);
    EXPECT_EQ(h.item(1).itemx, 16);
    EXPECT_FALSE(h.platform.display.isTextMode());
    EXPECT_FALSE(std::filesystem::exists("zebsalve.zem"));
}

TEST_F(Trap, SecondErrorWithinFiveSecondsSavesTheModelAndEnds) {
    Harness h;
    h.at(16, 8).type("I");
    h.type("L").type("missing").key("Enter").type("r");
    h.type("L").type("missing").key("Enter").type("r").type("x");
    EXPECT_EQ(h.run(), 2);
    EXPECT_TRUE(h.printed("Two errors found in < 5 seconds."));
    EXPECT_TRUE(h.printed("Please attempt to reproduce and then report cause"));
    EXPECT_TRUE(h.printed("Press any key to save model in ZEBSALVE.ZEM and quit."));
    const std::string saved = readFile("zebsalve.zem");
    EXPECT_NE(saved.find("El   1     16      8  0  0 1 1  In "), std::string::npos);
}

TEST_F(Trap, ErrorsFiveSecondsApartAreBothSurvived) {
    Harness h;
    h.type("L").type("missing").key("Enter").type("r");
    h.pause(6);
    h.type("L").type("missing").key("Enter").type("r");
    EXPECT_EQ(h.run(), -1);
    EXPECT_FALSE(h.printed("Two errors found"));
    EXPECT_FALSE(std::filesystem::exists("zebsalve.zem"));
}

// Two failing loads within five seconds: the crash save follows.
Harness& twoErrors(Harness& h) {
    h.type("L").type("missing").key("Enter").type("r");
    h.type("L").type("missing").key("Enter").type("r").type("x");
    return h;
}

// A "zebsalve.zem" that cannot be written does not lose the drawing: it goes
// to a name of this process's own, and the screen says which.
TEST_F(Trap, CrashSaveThatCannotWriteZebsalveUsesASecondName) {
    const std::string second = "zebsalve-" + std::to_string(::getpid()) + ".zem";
    const struct {
        const char* name;
        void (*prepare)();
    } cases[] = {
        {"a folder of that name", [] { std::filesystem::create_directory("zebsalve.zem"); }},
        {"a read-only file", [] {
             writeText("zebsalve.zem", "an older crash save\r\n");
             std::filesystem::permissions("zebsalve.zem", std::filesystem::perms::owner_read);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scratchDir("crash-second-name");
        c.prepare();
        Harness h;
        h.at(16, 8).type("I");
        EXPECT_EQ(twoErrors(h).run(), 2);
        EXPECT_TRUE(h.printed("The model was saved in " + second + ".")) << second;
        EXPECT_NE(readFile(second).find("El   1     16      8  0  0 1 1  In "), std::string::npos);
        EXPECT_FALSE(h.printed("The model could not be saved"));
    }
    EXPECT_EQ(readFile("zebsalve.zem"), "an older crash save\r\n");
}

TEST_F(Trap, FailingCrashSaveEndsWithoutLoopingAndStatusOne) {
    Harness h;
    h.type("I");
    twoErrors(h);
    setWriteFaultForTests(ENOSPC);  // every name fails: a full disk
    const int status = h.run();
    setWriteFaultForTests(0);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(h.printed("The model could not be saved in ZEBSALVE.ZEM."));
    EXPECT_FALSE(std::filesystem::exists("zebsalve.zem"));
}

// The crash save is the ordinary save: corners and junctions keep no
// direction and orphans are dropped, so the crash-saved file, loaded and saved
// again with the save dialog, is the same file byte for byte.
TEST_F(Trap, CrashSaveWritesWhatTheSaveDialogWrites) {
    Harness h;
    Model& m = h.model;
    m.item(1) = element(KindInput, -32, 0, 0, 0, East);
    m.item(2) = element(KindCorner, 0, 0, 0, 0, North);
    m.item(3) = element(KindJunction, 0, 16, 0, 0, West);
    m.item(4) = element(KindOutput, 32, 16, 0, 0, East);
    m.item(5) = element(KindCorner, 40, -40, 0, 0, South);  // no wire: an orphan
    m.link(1) = wire(1, 1, 2, 1);
    m.link(2) = wire(2, 1, 3, 1);
    m.link(3) = wire(3, 1, 4, 1);
    deriveContacts(m, h.platform);
    EXPECT_EQ(twoErrors(h).run(), 2);
    const std::string crashSaved = readFile("zebsalve.zem");
    ASSERT_NE(crashSaved.find("El   2      0      0  0  0 0 3  Cor"), std::string::npos) << crashSaved;
    EXPECT_EQ(crashSaved.find("El   5"), std::string::npos) << crashSaved;

    Harness again;
    again.type("L").type("zebsalve").key("Enter");
    again.type("S").key("Enter").key("Enter");  // the name as loaded; overwrite
    again.run();
    EXPECT_EQ(readFile("zebsalve.zem"), crashSaved);
}

// A save that could not be written (a full disk) is trapped and the editor
// goes on; the program then ends with status 1 however it ends.
TEST_F(Trap, AFailedSaveMakesTheExitStatusOne) {
    Harness h;
    h.model.loadname = "m.zem";
    h.type("I");
    h.run();
    setWriteFaultForTests(ENOSPC);
    h.type("S").key("Enter").type("r");
    h.run();
    setWriteFaultForTests(0);
    EXPECT_TRUE(h.printed("I/O problem"));
    EXPECT_FALSE(std::filesystem::exists("m.zem"));
    h.pause(6).type("QQ");
    EXPECT_EQ(h.run(), 1);
}

TEST_F(Trap, FailingDirectoryChangeReturnsToTheLoop) {
    Harness h;
    h.type("F").type("no/such/folder").key("Enter").type("A");
    EXPECT_EQ(h.run(), -1);
    EXPECT_TRUE(h.printed("Path not found"));
    EXPECT_FALSE(h.state().autocorner);
}

}  // namespace
}  // namespace zeb::test
