// The plotted ranges when none is asked for.
//   time       1.5 times the longest settling time of the functions shown;
//              without one (a response that does not settle) ten times the
//              slowest nonzero pole's time scale 1/|p|, or 10 s when every
//              pole lies at 0;
//   frequency  from two decades below the smallest nonzero pole or zero
//              magnitude to two decades above the largest, out to whole
//              decades, and wide enough for every crossover of the margins.
#pragma once

#include <vector>

#include "plot/metrics.h"
#include "plot/system.h"

namespace zeb {

struct FrequencyRange {
    double lo, hi;
};

double timeSpan(const std::vector<MeasuredSystem>& shown);
FrequencyRange frequencyRange(const std::vector<MeasuredSystem>& shown);

}  // namespace zeb
