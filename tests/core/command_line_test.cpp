#include "core/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/exit_status.h"

namespace zeb {
namespace {

ProgramInfo sampleProgram() {
    ProgramInfo info;
    info.name = "zebsample";
    info.usage = "zebsample [OPTIONS] MODEL";
    info.summary = "Does one thing with a model.";
    info.ownOptions = "  --width MM          the figure's width";
    info.longFlags = {"--width"};
    return info;
}

struct FlagCase {
    std::vector<std::string> args;
    std::optional<int> status;
    std::string outStarts;  // what standard output starts with
    std::string errHas;     // a piece of standard error
};

class StandardFlagsTest : public ::testing::TestWithParam<FlagCase> {};

TEST_P(StandardFlagsTest, AnswersHelpVersionAndUnknownFlags) {
    const FlagCase& c = GetParam();
    std::ostringstream out, err;
    EXPECT_EQ(answerStandardFlags(sampleProgram(), c.args, out, err), c.status);
    EXPECT_EQ(out.str().substr(0, c.outStarts.size()), c.outStarts);
    if (c.errHas.empty()) {
        EXPECT_EQ(err.str(), "");
    } else {
        EXPECT_NE(err.str().find(c.errHas), std::string::npos) << err.str();
        EXPECT_NE(err.str().find("usage: zebsample [OPTIONS] MODEL"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, StandardFlagsTest,
    ::testing::Values(
        FlagCase{{"loop.zem", "-ec"}, std::nullopt, "", ""},
        FlagCase{{"--width", "80", "loop.zem"}, std::nullopt, "", ""},
        FlagCase{{"--width=80"}, std::nullopt, "", ""},
        FlagCase{{"--help"}, ExitWritten, "usage: zebsample [OPTIONS] MODEL\n", ""},
        FlagCase{{"loop", "--version"}, ExitWritten, std::string("zebsample ") + toolVersion() + "\n", ""},
        FlagCase{{"--bogus", "--help"}, ExitUsage, "", "zebsample: unknown option --bogus"},
        FlagCase{{"--", "--bogus"}, std::nullopt, "", ""}));

TEST(HelpTextTest, NamesTheSharedOptionsTheStatusesAndTheManual) {
    const std::string help = helpText(sampleProgram());
    for (const char* piece : {"--width MM", "-#", "-TT", "-OO", "-ec", "Exit status:", "  3  quit before converting",
                              "man zebsample"}) {
        EXPECT_NE(help.find(piece), std::string::npos) << piece;
    }
    int lines = 0;
    for (char c : help) lines += c == '\n';
    EXPECT_LE(lines, 40) << "help must fit one screen";
}

}  // namespace
}  // namespace zeb
