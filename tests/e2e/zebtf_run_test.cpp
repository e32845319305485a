// zebtf as a command: what it prints for the example loop, its refusals on
// standard error with status 1, and its command line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/common/files.h"
#include "tests/common/process.h"

namespace {

namespace fs = std::filesystem;
using zeb::testkit::readFile;
using zeb::testkit::shellQuoted;

struct Result {
    int status;
    std::string out, err;
};

// The shell splits args into words, so "loop.zem -ec" arrives as two arguments; the # in -#2000
// begins no comment because it stands inside a word. Standard error goes to a file in dir, written
// afresh by each run, and is read back after the command ends. Standard input is /dev/null, so a
// program that reads it meets the end at once.
Result zebtf(const fs::path& dir, const std::string& args) {
    const std::string program = shellQuoted((fs::path(ZEB_BIN_DIR) / "zebtf").string());
    const zeb::testkit::ShellRun r =
        zeb::testkit::runShell(dir, "{ " + program + " " + args + " 2>stderr.txt </dev/null; }");
    return {r.status, r.output, readFile(dir / "stderr.txt")};
}

// With G = 1/(s + 1) and negative feedback the loop is G/(1 + G) = 1/(s + 2). The gain .5 is its
// value at s = 0.
const char* const kLoop = "y1/u1 = 1 / (s + 2)\n  poles: -2\n  zeros: none\n  gain: .5\nstable\n";

TEST(ZebtfRun, TheExampleLoopWithOrWithoutOptionsAndExtension) {
    const fs::path dir = zeb::testkit::freshFolder("zebtf_run_" + std::to_string(getpid()));
    fs::copy_file(fs::path(ZEB_SOURCE_DIR) / "examples" / "loop.zem", dir / "loop.zem");
    for (const char* args : {"loop.zem", "loop", "-#2000 loop.zem", "loop.zem -ec"}) {
        const Result r = zebtf(dir, args);
        EXPECT_EQ(r.status, 0) << args;
        EXPECT_EQ(r.out, kLoop) << args;
        EXPECT_EQ(r.err, "") << args;
    }
}

TEST(ZebtfRun, RefusalsAndErrorsGoToStandardErrorWithStatusOne) {
    const fs::path dir = zeb::testkit::freshFolder("zebtf_refuse_" + std::to_string(getpid()));
    std::string loop = readFile(fs::path(ZEB_SOURCE_DIR) / "examples" / "loop.zem");
    const std::string den = " d [1 1]";
    // If the example no longer holds this text, find gives npos and replace throws, so the test
    // cannot go on with an unchanged model.
    loop.replace(loop.find(den), den.size(), " d [1 1]+k");
    zeb::testkit::writeFile(dir / "expr.zem", loop);
    fs::copy_file(fs::path(ZEB_SOURCE_DIR) / "examples" / "sketch.zem", dir / "sketch.zem");
    struct Case {
        const char* args;
        // Status 1 goes with a model that cannot be read or used, 2 with a faulty command line.
        int status;
        // Searched for anywhere in standard error, not just at its start.
        const char* errStart;
    } cases[] = {
        {"expr.zem", 1, "Block 1: Den is not a list of numbers\n"},
        {"sketch.zem", 1, ""},
        {"missing.zem", 1, "File: missing.zem"},
        {"", 2, "zebtf: no model file\n"},
        {"a.zem b.zem", 2, "zebtf: too many file names: b.zem\n"},
        {"--frobnicate loop.zem", 2, "zebtf: unknown option --frobnicate\n"},
    };
    for (const Case& c : cases) {
        const Result r = zebtf(dir, c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_NE(r.err.find(c.errStart), std::string::npos) << c.args << "\n" << r.err;
    }
    EXPECT_NE(zebtf(dir, "sketch.zem").err.find("a sketch has no transfer functions"), std::string::npos);
}

}  // namespace
