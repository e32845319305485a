// The editor's error trap: the report with its numbers at column 70, the key
// left for the loop, the five-second rule with the crash save, and an error
// inside the crash save.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/contacts.h"
#include "editor/commands.h"
#include "platform/files.h"
#include "platform/quiet_console.h"
#include "present/contacts.h"
#include "tests/common/files.h"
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

// An older rescue is never replaced, even one that could be written: the
// model goes to the name of this process's own, and the screen says which.
TEST_F(Trap, CrashSaveNeverReplacesAnOlderRescue) {
    const std::string older = "an older crash save of 5,002 elements\r\n";
    writeText("zebsalve.zem", older);
    Harness h;
    h.at(16, 8).type("I");
    EXPECT_EQ(twoErrors(h).run(), 2);
    const std::string second = "zebsalve-" + std::to_string(::getpid()) + ".zem";
    EXPECT_TRUE(h.printed("The model was saved in " + second + "."));
    EXPECT_NE(readFile(second).find("El   1     16      8  0  0 1 1  In "), std::string::npos);
    EXPECT_EQ(readFile("zebsalve.zem"), older);
}

// Standard error of a crash save: where the model went, or every place that
// was tried: the current folder, $TMPDIR and /tmp. A folder that takes no
// file at all (it was removed) and a $TMPDIR that is no folder leave /tmp.
TEST_F(Trap, CrashSaveTriesEveryPlaceAndNamesThem) {
    namespace fs = std::filesystem;
    const std::string home = scratchDir("crash-places");
    const std::string pid = std::to_string(::getpid());
    writeText(home + "/not-a-folder", "");
    ::setenv("TMPDIR", (home + "/not-a-folder").c_str(), 1);
    fs::create_directory(home + "/gone");
    fs::current_path(home + "/gone");
    fs::remove(home + "/gone");
    const std::string inTmp = "/tmp/zebsalve-" + pid + ".zem";
    fs::remove(inTmp);

    Model model;
    model.item(1) = element(KindInput, 16, 8, 0, 0, East);
    QuietConsole quiet;
    ::testing::internal::CaptureStderr();
    const bool saved = crashSaveAndSay(model, quiet, "ended by a signal");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(saved);
    EXPECT_EQ(said, "zebedit: ended by a signal; the model was saved to " + inTmp + "\n");
    EXPECT_NE(readFile(inTmp).find("El   1     16      8  0  0 1 1  In "), std::string::npos);
    fs::remove(inTmp);

    // Nowhere: every place is named, and a signal's status is 1.
    setWriteFaultForTests(ENOSPC);
    ::testing::internal::CaptureStderr();
    const int status = saveAfterSignal(model, SIGTERM);
    const std::string none = ::testing::internal::GetCapturedStderr();
    setWriteFaultForTests(0);
    fs::current_path(home);
    ::unsetenv("TMPDIR");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(none, "zebedit: ended by a signal; the model could not be saved to zebsalve.zem, zebsalve-" + pid +
                        ".zem, " + home + "/not-a-folder/zebsalve-" + pid + ".zem or " + inTmp + "\n");
}

// After a signal the status says whether the model was saved: 128 + the
// signal's number, as the shell reports a signal.
TEST_F(Trap, ASignalsStatusIs128PlusItsNumberWhenTheModelWasSaved) {
    Model model;
    model.item(1) = element(KindInput, 0, 0, 0, 0, East);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(saveAfterSignal(model, SIGHUP), 128 + SIGHUP);
    ::testing::internal::GetCapturedStderr();
    EXPECT_NE(readFile("zebsalve.zem").find("El   1      0      0  0  0 1 1  In "), std::string::npos);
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
    present(h.platform, deriveContacts(m));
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
    const size_t open = testkit::openDescriptorCount();
    setWriteFaultForTests(ENOSPC);
    h.type("S").key("Enter").type("r");
    h.run();
    setWriteFaultForTests(0);
    EXPECT_TRUE(h.printed("I/O problem"));
    EXPECT_FALSE(std::filesystem::exists("m.zem"));
    EXPECT_EQ(testkit::openDescriptorCount(), open);  // the trap left no file open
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
