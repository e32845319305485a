// The numbers that go with the responses: the step metrics and the
// stability margins of one transfer function. A value that is infinite is
// +infinity; one that does not exist (a crossover frequency where there is
// no crossing, a rise time without a final value) is NaN.
//
// Step metrics, as the usual step-information definitions have them:
//   rise time       from the first time the response reaches 10% of the
//                   final value to the first time it reaches 90%;
//   settling time   the last time |y - final| equals 2% of |final|;
//   overshoot       100 (max y - final)/final in percent, 0 without one
//                   (max taken over y times the sign of final);
//   peak            max |y|, at the peak time; infinite time when the
//                   response only approaches its final value;
//   final value     G(0), when every pole lies in the open left half plane.
// Without a final value (a pole at 0, on the imaginary axis or to the right)
// the response does not settle and none of them exists.
//
// Margins of the function taken as an open loop L(s), as the margin
// function of the control packages defines them:
//   phase crossovers  w > 0 where L(jw) is real and negative; the gain margin
//                     is 1/|L| in dB at the crossover with |L| < 1 that gives
//                     the smallest margin, or when every crossover has |L| > 1
//                     the largest of theirs; infinite without a crossover;
//   gain crossovers   w > 0 where |L(jw)| = 1; the phase margin is
//                     180 + arg L (arg in (-180, 180]) at the crossover where
//                     that is smallest; infinite without a crossover;
//   delay margin      the smallest phase margin (in radians) over its
//                     crossover frequency, among all gain crossovers;
//   bandwidth         the first w where |L(jw)| falls 3 dB below |L(0)|;
//                     infinite when it never does, NaN when L(0) is 0 or
//                     infinite.
#pragma once

#include <vector>

#include "plot/system.h"
#include "plot/time_response.h"

namespace zeb {

struct StepMetrics {
    bool settles = false;  // a final value exists
    double riseTime, settlingTime, overshoot, peak, peakTime, finalValue;
    // False when the step response cannot be evaluated to 1e-6 (see
    // TimeResponse::evaluable): the metrics then do not exist but the final value.
    bool evaluable = true;
    // Also not evaluable: so lightly damped that walking the response until
    // it settles would take more than a million steps (minutes of work).
    bool ringsTooLong = false;
};

StepMetrics stepMetrics(const ResponseSystem& g);

struct Margins {
    double gainMarginDb, phaseCrossover, phaseMarginDeg, gainCrossover, delayMargin, bandwidth;
    // Every crossover, ascending (the allmargin lists).
    std::vector<double> phaseCrossovers, gainCrossovers;
};

Margins margins(const ResponseSystem& g);

// A function with its step metrics and margins, each worked out once (the
// step metrics walk the whole response): the text, the default axes and the
// charts read them from here.
struct MeasuredSystem {
    ResponseSystem system;
    StepMetrics step;
    Margins margins;
};

MeasuredSystem measure(ResponseSystem g);

// The first t in [a, b] where f(t) - level changes sign, by bisection; f(a)
// and f(b) lie on opposite sides of level.
template <class F>
double bisect(F f, double a, double b, double level) {
    const bool below = f(a) < level;
    for (int k = 0; k < 200 && a < b; ++k) {
        const double m = a + (b - a) / 2;
        if (m <= a || m >= b) break;
        ((f(m) < level) == below ? a : b) = m;
    }
    return a + (b - a) / 2;
}

}  // namespace zeb
