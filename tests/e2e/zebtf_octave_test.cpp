// ZEBTF against Octave: for a table of diagrams, the transfer functions that
// zebtf --json writes are compared with minreal(tf(sys)) of the model that the
// exported script builds with zebbuild: the same poles and zeros (1e-8
// relative), the same frequency response at several points (1e-9 relative),
// the same gain at s = 0 and the same verdict on stability.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/model.h"
#include "core/modelfile.h"
#include "platform/files.h"
#include "platform/quiet_console.h"
#include "tests/common/diagram.h"
#include "tests/common/files.h"
#include "tests/common/octave.h"
#include "tests/common/process.h"
#include "tests/e2e/zebtf_diagrams.h"
#include "tests/e2e/zebtf_run.h"

namespace {

namespace fs = std::filesystem;
using zeb::Model;
using zeb::testkit::Diagram;
using zeb::testkit::cascadeWithDisturbance;
using zeb::testkit::saveDiagram;
using zeb::testkit::readFile;
using zeb::testkit::runShell;
using zeb::testkit::shellQuoted;

// The process id keeps two runs of this test program at the same time in separate folders, and the
// name keeps the tests of one run apart.
fs::path freshDir(const std::string& name) {
    return zeb::testkit::freshFolder("zebtf_e2e_" + std::to_string(getpid()) + "_" + name);
}

using TfRun = zeb::e2e::ZebtfRun;
using zeb::e2e::runZebtf;

// --- The diagrams ---------------------------------------------------------------
//
// Pins: a block's input is pin 2, a summer's inputs are pins 2..4; every
// element's output is pin 1. Inputs and outputs higher up get lower numbers.

void series(Diagram& d) {
    // Coefficients are listed from the highest power of s down, so "[1 3]" is s + 3. The product
    // is 2/((s + 1)(s + 3)): poles at -1 and -3, no zeros, gain 2/3 at s = 0.
    const int u = d.input(-64, 0);
    const int g1 = d.block(-32, 0, "G1", "1", "[1 1]");
    const int g2 = d.block(16, 0, "G2", "2", "[1 3]");
    const int y = d.output(48, 0);
    d.wire(u, g1, 2);
    d.wire(g1, g2, 2);
    d.wire(g2, y);
}

// G1 - G2 = (1 - s) / ((s + 1)(s + 3)): a zero in the right half plane.
void parallel(Diagram& d) {
    const int u = d.input(-80, 0);
    const int j = d.junction(-56, 0);
    const int g1 = d.block(-24, 16, "G1", "1", "[1 1]");
    const int c = d.corner(-56, -16);
    const int g2 = d.block(-24, -16, "G2", "2", "[1 3]");
    const int s = d.summer(16, 0);
    const int y = d.output(48, 0);
    d.wire(u, j);
    d.wire(j, g1, 2);
    d.wire(j, c);
    d.wire(c, g2, 2);
    d.wire(g1, s, 2);
    // The last argument inverts the signal at the summer; this makes it G1 - G2. Without it the
    // sum would be (3s + 5)/((s + 1)(s + 3)), with its zero in the left half plane.
    d.wire(g2, s, 4, true);
    d.wire(s, y);
}

// An inner loop around P1 inside an outer loop around everything, both fed
// back through a junction and two corners.
void nestedLoops(Diagram& d) {
    // The inner loop reduces to P1/(1 + P1) = 1/(s + 2). With C and P2 the forward path is (s +
    // 3)/(s(s + 2)(s + 5)), and unity negative feedback gives (s + 3)/(s^3 + 7s^2 + 11s + 3),
    // whose gain at s = 0 is 1.
    const int u = d.input(-112, 0);
    const int s1 = d.summer(-88, 0);
    const int c = d.block(-56, 0, "C", "[1 3]", "[1 5]");
    const int s2 = d.summer(-24, 0);
    const int p1 = d.block(8, 0, "P1", "1", "[1 1]");
    const int j1 = d.junction(32, 0);
    const int p2 = d.block(56, 0, "P2", "1", "[1 0]");
    const int j2 = d.junction(80, 0);
    const int y = d.output(104, 0);
    const int i1 = d.corner(32, -24);
    const int i2 = d.corner(-24, -24);
    d.wire(u, s1, 3);
    d.wire(s1, c, 2);
    d.wire(c, s2, 3);
    d.wire(s2, p1, 2);
    d.wire(p1, j1);
    d.wire(j1, p2, 2);
    d.wire(p2, j2);
    d.wire(j2, y);
    d.wire(j1, i1);
    d.wire(i1, i2);
    d.wire(i2, s2, 4, true);
    d.feedback(j2, s1, -48, true);
}

// y1 = u1 - u2 (a summer alone: direct feed-through), y2 = G u1 + u2 with
// G = (s + 3)/(s + 1), which feeds through as well.
void twoByTwoFeedThrough(Diagram& d) {
    // The heights fix the numbering that the pairs are compared by: u1 and y1 lie above u2 and y2.
    // The four functions, by output row, are 1 and -1, then G and 1. Three of them are constants,
    // so their lists of poles and zeros are empty on both sides.
    const int u1 = d.input(-80, 32);
    const int u2 = d.input(-80, -32);
    const int j1 = d.junction(-56, 32);
    const int j2 = d.junction(-56, -32);
    const int s1 = d.summer(0, 32);
    const int g = d.block(-24, 0, "G", "[1 3]", "[1 1]");
    const int s2 = d.summer(16, -16);
    const int y1 = d.output(48, 32);
    const int y2 = d.output(48, -16);
    d.wire(u1, j1);
    d.wire(u2, j2);
    d.wire(j1, s1, 3);
    d.wire(j2, s1, 4, true);
    d.wire(j1, g, 2);
    d.wire(g, s2, 3);
    d.wire(j2, s2, 4);
    d.wire(s1, y1);
    d.wire(s2, y2);
}

// An integrator with a gain of 2 in its feedback path: 1/(s + 2).
void integratorLoop(Diagram& d) {
    // K is a block with a constant denominator, so the return path adds no state. The loop is
    // (1/s)/(1 + 2/s), which has a gain of 1/2 at s = 0 although the integrator alone has none.
    const int u = d.input(-80, 0);
    const int s = d.summer(-56, 0);
    const int i = d.block(-24, 0, "I", "1", "[1 0]");
    const int j = d.junction(8, 0);
    const int y = d.output(32, 0);
    const int c1 = d.corner(8, -24);
    const int k = d.block(-24, -24, "K", "[2]", "1");
    const int c2 = d.corner(-56, -24);
    d.wire(u, s, 3);
    d.wire(s, i, 2);
    d.wire(i, j);
    d.wire(j, y);
    d.wire(j, c1);
    d.wire(c1, k, 2);
    d.wire(k, c2);
    d.wire(c2, s, 4, true);
}

// Positive feedback around 2/(s + 1): 2/(s - 1).
void unstableLoop(Diagram& d) {
    const int u = d.input(-80, 0);
    const int s = d.summer(-56, 0);
    const int g = d.block(-24, 0, "G", "2", "[1 1]");
    const int j = d.junction(8, 0);
    const int y = d.output(32, 0);
    d.wire(u, s, 3);
    d.wire(s, g, 2);
    d.wire(g, j);
    d.wire(j, y);
    // No inverting argument here, unlike the outer loop of nestedLoops: the signal is added, and
    // 2/(s + 1) over 1 - 2/(s + 1) puts the pole at +1. The gain at s = 0 is still finite, -2, so
    // only the verdict on stability shows that the loop diverges.
    d.feedback(j, s, -24);
}

// (s + a)/(s + 2) then 1/(s + a): 1/(s + 2), with the pole at -a hidden.
void cancellation(Diagram& d, const std::string& factor) {
    // The same factor is the numerator of G1 and the denominator of G2, so the two always cancel
    // exactly. With "[1 1]" the hidden pole is at -1, with "[1 -1]" at +1; the function from u to
    // y is 1/(s + 2) in both cases.
    const int u = d.input(-80, 0);
    const int g1 = d.block(-48, 0, "G1", factor, "[1 2]");
    const int g2 = d.block(0, 0, "G2", "1", factor);
    const int y = d.output(32, 0);
    d.wire(u, g1, 2);
    d.wire(g1, g2, 2);
    d.wire(g2, y);
}

// A loop of feed-through: u - y through K1 K2 (K1 K2 = gain), fed back with
// `inverted`. With gain 1 and positive feedback it has no solution.
void algebraicLoop(Diagram& d, const std::string& k2den, bool inverted, const std::string& dynamics) {
    const int u = d.input(-96, 0);
    const int s = d.summer(-72, 0);
    const int k1 = d.block(-40, 0, "K1", "2", "1");
    // With empty dynamics K2 is the constant 1/k2den and the loop has no state. Otherwise K2 is (s
    // + 1)/dynamics and k2den is not used. For "[1 2]" with inverted feedback the result is 2(s +
    // 1)/(3s + 4): at high frequency K1 K2 tends to 2, and 1 + 2 is not zero, so the loop can be
    // solved.
    const int k2 = d.block(-8, 0, "K2", dynamics.empty() ? "1" : "[1 1]",
                           dynamics.empty() ? k2den : dynamics);
    const int j = d.junction(24, 0);
    const int y = d.output(48, 0);
    const int c1 = d.corner(24, -24);
    const int c2 = d.corner(-72, -24);
    d.wire(u, s, 3);
    d.wire(s, k1, 2);
    d.wire(k1, k2, 2);
    d.wire(k2, j);
    d.wire(j, y);
    d.wire(j, c1);
    d.wire(c1, c2);
    d.wire(c2, s, 4, inverted);
}

// The name serves as model file, JSON file, exported script, Octave command and tag in the output.
// It must therefore be unique in the table, a valid Octave identifier and free of blanks.
struct Case {
    const char* name;
    std::function<void(Diagram&)> build;  // null: examples/loop.zem
};

// Built once, on the first call, and returned by reference. The test goes through it twice, first
// to produce the files and then to read the results. Builders that take more than a Diagram are
// wrapped in a lambda that fixes their other arguments.
const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        {"loop", nullptr},
        {"series", series},
        {"parallel", parallel},
        {"cascade", cascadeWithDisturbance},
        {"nested", nestedLoops},
        {"mimo", twoByTwoFeedThrough},
        {"integrator", integratorLoop},
        {"unstable", unstableLoop},
        {"cancel", [](Diagram& d) { cancellation(d, "[1 1]"); }},
        {"cancelunstable", [](Diagram& d) { cancellation(d, "[1 -1]"); }},
        {"algebraic", [](Diagram& d) { algebraicLoop(d, "", true, "[1 2]"); }},
    };
    return table;
}

