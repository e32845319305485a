// The responses and margins against Octave's control package, on a table of
// transfer functions: step and impulse responses at 200 times of the
// automatic span, magnitude and phase at 120 frequencies of the automatic
// range, and margin's gain and phase margins with their crossovers. Values
// agree to 1e-6 relative to the largest value of the curve (a response that
// crosses 0 has no relative error there). The unwrapped phase may differ
// from Octave's by a whole number of turns, which depends on the frequency
// unwrapping starts from; it is compared after aligning the first point.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/polynomial.h"
#include "plot/frequency.h"
#include "plot/metrics.h"
#include "plot/ranges.h"
#include "plot/time_response.h"
#include "tests/common/files.h"
#include "tests/common/octave.h"

namespace {

using zeb::Complex;
using zeb::ResponseSystem;
using zeb::Root;

std::vector<Root> simple(const std::vector<Complex>& roots) {
    std::vector<Root> out;
    for (Complex r : roots) out.push_back({r, 1});
    return out;
}

// A function given by its coefficients (descending): roots as the analysis finds them.
ResponseSystem fromCoefficients(const std::string& name, const std::vector<double>& num,
                                const std::vector<double>& den) {
    const zeb::Polynomial n = zeb::fromDescending(num), d = zeb::fromDescending(den);
    return {name, n.lead() / d.lead(), simple(zeb::roots(n)), simple(zeb::roots(d))};
}

Complex pair(double re, double im) { return {re, im}; }

ResponseSystem secondOrder(const std::string& name, double zeta, double wn) {
    const Complex p(-zeta * wn, wn * std::sqrt(1 - zeta * zeta));
    return {name, wn * wn, {}, simple({p, std::conj(p)})};
}

std::vector<ResponseSystem> table() {
    return {
        {"lag", 4, {}, simple({-0.5})},
        secondOrder("zeta01", 0.1, 2),
        secondOrder("zeta05", 0.5, 2),
        secondOrder("zeta09", 0.9, 2),
        {"critical", 9, {}, {{-3.0, 2}}},
        // 2 (1 - s) / ((s + 1)(s + 3)): a zero in the right half plane.
        {"rhpzero", -2, simple({1.0}), simple({-1.0, -3.0})},
        // 5 / (s (s + 2)): an integrator in the loop.
        {"integrator", 5, {}, simple({0.0, -2.0})},
        // 2 / (s - 1): positive feedback around 2 / (s + 1).
        {"unstable", 2, {}, simple({1.0})},
        // (s + 1) / ((s + 1e-3)(s + 1e3)): time scales 1e-3 to 1e3.
        {"spread", 1, simple({-1.0}), simple({-1e-3, -1e3})},
        // PI control (2s + 1)/s of 3/((s + 1)(s + 2)) in unity feedback, and
        // the disturbance entering before the plant.
        fromCoefficients("cascade", {6, 3}, {1, 3, 8, 3}),
        fromCoefficients("disturbance", {3, 0}, {1, 3, 8, 3}),
        // The open loop of the cascade, with its margins.
        {"cascadeloop", 6, simple({-0.5}), simple({0.0, -1.0, -2.0})},
        {"thirdorder", 24, {}, simple({-1.0, -2.0, -3.0})},
        // A lead with feed-through: (s + 2)/(s + 10) times 20/(s + 1).
        {"lead", 20, simple({-2.0}), simple({-10.0, -1.0})},
        {"biproper", 3, simple({pair(-1, 2), pair(-1, -2)}), simple({-0.5, -4.0})},
    };
}

std::string number(double v) {
    std::ostringstream s;
    s.precision(17);
    s << v;
    return s.str();
}

std::string vectorOf(const std::vector<double>& v) {
    std::string out = "[";
    for (double x : v) out += number(x) + " ";
    return out + "]";
}

std::string complexVector(const std::vector<Root>& roots) {
    std::string out = "[";
    for (const Root& r : roots) {
        for (int k = 0; k < r.multiplicity; ++k) out += "complex(" + number(r.value.real()) + "," + number(r.value.imag()) + ") ";
    }
    return out + "]";
}

struct Samples {
    std::vector<double> t, w;
};

// Octave prints, per function, lines "NAME KIND v1 v2 ...".
std::string octaveScript(const std::vector<ResponseSystem>& systems, const std::vector<Samples>& at) {
    std::string code = "pkg load control\n"
                       "function put(name, kind, v)\n"
                       "  printf('%s %s', name, kind); printf(' %.17g', v); printf('\\n');\n"
                       "end\n";
    for (size_t k = 0; k < systems.size(); ++k) {
        const ResponseSystem& g = systems[k];
        const std::string n = "'" + g.name + "'";
        code += "sys = tf(zpk(" + complexVector(g.zeros) + ", " + complexVector(g.poles) + ", " +
                number(g.gain) + "));\n";
        code += "t = " + vectorOf(at[k].t) + ";\nw = " + vectorOf(at[k].w) + ";\n";
        code += "put(" + n + ", 'step', step(sys, t));\n";
        // Octave's impulse refuses a function with feed-through.
        if (g.zeroCount() < g.poleCount()) code += "put(" + n + ", 'impulse', impulse(sys, t));\n";
        code += "[mag, pha] = bode(sys, w); put(" + n + ", 'mag', mag); put(" + n + ", 'phase', pha);\n";
        code += "[gm, pm, wgm, wpm] = margin(sys); put(" + n + ", 'margin', [gm pm wgm wpm]);\n";
    }
    return code;
}

std::vector<double> octaveLine(const std::string& out, const std::string& name, const std::string& kind) {
    const std::string tag = name + " " + kind + " ";
    const size_t at = out.find(tag);
    std::vector<double> v;
    if (at == std::string::npos) return v;
    std::istringstream in(out.substr(at + tag.size(), out.find('\n', at) - at - tag.size()));
    for (std::string word; in >> word;) {
        v.push_back(word == "Inf" ? INFINITY : word == "NaN" ? NAN : std::stod(word));
    }
    return v;
}

void expectSameCurve(const std::vector<double>& ours, const std::vector<double>& theirs, const std::string& what) {
    ASSERT_EQ(ours.size(), theirs.size()) << what;
    double scale = 0;
    for (double v : theirs) scale = std::max(scale, std::abs(v));
    for (size_t k = 0; k < ours.size(); ++k) {
        EXPECT_NEAR(ours[k], theirs[k], 1e-6 * std::max(scale, 1e-300)) << what << " at sample " << k;
    }
}

TEST(ResponsesAgainstOctave, StepImpulseBodeAndMarginAgreeOnTheTable) {
    ASSERT_TRUE(zeb::testkit::haveOctave()) << "octave-cli is not installed (tools/install-deps)";
    const std::vector<ResponseSystem> systems = table();
    std::vector<Samples> at;
    for (const ResponseSystem& g : systems) {
        Samples s;
        const zeb::MeasuredSystem measured = zeb::measure(g);
        const double span = zeb::timeSpan({measured});
        for (int k = 0; k < 200; ++k) s.t.push_back(span * k / 199);
        const zeb::FrequencyRange f = zeb::frequencyRange({measured});
        s.w = zeb::logSpace(f.lo, f.hi, 120);
        at.push_back(s);
    }
    const auto dir = zeb::testkit::freshFolder("plot_octave_" + std::to_string(getpid()));
    const zeb::testkit::ShellRun run = zeb::testkit::runOctave(dir, octaveScript(systems, at));
    for (size_t k = 0; k < systems.size(); ++k) {
        const ResponseSystem& g = systems[k];
        SCOPED_TRACE(g.name);
        const zeb::TimeResponse step = zeb::stepResponse(g), impulse = zeb::impulseResponse(g);
        std::vector<double> ys, yi, mag, phase;
        for (double t : at[k].t) ys.push_back(step.at(t)), yi.push_back(impulse.at(t));
        for (const zeb::FrequencyPoint& p : zeb::frequencyResponse(g, at[k].w)) {
            mag.push_back(std::abs(p.value));
            phase.push_back(p.phaseDeg);
        }
        expectSameCurve(ys, octaveLine(run.output, g.name, "step"), "step");
        if (g.name == "critical") {
            // Octave's impulse response of a double pole is off by up to 1e-4
            // relative (its time step shows); the exact 9 t e^-3t is the reference.
            std::vector<double> exact;
            for (double t : at[k].t) exact.push_back(9 * t * std::exp(-3 * t));
            expectSameCurve(yi, exact, "impulse");
        } else if (g.zeroCount() < g.poleCount()) {
            expectSameCurve(yi, octaveLine(run.output, g.name, "impulse"), "impulse");
        }
        expectSameCurve(mag, octaveLine(run.output, g.name, "mag"), "magnitude");
        std::vector<double> theirPhase = octaveLine(run.output, g.name, "phase");
        ASSERT_FALSE(theirPhase.empty()) << run.output;
        const double turns = std::round((theirPhase[0] - phase[0]) / 360);
        for (double& p : phase) p += 360 * turns;
        expectSameCurve(phase, theirPhase, "phase");

        const std::vector<double> m = octaveLine(run.output, g.name, "margin");
        ASSERT_EQ(m.size(), 4u) << run.output;
        const zeb::Margins ours = zeb::margins(g);
        const auto same = [](double a, double b, const char* what) {
            if (std::isnan(b)) EXPECT_TRUE(std::isnan(a)) << what << " " << a;
            else if (std::isinf(b)) EXPECT_TRUE(std::isinf(a)) << what << " " << a;
            else EXPECT_NEAR(a, b, 1e-6 * std::abs(b)) << what;
        };
        same(std::pow(10.0, ours.gainMarginDb / 20), m[0], "gain margin");
        same(ours.phaseCrossover, m[2], "phase crossover");
        same(ours.gainCrossover, m[3], "gain crossover");
        // Without a gain crossover Octave reports 180 degrees; the margin is infinite.
        if (std::isnan(m[3])) EXPECT_TRUE(std::isinf(ours.phaseMarginDeg));
        else same(ours.phaseMarginDeg, m[1], "phase margin");
    }
}

}  // namespace
