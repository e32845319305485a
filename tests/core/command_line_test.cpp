/*
 * Checks how command-line words are sorted into standard flags, the program's own long flags and
 * file names, and what the help text must hold. answerStandardFlags gets the program described by
 * sampleProgram and two string streams; an empty optional means it left the command line to the
 * program. Flag cases share one parameterized test, while the name limit has its own.
 */
#include "core/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/exit_status.h"
#include "tests/common/case_names.h"

namespace zeb {
namespace {

using zeb::testkit::PrintTo;

ProgramInfo sampleProgram() {
    ProgramInfo info;
    info.name = "zebsample";
    info.usage = "zebsample [OPTIONS] MODEL";
    info.summary = "Does one thing with a model.";
    info.ownOptions = "  --width MM          the figure's width";
    // This one entry covers both spellings: the cases below expect "--width 80" and "--width=80"
    // to pass.
    info.longFlags = {"--width"};
    return info;
}

struct FlagCase {
    const char* name;
    std::vector<std::string> args;
    std::optional<int> status;
    // Left empty, this checks nothing, because a prefix of length 0 matches; an empty errHas
    // instead demands a silent error stream.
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

// An unknown flag ahead of "--help" wins and gives ExitUsage, yet the same word after "--" is no
// flag and passes. Single-dash words such as "-ec" are not reported as unknown.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, StandardFlagsTest,
    ::testing::Values(
        FlagCase{"AModelAndOptions", {"loop.zem", "-ec"}, std::nullopt, "", ""},
        FlagCase{"AnOwnFlagAndItsValue", {"--width", "80", "loop.zem"}, std::nullopt, "", ""},
        FlagCase{"AnOwnFlagWithEquals", {"--width=80"}, std::nullopt, "", ""},
        FlagCase{"Help", {"--help"}, ExitWritten, "usage: zebsample [OPTIONS] MODEL\n", ""},
        FlagCase{"VersionAfterAModel", {"loop", "--version"}, ExitWritten, std::string("zebsample ") + toolVersion() + "\n", ""},
        FlagCase{"AnUnknownFlagBeforeHelp", {"--bogus", "--help"}, ExitUsage, "", "zebsample: unknown option --bogus"},
        FlagCase{"EverythingAfterTwoDashes", {"--", "--bogus"}, std::nullopt, "", ""}), zeb::testkit::CaseName());

TEST(FileNamesTest, WordsWithoutALeadingDashAndEverythingAfterTwoDashes) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> names;
    };
    // An empty word is no name, and a dash inside a word does not make it an option.
    const Case cases[] = {
        {{"-cg", "loop.zem", "-#300", "loop.tex"}, {"loop.zem", "loop.tex"}},
        {{"my-ec.zem", "-X12"}, {"my-ec.zem"}},
        {{"--", "-odd.zem", "out"}, {"-odd.zem", "out"}},
        {{"", "-ec"}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(fileNames(c.args), c.names);
}

TEST(StandardFlagsTest, RefusesMoreFileNamesThanTheProgramTakes) {
    ProgramInfo info = sampleProgram();
    info.mostNames = 2;
    std::ostringstream out, err;
    EXPECT_EQ(answerStandardFlags(info, {"a.zem", "-cg", "b.tex"}, out, err), std::nullopt);
    EXPECT_EQ(err.str(), "");
    // A value set apart from "-#" counts as a name, so a.zem, b.tex and 300 make three against a
    // limit of two, and the message names the third.
    EXPECT_EQ(answerStandardFlags(info, {"a.zem", "b.tex", "-#", "300"}, out, err), ExitUsage);
    EXPECT_EQ(err.str(), "zebsample: too many file names: 300\nusage: zebsample [OPTIONS] MODEL\n");
    EXPECT_EQ(out.str(), "");
}

TEST(HelpTextTest, NamesTheSharedOptionsTheStatusesAndTheManual) {
    const std::string help = helpText(sampleProgram());
    for (const char* piece : {"--width MM", "-#", "-TT", "-OO", "-ec", "Exit status:", "  3  quit before converting",
                              "man zebsample"}) {
        EXPECT_NE(help.find(piece), std::string::npos) << piece;
    }
    // Counts newline characters, so a last line without one would not add to the total.
    int lines = 0;
    for (char c : help) lines += c == '\n';
    EXPECT_LE(lines, 40) << "help must fit one screen";
}

}  // namespace
}  // namespace zeb
