// Certified roots of polynomials with integer coefficients, with their
// multiplicities, each part correctly rounded to the readable form's digits.
//
// A polynomial is split by an exact square-free factorisation; every factor
// is split again into the part whose roots come in pairs r, -r (its roots on
// the imaginary axis among them) and the rest, so that a real part is either
// exactly 0 or certified away from 0, and an imaginary part either exactly 0
// or certified away from it. The roots of each factor are enclosed in
// disjoint balls by Arb (Durand-Kerner refinement, validated), at a working
// precision raised until every part rounds to one decimal.
//
// Factors met before (the blocks' numerators and denominators, the pivots of
// the elimination, whatever was solved already) are divided out first, so
// that a chain of many blocks never asks for the roots of its expanded,
// badly conditioned denominator. Approximate roots (the eigenvalues of the
// state matrix in double precision) serve as starting points for factors of
// high degree; they speed the search up and never decide its result.
#pragma once

#include <complex>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "analysis/flint_poly.h"
#include "analysis/root.h"
#include "core/numfmt.h"

namespace zeb {


// The correctly rounded decimal of a real ball, when both ends round alike.
bool roundedDecimal(const arb_struct* x, ReadableDecimal& out);
// The decimal of an exact rational (its value rounded to the readable digits).
ReadableDecimal rationalDecimal(const fmpq* q);
// The double nearest to an exact rational (infinite beyond the range).
double rationalValue(const fmpq* q);

class RootFinder {
public:
    // `approximateRoots` is asked once, when a factor of high degree needs
    // starting points.
    using Approximations = std::function<std::vector<std::complex<double>>()>;
    explicit RootFinder(Approximations approximateRoots = {}) : approximateRoots_(std::move(approximateRoots)) {}

    // Remembers the square-free factors of p as known factors.
    void addKnownFactors(const fmpz_poly_struct* p);

    // The distinct roots of p (not the zero polynomial) with their
    // multiplicities, by real part (see sortRoots).
    std::vector<CertifiedRoot> roots(const fmpz_poly_struct* p);

private:
    struct Factor {
        IntPoly poly;  // square-free, primitive, positive leading coefficient
        bool solved = false;
        std::vector<CertifiedRoot> roots;
    };
    Factor& known(const fmpz_poly_struct* f);
    void solve(Factor& f);

    const std::vector<std::complex<double>>& approximations();
    Approximations approximateRoots_;
    std::optional<std::vector<std::complex<double>>> approximate_;
    std::deque<Factor> factors_;  // references to them stay valid
};

// Orders roots as roots() does.
void sortRoots(std::vector<CertifiedRoot>& r);

}  // namespace zeb
