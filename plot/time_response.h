// Exact time responses from the partial fractions of the transfer function.
//
// Implementation notes. At a pole p of multiplicity m,
//     G(s) = (s - p)^-m F(s),   F(s) = gain prod (s - z)^mz / prod_{q != p} (s - q)^mq,
// and the principal part of G at p is sum_j F_j u^(j-m) with u = s - p and
// F_j the Taylor coefficients of F at p. Each factor of F is a short series
// in u ((p - z) + u, or 1/((p - q) + u) as a geometric series), and their
// product truncated to m terms gives F_0 .. F_(m-1) without ever expanding a
// polynomial. The inverse Laplace transform of u^-k is t^(k-1)/(k-1)! e^(pt),
// so the impulse response is
//     g(t) = d delta(t) + Re sum_p e^(pt) sum_l c_l t^l / l!,   c_l = F_(m-1-l),
// where d, the gain when numerator and denominator have the same degree, is
// an impulse at t = 0 that no plot can show. The step response is the impulse
// response of G(s)/s: one more pole at 0. Both are exact up to the rounding of
// the poles and of these sums; no step of a numerical integrator is involved.
// Where poles lie close together the terms grow large and cancel, and their
// sum loses its digits; makeEvaluable then samples the response through the
// cascade of the function's sections instead (plot/cascade.h).
#pragma once

#include <vector>

#include "plot/system.h"

namespace zeb {

// The response's term at one pole: e^(pt) sum_l c[l] t^l / l!.
struct Mode {
    Complex pole;
    std::vector<Complex> c;
};

struct TimeResponse {
    std::vector<Mode> modes;
    double direct = 0;  // the weight of an impulse at t = 0 (impulse responses only)
    ResponseSystem source;  // the function whose impulse response this is (G/s for a step)
    // When the partial fractions cannot be summed: the response sampled
    // from 0 to `sampledTo` (plot/cascade.h), which `at` interpolates.
    std::vector<double> samples;
    double sampledTo = 0;

    double at(double t) const;
    // A bound of |response(t) - limit| where `limit` is the part of the
    // modes at p = 0 that stays constant: what is left to settle at t.
    double transientBound(double t) const;
    // The largest |p| among the modes whose part at t is above `floor`:
    // how fast the response still changes at t (0 when nothing changes).
    double fastestRate(double t, double floor) const;
    // Whether the partial fractions can be summed to 1e-6 of the response from 0 to
    // `span`. The terms of poles that lie close together are large and
    // nearly cancel; the rounding of their sum, about 1e-16 of the sum of
    // their magnitudes, then swamps the response (a chain of twenty lags
    // between 0.05 and 0.15 already loses all its digits).
    bool evaluable(double span) const;
    // Makes the response evaluable from 0 to `span`: when the partial
    // fractions are not, by sampling the cascade of the function's sections
    // at 4000 steps (linear between them). False when the function has more
    // than MostCascadeStates poles and cannot be sampled either.
    bool makeEvaluable(double span);
};

TimeResponse impulseResponse(const ResponseSystem& g);
TimeResponse stepResponse(const ResponseSystem& g);

}  // namespace zeb
