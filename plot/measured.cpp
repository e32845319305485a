/*
 * Works out both sets of numbers before g is moved away.
 */
#include "plot/metrics.h"

#include <utility>

namespace zeb {

MeasuredSystem measure(ResponseSystem g) {
    MeasuredSystem m;
    m.step = stepMetrics(g);
    m.margins = margins(g);
    m.system = std::move(g);
    return m;
}

}  // namespace zeb