// --- zebtf --json read by Octave ---------------------------------------------------

const char* const kHelpers =
    "1;\n"
    "function ok = sameRoots(ours, theirs)\n"
    "  ours = ours(:); theirs = theirs(:);\n"
    "  ok = numel(ours) == numel(theirs);\n"
    "  used = false(size(theirs));\n"
    "  for k = 1:numel(ours)\n"
    "    if ~ok, break; end\n"
    "    gap = abs(theirs - ours(k)); gap(used) = Inf;\n"
    "    [m, at] = min(gap);\n"
    "    ok = m <= 1e-8 * max(1, abs(theirs(at)));\n"
    "    used(at) = true;\n"
    "  end\n"
    "end\n"
    "function r = rootsOf(list)\n"
    "  r = [];\n"
    "  if isempty(list), return; end\n"
    "  if ~iscell(list), list = num2cell(list); end\n"
    "  for k = 1:numel(list)\n"
    "    r = [r; repmat(complex(list{k}.re, list{k}.im), list{k}.multiplicity, 1)];\n"
    "  end\n"
    "end\n"
    "function v = rationals(list)\n"
    "  v = cellfun(@str2num, cellstr(list))(:).';\n"
    "end\n"
    "function checkAll(name, file, a, b, c, d, T)\n"
    "  J = jsondecode(fileread(file));\n"
    "  F = J.functions; if ~iscell(F), F = num2cell(F); end\n"
    "  for q = 1:numel(F)\n"
    "    f = F{q}; j = f.output; i = f.input;\n"
    "    nums = rationals(f.num); dens = rationals(f.den);\n"
    "    [z, p] = zpkdata(T(j, i), 'v');\n"
    "    ferr = 0;\n"
    "    for s0 = [0.3, 1i, 2+3i, -0.5+0.7i, 10i]\n"
    "      G = c(j, :) * ((s0 * eye(size(a)) - a) \\ b(:, i)) + d(j, i);\n"
    "      ferr = max(ferr, abs(polyval(nums, s0) / polyval(dens, s0) - G) / max(abs(G), 1e-300));\n"
    "    end\n"
    "    if strcmp(f.gain, 'inf')\n"
    "      kok = any(abs(p) < 1e-8);\n"
    "    else\n"
    "      K = str2num(f.gain);\n"
    "      kok = abs(K - dcgain(T(j, i))) <= 1e-9 * max(1, abs(K));\n"
    "    end\n"
    "    if all(nums == 0), zok = isempty(z); else zok = sameRoots(rootsOf(f.zeros), z); end\n"
    "    printf('CASE %s PAIR %d %d POLES %d ZEROS %d GAIN %d FREQ %.3g\\n', name, j, i, ...\n"
    "           sameRoots(rootsOf(f.poles), p), zok, kok, ferr);\n"
    "  end\n"
    "  printf('CASE %s STABLE %d OURS %d\\n', name, all(real(eig(a)) < 0), J.stable);\n"
    "end\n";

