// The MATLAB/Octave export end to end: zebedit runs headless on a key script,
// writes the .m script with "B", and GNU Octave runs it with support/zebbuild.m.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/common/files.h"
#include "tests/common/octave.h"
#include "tests/common/process.h"

namespace {

namespace fs = std::filesystem;

using zeb::testkit::readFile;

fs::path fixture(const std::string& name) {
    return fs::path(ZEB_TEST_DATA) / "e2e" / "fixtures" / "octave" / name;
}

fs::path freshDir(const std::string& name) {
    return zeb::testkit::freshFolder("octave_e2e_" + std::to_string(getpid()) + "_" + name);
}

std::string quoted(const fs::path& p) { return zeb::testkit::shellQuoted(p); }

using RunResult = zeb::testkit::ShellRun;
using zeb::testkit::runShell;

// zebedit on a key script, with the clock fixed so the script's stamp is known.
RunResult runZebedit(const fs::path& dir, const fs::path& keys, const std::string& model = "") {
    const fs::path program = fs::path(ZEB_BIN_DIR) / "zebedit";
    return runShell(dir, "ZEB_CLOCK='12-21-1990 10:00:00' " + quoted(program) +
                             " --headless --script " + quoted(keys) + " " + model + " -cg");
}

using zeb::testkit::haveOctave;
using zeb::testkit::reportedError;
using zeb::testkit::runOctave;

const char* const kCompare = zeb::testkit::kCompareWithH;

TEST(OctaveExport, KeyDrawnFeedbackLoopGivesTheDocumentedScriptAndOneOverSPlusTwo) {
    ASSERT_TRUE(haveOctave()) << "octave-cli is not installed (tools/install-deps)";
    const fs::path dir = freshDir("loop");
    const RunResult editor = runZebedit(dir, fixture("loop.keys"));
    ASSERT_TRUE(fs::exists(dir / "loop.m")) << editor.output;
    EXPECT_EQ(readFile(dir / "loop.m"), readFile(fixture("loop.m")));

    const RunResult octave = runOctave(
        dir, std::string("loop\nH = @(s) 1 / (s + 2);\n") + kCompare +
                 "[z, p, k] = zpkdata(sys, 'v');\n"
                 "printf('ZEROS %d POLES %s GAIN %g\\n', numel(z), mat2str(p'), k);\n");
    EXPECT_LT(reportedError(octave.output, "1 1"), 1e-12) << octave.output;
    EXPECT_NE(octave.output.find("ZEROS 0 POLES -2 GAIN 1"), std::string::npos) << octave.output;
}

TEST(OctaveExport, LoadedTwoInputTwoOutputModelMatchesTheHandDerivedOne) {
    // mimo.zem: u1 branches at a junction into summers S1 (+) and S2 (+); u2
    // enters S1 negated; S1 feeds G1 = 1/(s+1), whose output branches into
    // G2 = 2/(s+3) (to y1) and into S2 (to y2):
    //   y1 = G2 G1 (u1 - u2),  y2 = G1 (u1 - u2) + u1.
    ASSERT_TRUE(haveOctave()) << "octave-cli is not installed (tools/install-deps)";
    const fs::path dir = freshDir("mimo");
    fs::copy_file(fixture("mimo.zem"), dir / "mimo.zem");
    std::ofstream(dir / "export.keys") << "type B\nline mimo\n";
    const RunResult editor = runZebedit(dir, dir / "export.keys", "mimo.zem");
    ASSERT_TRUE(fs::exists(dir / "mimo.m")) << editor.output;
    const std::string script = readFile(dir / "mimo.m");
    EXPECT_NE(script.find("%Loaded from file : mimo.zem\r\n"), std::string::npos) << script;

    const RunResult octave = runOctave(
        dir, std::string("mimo\n"
                         "G1 = @(s) 1 / (s + 1); G2 = @(s) 2 / (s + 3);\n"
                         "H = @(s) [G2(s)*G1(s), -G2(s)*G1(s); G1(s) + 1, -G1(s)];\n") +
                 kCompare);
    EXPECT_LT(reportedError(octave.output, "2 2"), 1e-12) << octave.output << script;
}

}  // namespace
