// Step metrics from the exact step response: the response is walked from
// t = 0 in steps short against every mode still alive (a twentieth of its
// time constant or period), up to a time after which the part still to
// settle is below 1e-10 of the final value, and every level crossing found
// between two samples is refined by bisection on the exact response.
#include <cmath>
#include <limits>

#include "plot/metrics.h"

namespace zeb {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

bool settles(const ResponseSystem& g) {
    for (const Root& p : g.poles) {
        if (!(p.value.real() < 0)) return false;
    }
    return true;
}

// A time after which the step response stays within `tolerance` of its final value.
double quietTime(const TimeResponse& y, double tolerance) {
    double slowest = Inf;
    for (const Mode& m : y.modes) {
        if (m.pole != 0.0) slowest = std::min(slowest, -m.pole.real());
    }
    if (slowest == Inf) return 0;
    double t = 1 / slowest;
    while (y.transientBound(t) > tolerance) t *= 1.25;
    return t;
}

}  // namespace

StepMetrics stepMetrics(const ResponseSystem& g) {
    StepMetrics s{false, NaN, NaN, NaN, NaN, NaN, NaN, true};
    if (g.isZero()) {
        s = {true, NaN, NaN, NaN, 0, NaN, 0, true};
        return s;
    }
    if (!settles(g)) return s;
    TimeResponse y = stepResponse(g);
    TimeResponse slope = impulseResponse(g);
    const auto at = [&y](double t) { return y.at(t); };
    const double yf = g.at(0.0).real();
    s.settles = true;
    s.finalValue = yf;

    // The scan ends where what is left to settle, bounded by the terms'
    // magnitudes, is below 1e-10 of the final value.
    const double size = yf != 0 ? std::abs(yf) : y.transientBound(0);
    const double end = quietTime(y, 1e-10 * size);
    if (!y.makeEvaluable(end) || !slope.makeEvaluable(end)) {
        s.evaluable = false;
        return s;
    }
    const double sign = yf < 0 ? -1 : 1;
    const double band = 0.02 * std::abs(yf);

    double t0 = 0, y0 = at(0);
    double rise10 = std::abs(y0) >= 0.1 * std::abs(yf) && yf != 0 && y0 * sign > 0 ? 0 : NaN;
    double rise90 = std::abs(y0) >= 0.9 * std::abs(yf) && yf != 0 && y0 * sign > 0 ? 0 : NaN;
    double settled = std::abs(y0 - yf) > band ? NaN : 0;
    double peakAt = 0, peak = std::abs(y0), highest = y0 * sign;
    double peakBefore = 0, peakAfter = 0;
    // A step is short against the fastest mode, the walk as long as the
    // slowest: a pair damped by 1e-8 would ring for billions of steps.
    constexpr long MostSteps = 1000000;
    long steps = 0;
    while (t0 < end) {
        if (++steps > MostSteps) {
            s.evaluable = false;
            s.ringsTooLong = true;
            return s;
        }
        const double rate = slope.fastestRate(t0, 1e-12 * size);
        double dt = end / 2000;
        if (rate > 0) dt = std::min(dt, 0.05 / rate);
        const double t1 = std::min(end, t0 + dt);
        const double y1 = at(t1);
        if (yf != 0) {
            if (std::isnan(rise10) && y1 * sign >= 0.1 * std::abs(yf)) rise10 = bisect(at, t0, t1, 0.1 * yf);
            if (std::isnan(rise90) && y1 * sign >= 0.9 * std::abs(yf)) rise90 = bisect(at, t0, t1, 0.9 * yf);
            // Leaving the band again restarts the settling.
            if (std::abs(y1 - yf) > band) settled = NaN;
            else if (std::isnan(settled)) {
                const double level = y0 > yf ? yf + band : yf - band;
                settled = bisect(at, t0, t1, level);
            }
        }
        if (std::abs(y1) > peak) {
            peak = std::abs(y1);
            peakAt = t1;
            peakBefore = t0;
            peakAfter = t1 + dt;
        }
        highest = std::max(highest, y1 * sign);
        t0 = t1;
        y0 = y1;
    }
    if (yf != 0) {
        s.riseTime = rise90 - rise10;
        s.settlingTime = settled;
        s.overshoot = highest > std::abs(yf) * (1 + 1e-9) ? 100 * (highest - std::abs(yf)) / std::abs(yf) : 0.0;
    }
    // Rounding can lift a response that only approaches its final value a
    // hair above it: that is no peak.
    if (g.poles.empty()) {
        // A static gain: the response is its final value from t = 0 on.
        s.peak = std::abs(yf);
        s.peakTime = 0;
    } else if (peakAt >= end || peak <= std::abs(yf) * (1 + 1e-9)) {
        // Approached but never reached: the peak is the final value, at t -> infinity.
        s.peak = std::abs(yf);
        s.peakTime = Inf;
    } else {
        // The peak lies where the slope of |y| changes sign from + to -.
        const double dir = at(peakAt) < 0 ? -1 : 1;
        const auto rising = [&slope, dir](double t) { return dir * slope.at(t); };
        if (rising(peakBefore) > 0 && rising(peakAfter) < 0) peakAt = bisect(rising, peakBefore, peakAfter, 0);
        s.peakTime = peakAt;
        s.peak = std::abs(at(peakAt));
        if (yf != 0) s.overshoot = std::max(0.0, 100 * (std::max(highest, s.peak * dir * sign) - std::abs(yf)) / std::abs(yf));
    }
    return s;
}

}  // namespace zeb