// The first loop writes model, JSON and exported script for each case and appends its check to one
// Octave program; Octave then starts once for the whole table. The second loop finds each case's
// lines in the printed output.
TEST(ZebtfOctave, EveryDiagramOfTheTableAgreesWithZebbuildAndMinreal) {
    ASSERT_TRUE(zeb::testkit::haveOctave()) << "octave-cli is not installed (tools/install-deps)";
    const fs::path dir = freshDir("table");
    std::string octave = kHelpers;
    for (const Case& c : cases()) {
        const std::string model = std::string(c.name) + ".zem";
        if (c.build) {
            Model m(200);
            Diagram d{m};
            c.build(d);
            saveDiagram(m, dir / model);
        } else {
            // copy_file throws if the target exists, so this relies on the folder being new.
            fs::copy_file(fs::path(ZEB_SOURCE_DIR) / "examples" / "loop.zem", dir / model);
        }
        // The redirection travels inside the arguments and puts the JSON into the file that
        // checkAll opens by name.
        const TfRun tf = runZebtf(dir, "--json " + model + " >" + c.name + ".json");
        ASSERT_EQ(tf.status, 0) << c.name << "\n" << tf.err;

        // The temporary stream is closed at the end of this statement, so the keys are on disk
        // before zebedit starts. Each case overwrites the file of the one before.
        std::ofstream(dir / "export.keys") << "type B\nline " << c.name << "\n";
        const zeb::testkit::ShellRun editor =
            runShell(dir, shellQuoted((fs::path(ZEB_BIN_DIR) / "zebedit").string()) +
                              " --headless --script export.keys " + model + " -cg");
        // The script itself is the test of the export: the Octave program calls it by name, and
        // stopping here shows zebedit's output instead of a later Octave error.
        ASSERT_TRUE(fs::exists(dir / (std::string(c.name) + ".m"))) << editor.output;

        // clear -v removes variables but keeps the helper functions defined at the top, so a
        // script that fails to set a, b, c, d or sys cannot pass with the values of the previous
        // case.
        octave += "clear -v\n" + std::string(c.name) + "\nT = minreal(tf(sys));\n";
        // Poles, zeros and finite gains are compared with T, but the frequency response is
        // computed from a, b, c, d directly, so rounding in minreal does not enter it. A gain of
        // 'inf' is accepted when T has a pole within 1e-8 of zero.
        octave += "checkAll('" + std::string(c.name) + "', '" + c.name + ".json', a, b, c, d, T);\n";
    }
    const zeb::testkit::ShellRun run = zeb::testkit::runOctave(dir, octave);

    for (const Case& c : cases()) {
        // The word PAIR belongs to the tag: it keeps "cancel" from also matching the lines of
        // "cancelunstable".
        const std::string tag = std::string("CASE ") + c.name + " PAIR ";
        int pairs = 0;
        for (size_t at = run.output.find(tag); at != std::string::npos; at = run.output.find(tag, at + 1)) {
            ++pairs;
            std::istringstream fields(run.output.substr(at + tag.size()));
            std::string word;
            int j = 0, i = 0, poles = 0, zeros = 0, gain = 0;
            double freq = 1;
            // After the tag a line reads like "2 1 POLES 1 ZEROS 1 GAIN 1 FREQ 3e-15": output,
            // input, then labels, which word swallows, each followed by its value.
            fields >> j >> i >> word >> poles >> word >> zeros >> word >> gain >> word >> freq;
            const std::string what = tag + std::to_string(j) + " " + std::to_string(i);
            EXPECT_EQ(poles, 1) << what << "\n" << run.output;
            EXPECT_EQ(zeros, 1) << what << "\n" << run.output;
            EXPECT_EQ(gain, 1) << what;
            EXPECT_LT(freq, 1e-9) << what;
        }
        // If Octave stops early the loop above finds nothing and checks nothing; this makes such a
        // case fail.
        EXPECT_GT(pairs, 0) << c.name << "\n" << run.output;
        const std::string stableTag = std::string("CASE ") + c.name + " STABLE ";
        const size_t at = run.output.find(stableTag);
        ASSERT_NE(at, std::string::npos) << run.output;
        // The starting values differ, so a line cut off before its numbers cannot count as
        // agreement.
        int theirs = -1, ours = -2;
        std::string word;
        std::istringstream(run.output.substr(at + stableTag.size())) >> theirs >> word >> ours;
        // Octave's verdict comes from the eigenvalues of a, not from the poles of T, so a mode in
        // a that minreal cancels still counts. That is what "cancelunstable" is for: 1/(s + 2) by
        // itself looks stable.
        EXPECT_EQ(theirs, ours) << c.name;
    }
}

