/*
 * Chooses the default time span and frequency range of a plot from the systems' measured metrics
 * and root magnitudes. In both functions 0 stands for nothing found yet, and a fixed fallback
 * covers an empty list.
 */
#include "plot/ranges.h"

#include <algorithm>
#include <cmath>

namespace zeb {

double timeSpan(const std::vector<MeasuredSystem>& shown) {
    double settling = 0, slowest = 0;
    bool allSettle = true;
    for (const MeasuredSystem& m : shown) {
        const StepMetrics& s = m.step;
        if (s.settles && std::isfinite(s.settlingTime)) settling = std::max(settling, s.settlingTime);
        if (!s.settles) allSettle = false;
        for (const Root& p : m.system.poles) {
            const double size = std::abs(p.value);
            if (size > 0 && (slowest == 0 || size < slowest)) slowest = size;
        }
    }
    if (allSettle && settling > 0) return 1.5 * settling;
    return slowest > 0 ? 10 / slowest : 10;
}

FrequencyRange frequencyRange(const std::vector<MeasuredSystem>& shown) {
    double lo = 0, hi = 0;
    const auto include = [&lo, &hi](double w) {
        // Written as a negation so that NaN is dropped too, along with roots at 0, whose logarithm
        // below would be infinite.
        if (!(w > 0) || !std::isfinite(w)) return;
        lo = lo == 0 ? w : std::min(lo, w);
        hi = std::max(hi, w);
    };
    for (const MeasuredSystem& m : shown) {
        for (const std::vector<Root>* roots : {&m.system.zeros, &m.system.poles}) {
            for (const Root& r : *roots) include(std::abs(r.value));
        }
        include(m.margins.phaseCrossover);
        include(m.margins.gainCrossover);
        include(m.margins.bandwidth);
    }
    if (hi == 0) lo = hi = 1;
    // Smallest 0.5 and largest 3 give 0.001 to 1000: floor and ceil reach 0.1 and 10, then two
    // decades more each.
    return {std::pow(10.0, std::floor(std::log10(lo)) - 2), std::pow(10.0, std::ceil(std::log10(hi)) + 2)};
}

}  // namespace zeb
