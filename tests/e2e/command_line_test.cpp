// Every program's command line as a user types it: --help, --version, an
// unknown flag and too many names, and for the converters a model and an
// output name on the command line with the remaining answers piped in.
#include <gtest/gtest.h>

#include <sstream>

#include "zeblat_run.h"

namespace zeb::e2e {
namespace {

struct Streams {
    int status = -1;
    std::string out, err;
};

// Runs `program` with `args` in `dir`, standard input from `input`, and keeps
// standard output and standard error apart.
Streams runApart(const std::string& program, const fs::path& dir, const std::string& args,
                 const std::string& input = "") {
    writeFile(dir / "stdin.txt", input);
    const std::string bin = quoted((fs::path(ZEB_BIN_DIR) / program).string());
    const ProgramRun run =
        runShell(dir, "(ZEB_HEADLESS=1 " + bin + " " + args + " < stdin.txt > stdout.txt 2> stderr.txt)");
    return {run.status, readFile(dir / "stdout.txt"), readFile(dir / "stderr.txt")};
}

std::vector<std::string> programs() {
    std::vector<std::string> names;
    std::istringstream list(ZEB_PROGRAMS);
    for (std::string name; std::getline(list, name, ',');) names.push_back(name);
    return names;
}

int lineCount(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(CommandLines, EveryProgramAnswersHelpVersionAndRefusesUnknownFlags) {
    ASSERT_GE(programs().size(), 4u);
    for (const std::string& program : programs()) {
        SCOPED_TRACE(program);
        const fs::path dir = scratchDir("flags-" + program);

        // Nothing is asked and no window opens: the answers below are never read.
        const Streams help = runApart(program, dir, "--help -ec", "loop\n");
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.out.rfind("usage: " + program + " ", 0), 0u) << help.out;
        EXPECT_TRUE(contains(help.out, "Exit status:\n  0  the output was written\n")) << help.out;
        EXPECT_TRUE(contains(help.out, "man " + program)) << help.out;
        // The statuses only some programs have: a run ended by a signal, a
        // converter's picture that lacks wires.
        EXPECT_EQ(contains(help.out, "\n  128+N  ended by signal N"), program == "zebedit") << help.out;
        const bool converter = program == "zeblat" || program == "zebpage" || program == "zebplot";
        EXPECT_EQ(contains(help.out, "\n  1  also: a picture written without some of its wires"), converter)
            << help.out;
        EXPECT_LE(lineCount(help.out), 40) << "one screen";
        EXPECT_EQ(help.err, "");

        const Streams version = runApart(program, dir, "--version");
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.out, program + " " + ZEB_VERSION + "\n");
        EXPECT_EQ(version.err, "");

        const Streams bogus = runApart(program, dir, "--bogus -cg", "loop\n");
        EXPECT_EQ(bogus.status, 2);
        EXPECT_EQ(bogus.out, "");
        EXPECT_EQ(lineCount(bogus.err), 2) << bogus.err;
        EXPECT_EQ(bogus.err.rfind(program + ": unknown option --bogus\nusage: " + program + " ", 0), 0u)
            << bogus.err;
    }
}

// --help and --version whose text cannot be written (a full device) end with
// status 1 and say so on standard error, as any output that cannot be written.
TEST(CommandLines, HelpAndVersionToAFullDeviceEndWithStatusOne) {
    for (const std::string& program : programs()) {
        for (const char* flag : {"--help", "--version"}) {
            SCOPED_TRACE(program + " " + flag);
            const fs::path dir = scratchDir("flags-full-" + program);
            const std::string bin = quoted((fs::path(ZEB_BIN_DIR) / program).string());
            const ProgramRun run = runShell(dir, "(ZEB_HEADLESS=1 " + bin + " " + flag + " > /dev/full)");
            EXPECT_EQ(run.status, 1) << run.out;
            EXPECT_EQ(run.out, program + ": standard output cannot be written: No space left on device\n");
        }
    }
}

// The answers after the two file names: RETURN after the preview, keep the
// sizes, RETURN after the second preview, numerator over denominator,
// superscripts, 10 pt, the default text size.
const std::vector<std::string> kRestOfDialog = {"", "", "", "y", "", "", ""};

std::string lines(const std::vector<std::string>& answers) {
    std::string text;
    for (const std::string& a : answers) text += a + "\n";
    return text;
}

struct NamedCase {
    const char* program;
    const char* args;           // after the program name
    std::vector<std::string> piped;
    int status;
    const char* written;        // the file the run must write ("" for none)
    const char* fullyPiped;     // the same conversion with every answer piped, as `args` for it
    std::vector<std::string> pipedEquivalent;
};

TEST(CommandLines, ModelAndOutputNamedOnTheCommandLineAnswerTheirQuestions) {
    const NamedCase cases[] = {
        {"zeblat", "loop.zem loop.tex -cg", kRestOfDialog, 0, "loop.tex", "-cg",
         {"loop.zem", "loop.tex", "", "", "", "y", "", "", ""}},
        {"zeblat", "loop out -ec", kRestOfDialog, 0, "out.tex", "-ec",
         {"loop", "out", "", "", "", "y", "", "", ""}},
        {"zebpage", "-cg loop pic.ps", kRestOfDialog, 0, "pic.ps", "-cg",
         {"loop", "pic.ps", "", "", "", "y", "", "", ""}},
        {"zebplot", "loop.zem plot -cg", {}, 0, "plot.hpg", "-cg", {"loop.zem", "plot"}},
    };
    for (const NamedCase& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.args);
        const fs::path named = scratchDir(std::string("named-") + c.program);
        const fs::path piped = scratchDir(std::string("named-") + c.program + "-piped");
        for (const fs::path& dir : {named, piped})
            fs::copy_file(fixture("zebedit_loop.zem"), dir / "loop.zem");

        const Streams fromLine = runApart(c.program, named, c.args, lines(c.piped));
        const Streams allPiped = runApart(c.program, piped, c.fullyPiped, lines(c.pipedEquivalent));
        EXPECT_EQ(fromLine.status, c.status) << fromLine.out << fromLine.err;
        EXPECT_EQ(allPiped.status, c.status) << allPiped.out;
        const std::string written = readFile(named / c.written);
        EXPECT_FALSE(written.empty());
        EXPECT_EQ(written, readFile(piped / c.written)) << "the same picture either way";

        // The transcripts differ only where a name was given: its question is
        // shown with the answer, as if typed.
        std::string expected = allPiped.out;
        for (const std::string& name : {c.pipedEquivalent[0], c.pipedEquivalent[1]}) {
            const size_t at = expected.find("==> \n");
            ASSERT_NE(at, std::string::npos);
            expected.replace(at, 5, "==> " + name + "\n");
        }
        EXPECT_EQ(fromLine.out, expected);
    }
}

