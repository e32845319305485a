/*
 * Does arithmetic on coefficient vectors and passes between coefficients and roots in both
 * directions. Each operator builds a plain vector and hands it to the Polynomial constructor,
 * which trims it, so degree() and lead() can rely on a nonzero top coefficient. Root finding
 * strips the roots at zero, scales the variable with rootScale, fills a companion matrix and
 * leaves the rest to eigenvalues, which balances the matrix before solving. fromRoots goes the
 * other way by multiplying out the factors.
 */
#include "analysis/polynomial.h"

#include <algorithm>
#include <cmath>

#include <Eigen/Eigenvalues>

namespace zeb {

// Compares with exact zero, so a tiny top coefficient left by rounding stays and still counts
// towards the degree.
void Polynomial::trim() {
    while (!c.empty() && c.back() == 0.0) c.pop_back();
}

double Polynomial::largestCoefficient() const {
    double m = 0.0;
    for (double v : c) m = std::max(m, std::abs(v));
    return m;
}

Polynomial fromDescending(const std::vector<double>& descending) {
    return Polynomial(std::vector<double>(descending.rbegin(), descending.rend()));
}

Polynomial operator*(const Polynomial& p, const Polynomial& q) {
    // An empty factor must leave here, because the size below assumes at least one coefficient in
    // each.
    if (p.isZero() || q.isZero()) return {};
    std::vector<double> r(p.c.size() + q.c.size() - 1, 0.0);
    for (size_t i = 0; i < p.c.size(); ++i) {
        if (p.c[i] == 0.0) continue;
        for (size_t j = 0; j < q.c.size(); ++j) r[i + j] += p.c[i] * q.c[j];
    }
    return Polynomial(std::move(r));
}

Polynomial operator-(const Polynomial& p, const Polynomial& q) {
    std::vector<double> r(std::max(p.c.size(), q.c.size()), 0.0);
    for (size_t i = 0; i < p.c.size(); ++i) r[i] += p.c[i];
    for (size_t i = 0; i < q.c.size(); ++i) r[i] -= q.c[i];
    return Polynomial(std::move(r));
}

Polynomial operator*(double k, const Polynomial& p) {
    std::vector<double> r = p.c;
    for (double& v : r) v *= k;
    return Polynomial(std::move(r));
}

// Long division from the top power down; q must not be zero. For p = {2, 3, 1} and q = {1, 1}, k =
// 1 gives f = 1 and leaves {2, 2, 0}, then k = 0 gives f = 2, so the quotient is {2, 1}, that is s
// + 2.
Polynomial exactQuotient(const Polynomial& p, const Polynomial& q) {
    if (p.degree() < q.degree()) return {};
    std::vector<double> rest = p.c;
    std::vector<double> quotient(static_cast<size_t>(p.degree() - q.degree()) + 1, 0.0);
    const size_t n = q.c.size() - 1;
    for (size_t k = quotient.size(); k-- > 0;) {
        const double f = rest[k + n] / q.lead();
        quotient[k] = f;
        for (size_t j = 0; j <= n; ++j) rest[k + j] -= f * q.c[j];
    }
    return Polynomial(std::move(quotient));
}

Complex evaluate(const Polynomial& p, Complex s) {
    Complex v = 0.0;
    for (size_t k = p.c.size(); k-- > 0;) v = v * s + p.c[k];
    return v;
}

double rootScale(const Polynomial& p) {
    const int n = p.degree();
    if (n <= 0) return 1.0;
    double scale = 0.0;
    for (int k = 0; k < n; ++k) {
        const double ratio = std::abs(p.c[static_cast<size_t>(k)] / p.lead());
        if (ratio > 0.0) scale = std::max(scale, std::pow(ratio, 1.0 / (n - k)));
    }
    return scale;
}

namespace {

// Diagonal similarity scaling by powers of 2 until every row and its column
// have about the same size (the classic balancing of Parlett and Reinsch).
// The eigenvalues stay exactly the same; a companion matrix of widely spread
// roots would otherwise lose the small ones to the large ones' rounding.
void balance(Eigen::MatrixXd& a) {
    const Eigen::Index n = a.rows();
    for (bool changed = true; changed;) {
        changed = false;
        for (Eigen::Index i = 0; i < n; ++i) {
            double column = 0.0, row = 0.0;
            for (Eigen::Index j = 0; j < n; ++j) {
                if (j == i) continue;
                column += std::abs(a(j, i));
                row += std::abs(a(i, j));
            }
            // No factor can even out a zero sum with a nonzero one; the halving and doubling would
            // run on until the other side underflows.
            if (column == 0.0 || row == 0.0) continue;
            // With column 1 and row 16, two doublings give f = 4 and both sums 4.
            double f = 1.0;
            const double sum = column + row;
            while (column < row / 2.0) column *= 2.0, row /= 2.0, f *= 2.0;
            while (column >= row * 2.0) column /= 2.0, row *= 2.0, f /= 2.0;
            // Only a gain of more than 5 percent counts as a change, which keeps the sweeps from
            // going on over trifles. In the example 8 is well below 0.95 * 17.
            if (column + row < 0.95 * sum) {
                changed = true;
                a.row(i) /= f;
                a.col(i) *= f;
            }
        }
    }
}

}  // namespace

std::vector<Complex> roots(const Polynomial& p) {
    std::vector<Complex> found;
    // Roots at 0 are exact: they are the missing low powers.
    size_t low = 0;
    while (low < p.c.size() && p.c[low] == 0.0) ++low;
    found.assign(low, Complex(0.0, 0.0));
    const Polynomial rest(std::vector<double>(p.c.begin() + static_cast<long>(low), p.c.end()));
    const int n = rest.degree();
    // The zero polynomial and a lone power of s end here; beyond this point the constant term is
    // nonzero, so rho is positive.
    if (n <= 0) return found;
    // t = s / rho keeps the companion matrix's entries near 1 before balancing.
    const double rho = rootScale(rest);
    Eigen::MatrixXd companion = Eigen::MatrixXd::Zero(n, n);
    for (int k = 0; k < n; ++k) {
        // For s^2 + 3s + 2, rho is 3 and the first row is -1, -2/9; its eigenvalues -1/3 and -2/3
        // times rho give -1 and -2.
        companion(0, k) = -rest.c[static_cast<size_t>(n - 1 - k)] / rest.lead() / std::pow(rho, k + 1);
        if (k + 1 < n) companion(k + 1, k) = 1.0;
    }
    for (const Complex& t : eigenvalues(companion)) found.push_back(t * rho);
    return found;
}

// Overwrites the caller's matrix with its balanced form; the false asks the solver for no
// eigenvectors.
std::vector<Complex> eigenvalues(Eigen::MatrixXd& matrix) {
    balance(matrix);
    Eigen::EigenSolver<Eigen::MatrixXd> solver(matrix, false);
    std::vector<Complex> values;
    for (Eigen::Index k = 0; k < matrix.rows(); ++k) values.push_back(solver.eigenvalues()(k));
    return values;
}

Polynomial fromRoots(const std::vector<Complex>& rootsOf, double lead) {
    // Starts from the constant lead, which is also the result for no roots. Lead 2 with roots -1+i
    // and -1-i grows to {2-2i, 2}, then {4, 4, 2}.
    std::vector<Complex> r{Complex(lead, 0.0)};
    for (const Complex& z : rootsOf) {
        std::vector<Complex> next(r.size() + 1, 0.0);
        for (size_t k = 0; k < r.size(); ++k) {
            next[k + 1] += r[k];
            next[k] -= z * r[k];
        }
        r = std::move(next);
    }
    std::vector<double> real(r.size());
    for (size_t k = 0; k < r.size(); ++k) real[k] = r[k].real();
    return Polynomial(std::move(real));
}

}  // namespace zeb
