/*
 * Turns a factored transfer function into a sum of modes and reads values, bounds and rates from
 * it. partialFractions expands the function around one pole at a time through regularPart; the
 * impulse and step responses both come from it. makeEvaluable checks whether the sum keeps enough
 * digits over a span and otherwise fills the samples, which TimeResponse::at then prefers, so it
 * belongs before the first reading of values.
 */
#include "plot/time_response.h"

#include <algorithm>
#include <cmath>

#include "plot/cascade.h"

namespace zeb {
namespace {

using Series = std::vector<Complex>;  // coefficients of u^0, u^1, ...

Series times(const Series& a, const Series& b, size_t terms) {
    Series out(terms, 0.0);
    for (size_t i = 0; i < a.size() && i < terms; ++i) {
        for (size_t j = 0; j < b.size() && i + j < terms; ++j) out[i + j] += a[i] * b[j];
    }
    return out;
}

// The first `terms` Taylor coefficients at p of G(s) (s - p)^m, m the
// multiplicity of the pole p.
Series regularPart(const ResponseSystem& g, size_t at, size_t terms) {
    const Complex p = g.poles[at].value;
    Series f(terms, 0.0);
    // Needs terms of at least 1, which holds as long as the pole's multiplicity is at least 1.
    f[0] = g.gain;
    for (const Root& z : g.zeros) {
        const Series factor{p - z.value, 1.0};
        for (int k = 0; k < z.multiplicity; ++k) f = times(f, factor, terms);
    }
    for (size_t k = 0; k < g.poles.size(); ++k) {
        if (k == at) continue;
        const Complex a = p - g.poles[k].value;
        // 1/(a + u) = 1/a - u/a^2 + u^2/a^3 - ..., so each coefficient is the one before divided
        // by -a: a = 2 gives 0.5, -0.25, 0.125. a must not be 0, so a repeated pole has to be one
        // entry with a multiplicity, not two entries.
        Series inverse(terms);
        Complex power = 1.0 / a;
        for (size_t j = 0; j < terms; ++j, power /= -a) inverse[j] = power;
        for (int n = 0; n < g.poles[k].multiplicity; ++n) f = times(f, inverse, terms);
    }
    return f;
}

TimeResponse partialFractions(const ResponseSystem& g) {
    TimeResponse r;
    r.source = g;
    if (g.isZero()) return r;
    if (g.zeroCount() == g.poleCount()) r.direct = g.gain;
    for (size_t k = 0; k < g.poles.size(); ++k) {
        const size_t m = static_cast<size_t>(g.poles[k].multiplicity);
        const Series f = regularPart(g, k, m);
        Mode mode{g.poles[k].value, Series(m)};
        // The lowest Taylor coefficient goes with the highest power of t. For 1/(s + 1)^2, f is
        // {1, 0} and c becomes {0, 1}, which is t e^(-t).
        for (size_t l = 0; l < m; ++l) mode.c[l] = f[m - 1 - l];
        r.modes.push_back(std::move(mode));
    }
    return r;
}

// |sum_l c[l] t^l / l!| bounded term by term.
double polynomialBound(const Mode& m, double t) {
    double sum = 0, power = 1;
    for (size_t l = 0; l < m.c.size(); ++l) {
        sum += std::abs(m.c[l]) * power;
        power *= t / static_cast<double>(l + 1);
    }
    return sum;
}

// The partial fractions summed at t.
double sumAt(const std::vector<Mode>& modes, double t) {
    Complex y = 0.0;
    for (const Mode& m : modes) {
        Complex sum = 0.0, power = 1.0;
        for (size_t l = 0; l < m.c.size(); ++l) {
            sum += m.c[l] * power;
            power *= t / static_cast<double>(l + 1);
        }
        y += sum * std::exp(m.pole * t);
    }
    // The members of a complex pair give conjugate terms, so their imaginary parts cancel up to
    // rounding.
    return y.real();
}

}  // namespace

double TimeResponse::at(double t) const {
    if (samples.empty() || !(t >= 0) || t > sampledTo) return sumAt(modes, t);
    const double place = t / sampledTo * static_cast<double>(samples.size() - 1);
    // At t = sampledTo the place is the last index; holding k one below it keeps samples[k + 1] in
    // range, and f = 1 then yields the last sample. This needs at least two samples.
    const size_t k = std::min(samples.size() - 2, static_cast<size_t>(place));
    const double f = place - static_cast<double>(k);
    return samples[k] + f * (samples[k + 1] - samples[k]);
}

double TimeResponse::transientBound(double t) const {
    double bound = 0;
    for (const Mode& m : modes) {
        if (m.pole == 0.0) {
            // Only the constant term of a mode at 0 stays; the rest grows.
            Mode growing = m;
            growing.c[0] = 0;
            bound += polynomialBound(growing, t);
        } else {
            bound += polynomialBound(m, t) * std::exp(m.pole.real() * t);
        }
    }
    return bound;
}

double TimeResponse::fastestRate(double t, double floor) const {
    double rate = 0;
    for (const Mode& m : modes) {
        if (polynomialBound(m, t) * std::exp(m.pole.real() * t) > floor) {
            rate = std::max(rate, std::abs(m.pole));
        }
    }
    return rate;
}

bool TimeResponse::evaluable(double span) const {
    double response = 0, terms = 0;
    for (int k = 0; k <= 200; ++k) {
        const double t = span * k / 200;
        response = std::max(response, std::abs(sumAt(modes, t)));
        double sum = 0;
        for (const Mode& m : modes) sum += polynomialBound(m, t) * std::exp(m.pole.real() * t);
        terms = std::max(terms, sum);
    }
    // The rounding of the sum: a few units of 1e-16 of the terms' magnitudes.
    return 1e-15 * terms <= 1e-6 * response;
}

bool TimeResponse::makeEvaluable(double span) {
    // Samples over a longer span serve a shorter one; a longer request samples again from 0, with
    // wider steps.
    if (!samples.empty() && sampledTo >= span) return true;
    if (samples.empty() && evaluable(span)) return true;
    if (source.poleCount() > MostCascadeStates || !(span > 0)) return false;
    samples = cascadeImpulseSamples(source, span, 4000);
    sampledTo = span;
    return true;
}

TimeResponse impulseResponse(const ResponseSystem& g) { return partialFractions(g); }

TimeResponse stepResponse(const ResponseSystem& g) {
    ResponseSystem integrated = g;
    bool atZero = false;
    for (Root& p : integrated.poles) {
        if (p.value == 0.0) {
            // Raising the multiplicity keeps the pole at 0 a single entry, as regularPart
            // requires: 1/s becomes 1/s^2, whose response is the ramp t.
            ++p.multiplicity;
            atZero = true;
        }
    }
    if (!atZero) integrated.poles.push_back({0.0, 1});
    TimeResponse r = partialFractions(integrated);
    r.direct = 0;  // G/s is strictly proper
    return r;
}

}  // namespace zeb
