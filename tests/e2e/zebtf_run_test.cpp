// zebtf as a command: what it prints for the example loop, its refusals on
// standard error with status 1, and its command line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/common/files.h"
#include "tests/common/process.h"
#include "tests/e2e/zebtf_run.h"

namespace {

namespace fs = std::filesystem;
using zeb::testkit::readFile;
using zeb::testkit::shellQuoted;

using Result = zeb::e2e::ZebtfRun;
using zeb::e2e::runZebtf;

const char* const kLoop =
    "y1/u1 = 1 / (s + 2)\n  poles: -2\n  zeros: none\n  gain at s=0: 0.5\nstable\n"
    "y1/u1 step: rise time 1.09861 s, settling time 1.95601 s, overshoot 0 %,\n"
    "    peak 0.5 (approached, not reached), final value 0.5\n"
    "y1/u1 margins: gain margin infinite (no phase crossover),\n"
    "    phase margin infinite (no gain crossover), delay margin infinite,\n"
    "    bandwidth 1.99526 rad/s\n";

TEST(ZebtfRun, TheExampleLoopWithOrWithoutOptionsAndExtension) {
    const fs::path dir = zeb::testkit::freshFolder("zebtf_run_" + std::to_string(getpid()));
    fs::copy_file(fs::path(ZEB_SOURCE_DIR) / "examples" / "loop.zem", dir / "loop.zem");
    // These go to the shell unquoted, so each entry is split into words there. The # in -#2000
    // stands inside a word, so the shell passes it on instead of starting a comment.
    for (const char* args : {"loop.zem", "loop", "-#2000 loop.zem", "loop.zem -ec"}) {
        const Result r = runZebtf(dir, args);
        EXPECT_EQ(r.status, 0) << args;
        EXPECT_EQ(r.out, kLoop) << args;
        EXPECT_EQ(r.err, "") << args;
    }
}

TEST(ZebtfRun, RefusalsAndErrorsGoToStandardErrorWithStatusOne) {
    const fs::path dir = zeb::testkit::freshFolder("zebtf_refuse_" + std::to_string(getpid()));
    std::string loop = readFile(fs::path(ZEB_SOURCE_DIR) / "examples" / "loop.zem");
    const std::string den = " d [1 1]";
    // The example must contain this denominator text: if it does not, find returns npos and
    // replace throws, which fails the test before zebtf is run.
    loop.replace(loop.find(den), den.size(), " d [1 1]+k");
    zeb::testkit::writeFile(dir / "expr.zem", loop);
    fs::copy_file(fs::path(ZEB_SOURCE_DIR) / "examples" / "sketch.zem", dir / "sketch.zem");
    struct Case {
        const char* args;
        // The table expects 1 when the model is missing or cannot be turned into transfer
        // functions, and 2 when the command line itself is unusable.
        int status;
        // Looked for anywhere in standard error, not just at its start.
        const char* errStart;
    } cases[] = {
        {"expr.zem", 1, "Block ZEB 1 (El 3): Den is not a list of numbers\n"},
        {"--json expr.zem", 1, "Block ZEB 1 (El 3): Den is not a list of numbers\n"},
        {"sketch.zem", 1, ""},
        {"missing.zem", 1, "File: missing.zem"},
        {"", 2, "zebtf: no model file\n"},
        {"a.zem b.zem", 2, "zebtf: too many file names: b.zem\n"},
        {"--frobnicate loop.zem", 2, "zebtf: unknown option --frobnicate\n"},
    };
    for (const Case& c : cases) {
        const Result r = runZebtf(dir, c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        // Standard output has to stay empty on a refusal, with --json as well, so that a
        // redirected result never holds a partial answer.
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_NE(r.err.find(c.errStart), std::string::npos) << c.args << "\n" << r.err;
    }
    EXPECT_NE(runZebtf(dir, "sketch.zem").err.find("a sketch has no transfer functions"), std::string::npos);
}

// The JSON of a diagram with a label, a complex pair, a zero function and a
// hidden pole: valid JSON, and read back by Python it holds the exact
// answer.
TEST(ZebtfRun, JsonIsValidAndReadsBackAsTheExactAnswer) {
    const fs::path dir = zeb::testkit::freshFolder("zebtf_json_" + std::to_string(getpid()));
    // u1 (labelled r) -> (s+1)/((s+1)(s^2+2s+5)) -> y1 and a wire u2 -> y2:
    // y1/r = 1/(s^2 + 2 s + 5) with the hidden pole -1, y2/u2 = 1.
    zeb::testkit::writeFile(dir / "pair.zem",
                            "ZEBEDIT Model File. File version\n1.0\n"
                            "El   1    -64      0  0  0 1 1  In \n"
                            "El   2      0      0  8  5 1 4  G(s)   - ZEB  1\n s G\n t G\n n [1 1]\n d [1 3 7 5]\n"
                            "El   3     48      0  0  0 1 2  Out\n"
                            "El   4    -70      8  0  0 1 6  Lab\n s r\n t r\n"
                            "El   5    -64    -40  0  0 1 1  In \n"
                            "El   6     48    -40  0  0 1 2  Out\n"
                            "\nWIRES: Element,Pin => Element,pin. Outputs=pin 1. Inputs=any pin.\n"
                            "1,1,2,2\n2,1,3,1\n5,1,6,1\n");
    // The redirection travels inside the arguments and takes the JSON out of r.out, so a failure
    // here is explained by r.err alone.
    const Result r = runZebtf(dir, "--json pair.zem >out.json");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(zeb::testkit::runShell(dir, "python3 -m json.tool out.json >/dev/null").status, 0)
        << readFile(dir / "out.json");
    // The denominator [1 3 7 5] is (s + 1)(s^2 + 2 s + 5) and the numerator is s + 1, which
    // cancels. That leaves the poles -1 +- 2i, a gain of 1/5 at s = 0, and -1 as the hidden pole.
    // Functions are keyed (output, input), so (1, 2) is the path from u2 to y1, which has no wire
    // and must be zero. Coefficients and gains are compared as text, poles as numbers.
    zeb::testkit::writeFile(dir / "check.py",
                            "import json\n"
                            "j = json.load(open('out.json'))\n"
                            "assert j['inputs'] == [{'number': 1, 'label': 'r'}, {'number': 2, 'label': None}], j['inputs']\n"
                            "assert j['outputs'] == [{'number': 1, 'label': None}, {'number': 2, 'label': None}]\n"
                            "f = {(x['output'], x['input']): x for x in j['functions']}\n"
                            "g = f[(1, 1)]\n"
                            "assert g['num'] == ['1'] and g['den'] == ['1', '2', '5'], g\n"
                            "assert g['gain'] == '1/5', g\n"
                            "assert sorted((p['re'], p['im'], p['multiplicity']) for p in g['poles']) == "
                            "[(-1, -2, 1), (-1, 2, 1)], g['poles']\n"
                            "assert g['zeros'] == []\n"
                            "assert f[(1, 2)]['num'] == ['0'] and f[(1, 2)]['gain'] == '0'\n"
                            "assert f[(2, 2)]['num'] == ['1'] and f[(2, 2)]['poles'] == []\n"
                            "assert j['hidden_poles'] == [{'re': -1, 'im': 0, 'multiplicity': 1}], j['hidden_poles']\n"
                            "assert j['stable'] is True\n"
                            "print('ok')\n");
    // Standard error is merged in, so the traceback of a failed assert becomes part of the output
    // and shows up in the comparison below.
    const zeb::testkit::ShellRun check = zeb::testkit::runShell(dir, "python3 check.py 2>&1");
    EXPECT_EQ(check.output, "ok\n") << readFile(dir / "out.json");
}

}  // namespace
