#include "plot/ranges.h"

#include <algorithm>
#include <cmath>

namespace zeb {

double timeSpan(const std::vector<ResponseSystem>& shown) {
    double settling = 0, slowest = 0;
    bool allSettle = true;
    for (const ResponseSystem& g : shown) {
        const StepMetrics s = stepMetrics(g);
        if (s.settles && std::isfinite(s.settlingTime)) settling = std::max(settling, s.settlingTime);
        if (!s.settles) allSettle = false;
        for (const Root& p : g.poles) {
            const double size = std::abs(p.value);
            if (size > 0 && (slowest == 0 || size < slowest)) slowest = size;
        }
    }
    if (allSettle && settling > 0) return 1.5 * settling;
    return slowest > 0 ? 10 / slowest : 10;
}

FrequencyRange frequencyRange(const std::vector<ResponseSystem>& shown) {
    double lo = 0, hi = 0;
    const auto include = [&lo, &hi](double w) {
        if (!(w > 0) || !std::isfinite(w)) return;
        lo = lo == 0 ? w : std::min(lo, w);
        hi = std::max(hi, w);
    };
    for (const ResponseSystem& g : shown) {
        for (const std::vector<Root>* roots : {&g.zeros, &g.poles}) {
            for (const Root& r : *roots) include(std::abs(r.value));
        }
        const Margins m = margins(g);
        include(m.phaseCrossover);
        include(m.gainCrossover);
        include(m.bandwidth);
    }
    if (hi == 0) lo = hi = 1;
    return {std::pow(10.0, std::floor(std::log10(lo)) - 2), std::pow(10.0, std::ceil(std::log10(hi)) + 2)};
}

}  // namespace zeb
