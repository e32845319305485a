// zebtf's step metrics and margins against Octave on the model the exported
// script builds: for a table of diagrams (first order, second order with
// several damping ratios, a loop with a zero in the right half plane, an
// integrator, an unstable loop, time scales from 1e-3 to 1e3, a cascade
// with a disturbance), Octave reads zebtf's JSON (jsondecode) and checks
// each function of tf(sys): margin's gain and phase margins and crossovers,
// the delay margin of the one gain crossover, the bandwidth (3 dB below the
// gain at s = 0) by freqresp, the final value by dcgain, and the step
// response y(t) = C A^-1 (e^(At) - I) B + D, exact by expm, at the peak and
// settling times: the peak and the edge of the 2% band. 1e-6 relative.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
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

namespace {

namespace fs = std::filesystem;
using zeb::Model;
using zeb::testkit::Diagram;
using zeb::testkit::cascadeWithDisturbance;
using zeb::testkit::saveDiagram;
using zeb::testkit::runShell;
using zeb::testkit::shellQuoted;

// u -> G -> y
void chain(Diagram& d, const std::string& num, const std::string& den) {
    const int u = d.input(-48, 0);
    const int g = d.block(0, 0, "G", num, den);
    const int y = d.output(48, 0);
    d.wire(u, g, 2);
    d.wire(g, y);
}

// u -> summer -> G -> junction -> y, fed back with `negative` sign.
void loop(Diagram& d, const std::string& num, const std::string& den, bool negative) {
    d.loop(num, den, negative);
}

struct Case {
    const char* name;
    std::function<void(Diagram&)> build;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        {"lag", [](Diagram& d) { chain(d, "[2]", "[1 0.5]"); }},
        {"zeta02", [](Diagram& d) { chain(d, "[4]", "[1 0.8 4]"); }},
        {"zeta05", [](Diagram& d) { chain(d, "[4]", "[1 2 4]"); }},
        {"zeta09", [](Diagram& d) { chain(d, "[4]", "[1 3.6 4]"); }},
        // (1 - s)/((s + 1)(s + 2)) in unity feedback: (1 - s)/(s^2 + 2 s + 3).
        {"rhpzero", [](Diagram& d) { loop(d, "[-1 1]", "[1 3 2]", true); }},
        // The open loop 6/(s (s + 1)(s + 2)): margins, no final value.
        {"integrator", [](Diagram& d) { chain(d, "[6]", "[1 3 2 0]"); }},
        // Positive feedback around 2/(s + 1): 2/(s - 1).
        {"unstable", [](Diagram& d) { loop(d, "2", "[1 1]", false); }},
        // (s + 1)/((s + 0.001)(s + 1000)) in unity feedback.
        {"spread", [](Diagram& d) { loop(d, "[1000 1000]", "[1 1000.001 1]", true); }},
        {"cascade", cascadeWithDisturbance},
    };
    return table;
}

const char* const kChecks = R"(1;
function v = num(x)
  if ischar(x), v = Inf; elseif isempty(x), v = NaN; else v = double(x); end
end
function ok = near(a, b)
  if isnan(b), ok = isnan(a); elseif isinf(b), ok = isinf(a) && sign(a) == sign(b);
  else ok = abs(a - b) <= 1e-6 * max(1, abs(b)); end
end
function y = stepAt(a, b, c, d, t)
  n = size(a, 1);
  y = c * (a \ ((expm(a * t) - eye(n)) * b)) + d;
