#include "plot/frequency.h"

#include <cmath>
#include <numbers>

namespace zeb {
namespace {

constexpr double Degrees = 180 / std::numbers::pi;

// The angle of jw - r in degrees, for w > 0.
double factorAngle(Complex r, double w) { return std::atan2(w - r.imag(), -r.real()) * Degrees; }

double rawPhase(const ResponseSystem& g, double w) {
    double phase = g.gain < 0 ? 180 : 0;
    for (const Root& z : g.zeros) phase += z.multiplicity * factorAngle(z.value, w);
    for (const Root& p : g.poles) phase -= p.multiplicity * factorAngle(p.value, w);
    return phase;
}

}  // namespace

double phaseDeg(const ResponseSystem& g, double w) {
    // The branch is chosen at a frequency far below every root but those at
    // 0, where the principal value of the angle is the one a plot starts on.
    double smallest = 0;
    for (const std::vector<Root>* roots : {&g.zeros, &g.poles}) {
        for (const Root& r : *roots) {
            const double size = std::abs(r.value);
            if (size > 0 && (smallest == 0 || size < smallest)) smallest = size;
        }
    }
    const double start = rawPhase(g, (smallest > 0 ? smallest : 1) * 1e-6);
    const double shift = -360 * std::ceil((start - 180) / 360);
    return rawPhase(g, w) + shift;
}

std::vector<double> logSpace(double lo, double hi, int count) {
    std::vector<double> w(static_cast<size_t>(count));
    const double a = std::log10(lo), b = std::log10(hi);
    for (int k = 0; k < count; ++k) {
        w[static_cast<size_t>(k)] = std::pow(10.0, count == 1 ? a : a + (b - a) * k / (count - 1));
    }
    return w;
}

std::vector<FrequencyPoint> frequencyResponse(const ResponseSystem& g, const std::vector<double>& w) {
    std::vector<FrequencyPoint> out;
    out.reserve(w.size());
    for (double f : w) out.push_back({f, g.magnitudeDb(f), phaseDeg(g, f), g.at(Complex(0, f))});
    return out;
}

}  // namespace zeb