TEST(CommandLines, ZeblatWithTheModelOnlyAsksForEverythingElse) {
    const fs::path dir = scratchDir("model-only");
    fs::copy_file(fixture("zebedit_loop.zem"), dir / "loop.zem");
    std::vector<std::string> answers = {""};  // the default output name
    answers.insert(answers.end(), kRestOfDialog.begin(), kRestOfDialog.end());
    const Streams run = runApart("zeblat", dir, "loop", lines(answers));
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(contains(run.out, "*.ZEM   ==> loop\n")) << run.out;
    EXPECT_TRUE(contains(run.out, "TEX output filename defaulting to  ==> loop.tex")) << run.out;
    EXPECT_FALSE(contains(run.out, "Command line ==>")) << "a model alone is a command line";
    EXPECT_FALSE(readFile(dir / "loop.tex").empty());
}

struct StatusCase {
    const char* program;
    const char* args;
    std::string piped;
    int status;
    const char* says;  // on standard output, or for a wrong command line on standard error
};

TEST(CommandLines, StatusesOfRunsThatDoNotConvert) {
    const StatusCase cases[] = {
        // A model that cannot be read ends the run: the piped answers are
        // meant for its questions, not for another model question.
        {"zeblat", "missing.zem out.tex -cg", lines(kRestOfDialog), 1, "ZEBLAT stopped, no TEX file written."},
        {"zebpage", "missing -cg", "\n" + lines(kRestOfDialog), 1,
         "ZEBPAGE stopped, no PostScript file written."},
        {"zebplot", "missing.zem -cg", "\n", 1, "ZEBPLOT stopped, no HPGL file written."},
        // The answers run out.
        {"zeblat", "loop.zem -cg", "", 2, "End of input: ZEBLAT stopped, no TEX file written."},
        {"zebplot", "loop -cg", "", 2, "End of input: ZEBPLOT stopped, no HPGL file written."},
        // Quit at the model question (typed, not named).
        {"zeblat", "-cg", "\n", 3, "Null file. Quitting."},
        // A wrong command line.
        {"zeblat", "loop.zem loop.tex extra -cg", "", 2, "zeblat: too many file names: extra\n"},
        {"zebplot", "a b c", "", 2, "zebplot: too many file names: c\n"},
        {"zebedit", "--script", "", 2, "zebedit: --script needs a file name\n"},
        {"zebedit", "--view sideways loop.zem", "", 2, "zebedit: --view takes modern or classic\n"},
        {"zebedit", "loop.zem --view", "", 2, "zebedit: --view takes modern or classic\n"},
        {"zebedit", "--blocks=wide loop.zem", "", 2, "zebedit: --blocks takes titles, fraction or numbers\n"},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.args);
        const fs::path dir = scratchDir(std::string("status-") + c.program);
        fs::copy_file(fixture("zebedit_loop.zem"), dir / "loop.zem");
        const Streams run = runApart(c.program, dir, c.args, c.piped);
        EXPECT_EQ(run.status, c.status) << run.out << run.err;
        EXPECT_TRUE(contains(c.status == 2 && run.out.empty() ? run.err : run.out, c.says))
            << run.out << run.err;
        for (const char* ext : {"tex", "ps", "hpg"}) {
            EXPECT_FALSE(fs::exists(dir / (std::string("out.") + ext)));
            EXPECT_FALSE(fs::exists(dir / (std::string("missing.") + ext)));
        }
    }
}

// ZEBTF computes and prints: it needs no picture, window or drawing library,
// so that it runs where only the arithmetic libraries are installed.
TEST(CommandLines, ZebtfLinksNoImageOrDrawingLibrary) {
    const fs::path dir = scratchDir("zebtf-links");
    const std::string bin = quoted((fs::path(ZEB_BIN_DIR) / "zebtf").string());
    const ProgramRun run = runShell(dir, "ldd " + bin + " > libs.txt");
    ASSERT_EQ(run.status, 0);
    const std::string libs = readFile(dir / "libs.txt");
    ASSERT_TRUE(contains(libs, "libflint")) << libs;
    for (const char* lib : {"libpng", "libz.", "libcairo", "libSDL", "libfreetype"}) {
        EXPECT_FALSE(contains(libs, lib)) << lib << " in\n" << libs;
    }
}

}  // namespace
}  // namespace zeb::e2e