end
function check(name, fs, a, b, c, d, sys)
  for k = 1:numel(fs)
    if iscell(fs), f = fs{k}; else, f = fs(k); end
    if iscell(f.num), numtext = f.num{1}; else, numtext = f.num(1); end
    G = tf(sys(f.output, f.input));
    m = f.margins; s = f.step;
    [gm, pm, wgm, wpm] = margin(G);
    ok = [near(10 ^ (num(m.gain_margin_db) / 20), gm), near(num(m.phase_crossover), wgm), ...
          near(num(m.gain_crossover), wpm)];
    if isnan(wpm), ok(end + 1) = isinf(num(m.phase_margin_deg)); else, ok(end + 1) = near(num(m.phase_margin_deg), pm); end
    % The delay margin of a single gain crossover.
    if ~isnan(wpm), ok(end + 1) = num(m.delay_margin) <= pm * pi / 180 / wpm * (1 + 1e-6); end
    wb = num(m.bandwidth);
    if isfinite(wb), ok(end + 1) = near(abs(freqresp(G, wb)), abs(dcgain(G)) * 10 ^ (-3 / 20)); end
    yf = num(s.final_value);
    if ~isnan(yf)
      bj = b(:, f.input); cj = c(f.output, :); dj = d(f.output, f.input);
      ok(end + 1) = near(yf, dcgain(G));
      tp = num(s.peak_time);
      if isfinite(tp), ok(end + 1) = near(abs(stepAt(a, bj, cj, dj, tp)), num(s.peak)); end
      ts = num(s.settling_time);
      if isfinite(ts), ok(end + 1) = abs(abs(stepAt(a, bj, cj, dj, ts) - yf) - 0.02 * abs(yf)) <= 1e-6 * abs(yf); end
      ok(end + 1) = isfinite(num(s.rise_time)) == (yf != 0);
    else
      ok(end + 1) = isnan(num(s.settling_time)) && isnan(num(s.rise_time));
    end
    printf('CASE %s PAIR %d %d CHECKS %d PASSED %d\n', name, f.output, f.input, numel(ok), sum(ok));
    if ~all(ok), printf('  FAILED %s\n', mat2str(find(~ok))); end
  end
end
)";

TEST(ZebtfResponsesOctave, MetricsAndMarginsAgreeWithOctaveOnTheExportedModels) {
    ASSERT_TRUE(zeb::testkit::haveOctave()) << "octave-cli is not installed (tools/install-deps)";
    const fs::path dir = zeb::testkit::freshFolder("zebtf_responses_" + std::to_string(getpid()));
    std::string octave = kChecks;
    for (const Case& c : cases()) {
        const std::string model = std::string(c.name) + ".zem";
        Model m(200);
        Diagram d{m};
        c.build(d);
        saveDiagram(m, dir / model);
        const zeb::testkit::ShellRun json = runShell(
            dir, shellQuoted((fs::path(ZEB_BIN_DIR) / "zebtf").string()) + " --json " + model + " > " + c.name + ".json");
        ASSERT_EQ(json.status, 0) << c.name << json.output;
        std::ofstream(dir / "export.keys") << "type B\nline " << c.name << "\n";
        const zeb::testkit::ShellRun editor =
            runShell(dir, shellQuoted((fs::path(ZEB_BIN_DIR) / "zebedit").string()) +
                              " --headless --script export.keys " + model + " -cg");
        ASSERT_TRUE(fs::exists(dir / (std::string(c.name) + ".m"))) << editor.output;
        octave += "clear -v\n" + std::string(c.name) + "\nj = jsondecode(fileread('" + c.name +
                  ".json'));\ncheck('" + c.name + "', j.functions, a, b, c, d, sys);\n";
    }
    const zeb::testkit::ShellRun run = zeb::testkit::runOctave(dir, octave);
    int pairs = 0;
    for (const Case& c : cases()) {
        const std::string tag = std::string("CASE ") + c.name + " PAIR ";
        for (size_t at = run.output.find(tag); at != std::string::npos; at = run.output.find(tag, at + 1)) {
            ++pairs;
            const std::string line = run.output.substr(at, run.output.find('\n', at) - at);
            int checks = 0, passed = -1;
            std::sscanf(line.c_str() + line.find("CHECKS"), "CHECKS %d PASSED %d", &checks, &passed);
            EXPECT_EQ(passed, checks) << line << "\n" << zeb::testkit::readFile(dir / (std::string(c.name) + ".json"));
        }
        EXPECT_NE(run.output.find(tag), std::string::npos) << c.name << "\n" << run.output;
    }
    EXPECT_EQ(pairs, 10) << run.output;  // one pair each, two for the cascade
}

}  // namespace
