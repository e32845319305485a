// Step metrics and margins against the closed forms of first- and
// second-order systems, and the words for what does not exist.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "plot/metrics.h"
#include "plot/cascade.h"
#include "plot/chart.h"
#include "plot/ranges.h"
#include "plot/response_text.h"

namespace {

using zeb::Complex;
using zeb::ResponseSystem;

// K/(tau s + 1)
ResponseSystem firstOrder(double k, double tau) { return {"g", k / tau, {}, {{-1 / tau, 1}}}; }

// wn^2/(s^2 + 2 zeta wn s + wn^2), 0 < zeta < 1
ResponseSystem secondOrder(double zeta, double wn) {
    const Complex p(-zeta * wn, wn * std::sqrt(1 - zeta * zeta));
    return {"g", wn * wn, {}, {{p, 1}, {std::conj(p), 1}}};
}

void expectNear(double got, double want, double rel, const char* what) {
    EXPECT_NEAR(got, want, rel * std::abs(want)) << what;
}

TEST(StepMetrics, FirstOrderLagsHaveTheirClosedForms) {
    for (double tau : {1e-3, 0.5, 1.0, 40.0, 1e3}) {
        for (double k : {1.0, -2.5}) {
            const zeb::StepMetrics s = zeb::stepMetrics(firstOrder(k, tau));
            SCOPED_TRACE("tau " + std::to_string(tau) + " k " + std::to_string(k));
            ASSERT_TRUE(s.settles);
            expectNear(s.finalValue, k, 1e-12, "final value");
            expectNear(s.riseTime, tau * std::log(9.0), 1e-9, "rise time");
            expectNear(s.settlingTime, tau * std::log(50.0), 1e-9, "settling time");
            EXPECT_EQ(s.overshoot, 0.0);
            expectNear(s.peak, std::abs(k), 1e-12, "peak");
            EXPECT_TRUE(std::isinf(s.peakTime));
        }
    }
}

TEST(StepMetrics, UnderdampedSecondOrderSystemsHaveTheirClosedForms) {
    for (double zeta : {0.05, 0.2, 0.5, 0.707, 0.9}) {
        for (double wn : {1e-3, 1.0, 1e3}) {
            SCOPED_TRACE("zeta " + std::to_string(zeta) + " wn " + std::to_string(wn));
            const zeb::StepMetrics s = zeb::stepMetrics(secondOrder(zeta, wn));
            const double wd = wn * std::sqrt(1 - zeta * zeta);
            const double os = std::exp(-std::numbers::pi * zeta / std::sqrt(1 - zeta * zeta));
            ASSERT_TRUE(s.settles);
            expectNear(s.finalValue, 1, 1e-12, "final value");
            expectNear(s.overshoot, 100 * os, 1e-8, "overshoot");
            expectNear(s.peak, 1 + os, 1e-10, "peak");
            expectNear(s.peakTime, std::numbers::pi / wd, 1e-9, "peak time");
            // The error is on the band's edge at the settling time, outside
            // it just before, and inside it from then on.
            const zeb::TimeResponse y = zeb::stepResponse(secondOrder(zeta, wn));
            const double ts = s.settlingTime;
            EXPECT_NEAR(std::abs(y.at(ts) - 1), 0.02, 1e-9);
            EXPECT_GT(std::abs(y.at(ts * (1 - 1e-6)) - 1), 0.02);
            for (double t = ts; t < 4 * ts; t += ts / 5000) ASSERT_LE(std::abs(y.at(t) - 1), 0.02 + 1e-12) << t;
        }
    }
}

TEST(StepMetrics, ResponsesWithoutFinalValueHaveNoMetrics) {
    const std::vector<ResponseSystem> table = {
        {"integrator", 1, {}, {{0.0, 1}}},
        {"unstable", 2, {}, {{1.0, 1}}},
        {"oscillator", 1, {}, {{Complex(0, 2), 1}, {Complex(0, -2), 1}}},
    };
    for (const ResponseSystem& g : table) {
        const zeb::StepMetrics s = zeb::stepMetrics(g);
        EXPECT_FALSE(s.settles) << g.name;
        for (double v : {s.riseTime, s.settlingTime, s.overshoot, s.peak, s.peakTime, s.finalValue}) {
            EXPECT_TRUE(std::isnan(v)) << g.name;
        }
    }
}

// A static gain's step response is its final value from t = 0 on: risen and
// settled at once, its peak reached at 0, not approached.
TEST(StepMetrics, AStaticGainReachesItsPeakAtOnce) {
    for (double k : {5.0, -0.5}) {
        const zeb::StepMetrics s = zeb::stepMetrics({"k", k, {}, {}});
        ASSERT_TRUE(s.settles);
        EXPECT_EQ(s.finalValue, k);
        EXPECT_EQ(s.riseTime, 0.0);
        EXPECT_EQ(s.settlingTime, 0.0);
        EXPECT_EQ(s.overshoot, 0.0);
        EXPECT_EQ(s.peak, std::abs(k));
        EXPECT_EQ(s.peakTime, 0.0) << k;
        EXPECT_EQ(zeb::stepPhrases(s)[3], "peak " + zeb::metricNumber(std::abs(k)) + " at 0 s") << k;
    }
}

// A pair damped by 5e-8 rings for some 1e9 of the steps the walk takes
// (its period against its settling time): said, not walked for minutes. A
// damping of 0.01 is still walked and settles where the envelope says.
TEST(StepMetrics, APairThatRingsTooLongIsSaidNotComputed) {
    const zeb::StepMetrics ringing = zeb::stepMetrics(secondOrder(5e-8, 0.01));
    EXPECT_TRUE(ringing.settles);
    EXPECT_FALSE(ringing.evaluable);
    EXPECT_TRUE(ringing.ringsTooLong);
    EXPECT_DOUBLE_EQ(ringing.finalValue, 1.0);
    EXPECT_EQ(zeb::stepPhrases(ringing)[0], "not computed (it rings too long before it settles)");

    const zeb::StepMetrics damped = zeb::stepMetrics(secondOrder(0.01, 0.01));
    EXPECT_TRUE(damped.evaluable);
    EXPECT_FALSE(damped.ringsTooLong);
    expectNear(damped.settlingTime, std::log(50 / std::sqrt(1 - 1e-4)) / (0.01 * 0.01), 0.02, "settling");
}

TEST(Margins, ThirdOrderLoopHasTheMarginsWorkedByHand) {
    // L = 24/((s+1)(s+2)(s+3)): phase -180 at w^2 = 11, where |L| = 24/60.
    const ResponseSystem l{"l", 24, {}, {{-1.0, 1}, {-2.0, 1}, {-3.0, 1}}};
    const zeb::Margins m = zeb::margins(l);
    expectNear(m.phaseCrossover, std::sqrt(11.0), 1e-12, "phase crossover");
    expectNear(m.gainMarginDb, 20 * std::log10(60.0 / 24.0), 1e-10, "gain margin");
    // |L(jw)| = 1 where (w^2+1)(w^2+4)(w^2+9) = 576.
    const double wc = m.gainCrossover;
    EXPECT_NEAR((wc * wc + 1) * (wc * wc + 4) * (wc * wc + 9), 576, 1e-9);
    const double pm = 180 - (std::atan(wc) + std::atan(wc / 2) + std::atan(wc / 3)) * 180 / std::numbers::pi;
    expectNear(m.phaseMarginDeg, pm, 1e-10, "phase margin");
    expectNear(m.delayMargin, pm * std::numbers::pi / 180 / wc, 1e-10, "delay margin");
    // 3 dB below 24/6 = 4: |L|^2 = 16 10^-0.3 at the bandwidth.
    const double wb = m.bandwidth;
    EXPECT_NEAR((wb * wb + 1) * (wb * wb + 4) * (wb * wb + 9), 576 / (16 * std::pow(10.0, -0.3)), 1e-9);
}

TEST(Margins, ALagBelowUnityGainHasInfiniteMargins) {
    const zeb::Margins m = zeb::margins(firstOrder(0.5, 1));
    EXPECT_TRUE(std::isinf(m.gainMarginDb));
    EXPECT_TRUE(std::isnan(m.phaseCrossover));
    EXPECT_TRUE(std::isinf(m.phaseMarginDeg));
    EXPECT_TRUE(std::isnan(m.gainCrossover));
    EXPECT_TRUE(std::isinf(m.delayMargin));
    expectNear(m.bandwidth, std::sqrt(std::pow(10.0, 0.3) - 1), 1e-12, "bandwidth");
}

TEST(Margins, AnIntegratorCrossesAtItsGainAndHasNoBandwidth) {
    const zeb::Margins m = zeb::margins({"k/s", 5, {}, {{0.0, 1}}});
    expectNear(m.gainCrossover, 5, 1e-12, "gain crossover");
    expectNear(m.phaseMarginDeg, 90, 1e-12, "phase margin");
    expectNear(m.delayMargin, std::numbers::pi / 2 / 5, 1e-12, "delay margin");
    EXPECT_TRUE(std::isinf(m.gainMarginDb));
    EXPECT_TRUE(std::isnan(m.bandwidth));
}

TEST(Ranges, TimeAndFrequencyFollowSettlingAndRoots) {
    EXPECT_NEAR(zeb::timeSpan({zeb::measure(firstOrder(1, 2))}), 1.5 * 2 * std::log(50.0), 1e-8);
    EXPECT_NEAR(zeb::timeSpan({zeb::measure({"unstable", 1, {}, {{0.5, 1}}})}), 20, 1e-12);
    EXPECT_NEAR(zeb::timeSpan({zeb::measure({"1/s", 1, {}, {{0.0, 1}}})}), 10, 1e-12);
    const zeb::FrequencyRange f = zeb::frequencyRange({zeb::measure({"g", 1, {{-3e-3, 1}}, {{-2e2, 1}}})});
    EXPECT_DOUBLE_EQ(f.lo, 1e-5);
    EXPECT_DOUBLE_EQ(f.hi, 1e5);
}

}  // namespace

