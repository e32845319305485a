// The frequency response G(jw) for w > 0: magnitude in dB and the phase in
// degrees, continuous in w.
//
// The phase is the sum of the factors' angles, arg(jw - z) for each zero
// less arg(jw - p) for each pole, plus 180 for a negative gain. Each angle
// is continuous in w > 0 except where its root lies on the imaginary axis
// (a jump of 180 there, as the function itself has), so the sum needs no
// unwrapping of samples and cannot miss a turn between two of them. The sum
// is shifted by a multiple of 360 so that, at a frequency far below every
// nonzero root, it lies in (-180, 180]: the phase a plot that unwraps from a
// low first frequency shows.
#pragma once

#include <utility>
#include <vector>

#include "plot/system.h"

namespace zeb {

double phaseDeg(const ResponseSystem& g, double w);

struct FrequencyPoint {
    double w, magnitudeDb, phaseDeg;
    Complex value;  // G(jw)
};

// `count` frequencies spaced evenly on a log scale from `lo` to `hi`.
std::vector<double> logSpace(double lo, double hi, int count);

std::vector<FrequencyPoint> frequencyResponse(const ResponseSystem& g, const std::vector<double>& w);

}  // namespace zeb
