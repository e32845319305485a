// The impulse response of a function whose partial fractions cannot be
// summed in double precision (poles close together): the function as a
// cascade of first-order sections (s - z)/(s - p), then 1/(s - p) once the
// zeros are used up, in state-space form, and its response propagated
// exactly from sample to sample by one matrix exponential,
//     x(t + h) = e^(Ah) x(t),   x(0) = B,   y(t) = Re C x(t).
// Each section only passes its input on, so the state matrix carries the
// poles on its diagonal and no large numbers that cancel.
#pragma once

#include <vector>

#include "plot/system.h"

namespace zeb {

// Functions of more states are not propagated (an exponential of n^3 work).
inline constexpr int MostCascadeStates = 400;

// y(k span / count) for k = 0 .. count.
std::vector<double> cascadeImpulseSamples(const ResponseSystem& g, double span, int count);

}  // namespace zeb