namespace {

// A chain of n first-order lags with poles spread evenly over [-hi, -lo], gain 1 at s = 0.
zeb::ResponseSystem lagChain(int n, double lo = 0.05, double hi = 0.15) {
    zeb::ResponseSystem g{"chain", 1, {}, {}};
    for (int k = 0; k < n; ++k) {
        const double p = lo + (hi - lo) * k / (n - 1);
        g.poles.push_back({-p, 1});
        g.gain *= p;
    }
    return g;
}

TEST(StepMetrics, PolesTooCloseForPartialFractionsAreSampledThroughTheCascade) {
    // Twelve lags: both ways agree to 1e-9 of the final value at every sample.
    const zeb::ResponseSystem twelve = lagChain(12);
    const zeb::TimeResponse sum = zeb::stepResponse(twelve);
    ASSERT_TRUE(sum.evaluable(400));
    const std::vector<double> samples = zeb::cascadeImpulseSamples(sum.source, 400, 4000);
    ASSERT_EQ(samples.size(), 4001u);
    for (size_t k = 0; k < samples.size(); k += 40) EXPECT_NEAR(samples[k], sum.at(400.0 * k / 4000), 1e-9) << k;

    // Thirty: the terms reach 1e12 and their sum at t = 0 is off by far more
    // than the response; the cascade's samples start at 0, rise monotonically
    // to the final value and give the metrics.
    const zeb::ResponseSystem thirty = lagChain(30);
    zeb::TimeResponse y = zeb::stepResponse(thirty);
    EXPECT_GT(std::abs(y.at(0)), 1e-3) << "the fault this guards against";
    EXPECT_FALSE(y.evaluable(1000));
    ASSERT_TRUE(y.makeEvaluable(1000));
    EXPECT_NEAR(y.at(0), 0, 1e-12);
    for (double t = 1; t <= 1000; t += 1) ASSERT_GE(y.at(t), y.at(t - 1) - 1e-12) << t;
    EXPECT_NEAR(y.at(1000), 1, 1e-6);
    const zeb::StepMetrics s = zeb::stepMetrics(thirty);
    ASSERT_TRUE(s.evaluable);
    EXPECT_NEAR(y.at(s.settlingTime), 0.98, 1e-6);
    EXPECT_EQ(s.overshoot, 0.0);
    EXPECT_TRUE(std::isinf(s.peakTime));
    const zeb::Chart chart = zeb::stepChart({zeb::measure(thirty)}, 600);
    EXPECT_EQ(chart.panels[0].curves.size(), 1u);

    // Beyond the cascade's states: said, not computed.
    const zeb::ResponseSystem many = lagChain(zeb::MostCascadeStates + 1, 0.95, 1.05);
    const zeb::StepMetrics none = zeb::stepMetrics(many);
    EXPECT_FALSE(none.evaluable);
    EXPECT_TRUE(std::isnan(none.riseTime) && std::isnan(none.settlingTime) && std::isnan(none.peak));
    EXPECT_NEAR(none.finalValue, 1, 1e-9);
    EXPECT_EQ(zeb::stepPhrases(none)[0], "not computed (poles too close together for partial fractions)");
}

}  // namespace

