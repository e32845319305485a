// The editor's error trap: the report with its numbers at column 70, the key
// left for the loop, the five-second rule with the crash save, and an error
// inside the crash save.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/editor/harness.h"

namespace zeb::test {
namespace {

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

TEST_F(Trap, FailingCrashSaveEndsWithoutLooping) {
    std::filesystem::create_directory("zebsalve.zem");  // cannot be written as a file
    Harness h;
    h.type("I");
    h.type("L").type("missing").key("Enter").type("r");
    h.type("L").type("missing").key("Enter").type("r").type("x");
    EXPECT_EQ(h.run(), 3);
    EXPECT_TRUE(h.printed("The model could not be saved in ZEBSALVE.ZEM."));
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
