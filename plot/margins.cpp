// Margins from crossings found on a logarithmic scan of the frequency
// response (200 points a decade) and refined by bisection on the exact
// magnitude and continuous phase. The scan spans three decades beyond every
// root's magnitude and beyond the frequencies where the asymptotes below and
// above all roots reach 0 dB: outside it neither the magnitude nor the phase
// of the function can cross a level again.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "plot/frequency.h"
#include "plot/metrics.h"

namespace zeb {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

struct Span {
    double lo, hi;
};

Span scanSpan(const ResponseSystem& g) {
    double rmin = Inf, rmax = 0;
    Complex lowGain = g.gain;  // G(s) ~ lowGain s^lowOrder below every nonzero root
    int lowOrder = 0;
    for (const Root& z : g.zeros) {
        if (z.value == 0.0) lowOrder += z.multiplicity;
        else lowGain *= std::pow(-z.value, z.multiplicity);
    }
    for (const Root& p : g.poles) {
        if (p.value == 0.0) lowOrder -= p.multiplicity;
        else lowGain /= std::pow(-p.value, p.multiplicity);
    }
    for (const std::vector<Root>* roots : {&g.zeros, &g.poles}) {
        for (const Root& r : *roots) {
            if (r.value == 0.0) continue;
            rmin = std::min(rmin, std::abs(r.value));
            rmax = std::max(rmax, std::abs(r.value));
        }
    }
    if (rmax == 0) rmin = rmax = 1;
    Span s{rmin, rmax};
    const auto include = [&s](double w) {
        if (std::isfinite(w) && w > 0) {
            s.lo = std::min(s.lo, w);
            s.hi = std::max(s.hi, w);
        }
    };
    if (lowOrder != 0) include(std::pow(std::abs(lowGain), -1.0 / lowOrder));
    const int highOrder = g.zeroCount() - g.poleCount();
    if (highOrder != 0) include(std::pow(std::abs(g.gain), -1.0 / highOrder));
    return {s.lo / 1e3, s.hi * 1e3};
}

std::vector<double> scanGrid(const ResponseSystem& g) {
    const Span s = scanSpan(g);
    const int count = static_cast<int>(std::ceil(200 * (std::log10(s.hi) - std::log10(s.lo)))) + 1;
    return logSpace(s.lo, s.hi, count);
}

// Where f crosses `level` between neighbouring grid points, refined; a
// jump of f across the level (at a root on the imaginary axis) is no crossing.
template <class F>
void crossings(F f, const std::vector<double>& w, double level, std::vector<double>& out) {
    for (size_t k = 1; k < w.size(); ++k) {
        const double a = f(w[k - 1]) - level, b = f(w[k]) - level;
        if ((a < 0) == (b < 0)) continue;
        const double x = bisect(f, w[k - 1], w[k], level);
        if (std::abs(f(x) - level) < 1e-6 * std::max(1.0, std::abs(level))) out.push_back(x);
    }
}

}  // namespace

Margins margins(const ResponseSystem& g) {
    Margins m{Inf, NaN, Inf, NaN, Inf, NaN, {}, {}};
    if (g.isZero()) return m;
    const std::vector<double> w = scanGrid(g);
    const auto db = [&g](double f) { return g.magnitudeDb(f); };
    const auto phase = [&g](double f) { return phaseDeg(g, f); };

    // Phase crossovers: the phase passing an odd multiple of 180.
    double lowest = Inf, highest = -Inf;
    for (double f : w) {
        const double p = phase(f);
        lowest = std::min(lowest, p);
        highest = std::max(highest, p);
    }
    for (double level = 180 * (2 * std::floor((lowest - 180) / 360) + 1); level <= highest; level += 360) {
        crossings(phase, w, level, m.phaseCrossovers);
    }
    std::sort(m.phaseCrossovers.begin(), m.phaseCrossovers.end());
    double smallBest = Inf, smallAt = NaN, largeBest = -Inf, largeAt = NaN;
    for (double f : m.phaseCrossovers) {
        const double marginDb = -db(f);
        if (marginDb >= 0 && marginDb < smallBest) smallBest = marginDb, smallAt = f;
        if (marginDb < 0 && marginDb > largeBest) largeBest = marginDb, largeAt = f;
    }
    if (!std::isnan(smallAt)) m.gainMarginDb = smallBest, m.phaseCrossover = smallAt;
    else if (!std::isnan(largeAt)) m.gainMarginDb = largeBest, m.phaseCrossover = largeAt;

    // Gain crossovers: the magnitude passing 0 dB.
    crossings(db, w, 0.0, m.gainCrossovers);
    for (double f : m.gainCrossovers) {
        const double pm = 180 + std::arg(g.at(Complex(0, f))) * 180 / std::numbers::pi;
        if (pm < m.phaseMarginDeg) m.phaseMarginDeg = pm, m.gainCrossover = f;
        m.delayMargin = std::min(m.delayMargin, pm * std::numbers::pi / 180 / f);
    }

    // Bandwidth: 3 dB below the gain at s = 0, when that is finite and not 0.
    const double dc = std::abs(g.at(0.0));
    if (std::isfinite(dc) && dc > 0) {
        std::vector<double> below;
        crossings(db, w, 20 * std::log10(dc) - 3, below);
        m.bandwidth = below.empty() ? Inf : below.front();
    }
    return m;
}

}  // namespace zeb