namespace {

// A response that tends to no value says "no final value" under its chart,
// the impulse response as the step response: the impulse response of an
// integrator settles (at the integrator's gain), those of an unstable
// function, an undamped oscillator and a double integrator do not.
TEST(ResponseCharts, EveryResponseWithoutFinalValueSaysSo) {
    const Complex j(0, 1);
    const struct {
        ResponseSystem g;
        bool stepSettles, impulseSettles;
    } cases[] = {
        {firstOrder(2, 1), true, true},
        {{"g", 1, {}, {{0.0, 1}, {-1.0, 1}}}, false, true},
        {{"g", 1, {}, {{0.0, 2}}}, false, false},
        {{"g", 1, {}, {{1.0, 1}}}, false, false},
        {{"g", 1, {}, {{j, 1}, {-j, 1}}}, false, false},
        {{"g", 1, {{0.0, 1}}, {{j, 1}, {-j, 1}}}, false, false},
    };
    for (const auto& c : cases) {
        const auto says = [](const zeb::Chart& chart) {
            for (const std::string& note : chart.notes) {
                if (note == "g: no final value") return true;
            }
            return false;
        };
        const zeb::Chart step = zeb::stepChart({zeb::measure(c.g)}, 10), impulse = zeb::impulseChart({zeb::measure(c.g)}, 10);
        EXPECT_EQ(says(step), !c.stepSettles) << c.g.poles.size() << " poles, first " << c.g.poles[0].value;
        EXPECT_EQ(says(impulse), !c.impulseSettles) << c.g.poles.size() << " poles, first " << c.g.poles[0].value;
        EXPECT_EQ(impulse.panels[0].curves.size(), 1u) << "the response is drawn";
    }
}

}  // namespace

namespace {

// The widest range --freq takes (1e-300 to 1e300 rad/s, a ratio beyond a
// double) still gives every chart its curves.
TEST(ResponseCharts, TheWidestFrequencyRangeIsDrawn) {
    const zeb::FrequencyRange widest{1e-300, 1e300};
    const zeb::Chart nyquist = zeb::nyquistChart({zeb::measure(firstOrder(2, 1))}, widest);
    ASSERT_EQ(nyquist.panels.size(), 1u);
    for (const zeb::Curve& c : nyquist.panels[0].curves) EXPECT_GT(c.points.size(), 1000u);
    const zeb::Chart bode = zeb::bodeChart({zeb::measure(firstOrder(2, 1))}, widest);
    ASSERT_EQ(bode.panels.size(), 2u);
    EXPECT_GT(bode.panels[0].curves[0].points.size(), 1000u);
    // Roots as far apart: the margins' scan spans them all.
    const zeb::Margins m = zeb::margins({"g", 1, {}, {{-1e-300, 1}, {-1e300, 1}}});
    EXPECT_TRUE(std::isinf(m.gainMarginDb));
    EXPECT_TRUE(std::isinf(m.phaseMarginDeg));
}

}  // namespace
