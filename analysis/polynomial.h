// Real polynomials in s for the transfer functions: coefficients in
// ascending powers (c[k] multiplies s^k), the product and exact quotient that
// the fraction-free elimination needs, roots and the polynomial of given
// roots.
#pragma once

#include <complex>
#include <vector>

#include <Eigen/Core>

namespace zeb {

using Complex = std::complex<double>;

struct Polynomial {
    std::vector<double> c;  // c[k] is the coefficient of s^k; empty for the zero polynomial

    Polynomial() = default;
    explicit Polynomial(std::vector<double> ascending) : c(std::move(ascending)) { trim(); }
    static Polynomial constant(double v) { return Polynomial(std::vector<double>{v}); }

    bool isZero() const { return c.empty(); }
    int degree() const { return static_cast<int>(c.size()) - 1; }  // -1 for zero
    double lead() const { return c.empty() ? 0.0 : c.back(); }
    double largestCoefficient() const;

    // Drops the exact zeros at the top.
    void trim();
};

// Coefficients as MATLAB writes them (highest power first) to the polynomial.
Polynomial fromDescending(const std::vector<double>& descending);

Polynomial operator*(const Polynomial& p, const Polynomial& q);
Polynomial operator-(const Polynomial& p, const Polynomial& q);
Polynomial operator*(double k, const Polynomial& p);

// p / q when q divides p exactly (in exact arithmetic); the remainder, which
// is rounding noise then, is dropped.
Polynomial exactQuotient(const Polynomial& p, const Polynomial& q);

Complex evaluate(const Polynomial& p, Complex s);

// A bound of the roots' size from the coefficients: max over k of
// |c[k]/c[n]|^(1/(n-k)), between the largest root magnitude divided by n and
// twice it. 0 when every root is 0, 1 for a constant.
double rootScale(const Polynomial& p);

// The n roots of a polynomial of degree n (eigenvalues of its companion
// matrix, scaled by rootScale so that the matrix is balanced); complex roots
// come in exactly conjugate pairs.
std::vector<Complex> roots(const Polynomial& p);

// The eigenvalues of a real square matrix, balanced first; complex ones come
// in exactly conjugate pairs.
std::vector<Complex> eigenvalues(Eigen::MatrixXd& matrix);

// lead * the product of (s - r) over `rootsOf`, which is closed under
// conjugation (the imaginary rounding noise of the product is dropped).
Polynomial fromRoots(const std::vector<Complex>& rootsOf, double lead);

}  // namespace zeb