// With K1 K2 = 1 and positive feedback the loop demands y = u + y, which no y satisfies unless u
// is zero. Both programs must report this rather than return numbers.
TEST(ZebtfOctave, AnAlgebraicLoopWithoutSolutionIsRefusedByZebtfAndByZebbuild) {
    ASSERT_TRUE(zeb::testkit::haveOctave()) << "octave-cli is not installed (tools/install-deps)";
    const fs::path dir = freshDir("singular");
    Model m(200);
    Diagram d{m};
    algebraicLoop(d, "2", false, "");  // K1 K2 = 2 * 1/2 = 1, fed back positively
    saveDiagram(m, dir / "singular.zem");

    const TfRun tf = runZebtf(dir, "singular.zem");
    EXPECT_EQ(tf.status, 1);
    // A refusal leaves standard output empty, and the message goes to standard error alone.
    EXPECT_EQ(tf.out, "");
    EXPECT_EQ(tf.err, "Algebraic loop through blocks 1 and 2 has no solution\n");

    std::ofstream(dir / "export.keys") << "type B\nline singular\n";
    runShell(dir, shellQuoted((fs::path(ZEB_BIN_DIR) / "zebedit").string()) +
                      " --headless --script export.keys singular.zem -cg");
    // The export itself must succeed, since the loop is only found to be unsolvable when Octave
    // runs the script.
    ASSERT_TRUE(fs::exists(dir / "singular.m"));
    const zeb::testkit::ShellRun run = zeb::testkit::runOctave(dir, "singular\n");
    // Only a fragment of the message is required, so the rest of its wording may change.
    EXPECT_NE(run.output.find("algebraic loop"), std::string::npos) << run.output;
}

}  // namespace
