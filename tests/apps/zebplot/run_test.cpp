// The whole ZEBPLOT run in-process: what the user sees and hears at the end,
// and what a stopped run leaves behind.
#include "apps/zebplot/zebplot.h"

#include <gtest/gtest.h>

#include "tests/common/files.h"
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/zebplot_run.h"
#include "tests/hpgl/recording.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;
using test::RecordingConsole;

using zebplot_test::readFile;

// The path has no extension: it is given to the run as it stands, and .hpg is appended to reach
// the reference plot.
const fs::path workedModel = fs::path(ZEB_TEST_DATA) / "e2e" / "fixtures" / "zebplot" / "worked";

// Gives each test its own folder and removes it afterwards. Because the folder starts fresh,
// anything found in it after a run was put there by that run.
class ZebplotRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument makes setenv replace a value already present in the environment.
        setenv("ZEB_HEADLESS", "1", 1);  // the preview never opens a window here
        dir = testkit::freshFolder("zebplot_run");
    }
    void TearDown() override { fs::remove_all(dir); }

    // The file names are not on the command line: the run asks for them and takes them from the
    // answers the console was built with, first the model, then the plot.
    int run(RecordingConsole& console) { return runZebplot({"-cg"}, console); }

    fs::path dir;
};

TEST_F(ZebplotRun, WrittenPlotEndsWithOneShortBeepAndTheReport) {
    const fs::path plot = dir / "out.hpg";
    RecordingConsole console({workedModel.string(), plot.string()});
    // Stops here on a failed run, with the console text as the explanation, before the plot is
    // read.
    ASSERT_EQ(run(console), ExitWritten) << console.output();
    EXPECT_EQ(readFile(plot), readFile(workedModel.string() + ".hpg"));
    // Comparing the whole list also fails on a second tone, not just on a wrong one.
    EXPECT_EQ(console.tones, (std::vector<RecordingConsole::Tone>{{2000, 0.2}}));
    const std::string tail = "..\nHPGL FILE WRITTEN. Vectors =  2 \nBye from ZEBPLOT\n";
    const std::string& out = console.output();
    // Must come before the substr below: with a shorter output the unsigned subtraction would wrap
    // to a huge position and substr would throw.
    ASSERT_GE(out.size(), tail.size()) << out;
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail) << out;
}

TEST_F(ZebplotRun, StoppedRunNamesTheFileSoundsNothingAndLeavesNoFile) {
    struct Case {
        const char* what;
        std::vector<std::string> answers;
        int status;
        std::string message;
    };
    const std::string missing = (dir / "nosuch.zem").string();
    // The nofolder part is never created, so the plot cannot be opened for writing there.
    const std::string noFolder = (dir / "nofolder" / "out.hpg").string();
    const Case cases[] = {
        {"missing model", {missing}, ExitError, "File: " + missing + "\n"},
        {"missing output folder", {workedModel.string(), noFolder}, ExitError,
         "File: " + noFolder + "\n"},
        {"answers run out", {workedModel.string()}, ExitEndOfInput, "End of input"},
    };
    // The cases share one folder, so it is checked after each run. A stopped run may leave neither
    // a partial plot nor a newly made nofolder.
    for (const Case& c : cases) {
        RecordingConsole console(c.answers);
        EXPECT_EQ(run(console), c.status) << c.what << "\n" << console.output();
        // Two cases end with the same status, so the file named in the message is what tells them
        // apart.
        EXPECT_NE(console.output().find(c.message), std::string::npos)
            << c.what << "\n" << console.output();
        EXPECT_NE(console.output().find("no HPGL file written"), std::string::npos) << c.what;
        EXPECT_TRUE(console.tones.empty()) << c.what;
        EXPECT_TRUE(fs::is_empty(dir)) << c.what;
    }
}

}  // namespace
}  // namespace zeb
