/*
 * Stacks the states of all blocks into one model, x' = a x + bIn u and y = cOut x + d u, then
 * closes it with u = qm y and takes the eigenvalues.
 */
#include "analysis/state_guesses.h"

#include <Eigen/LU>

#include "analysis/polynomial.h"

namespace zeb {

std::vector<std::complex<double>> approximatePoles(const std::vector<BlockValues>& values,
                                                   const std::vector<std::vector<int>>& q) {
    const int nb = static_cast<int>(values.size());
    std::vector<Polynomial> nums, dens;
    int n = 0;
    for (const BlockValues& v : values) {
        nums.push_back(fromDescending(v.num));
        dens.push_back(fromDescending(v.den));
        n += dens.back().degree();
    }
    // Pure gains hold no state, so there are no poles to guess.
    if (n == 0) return {};
    Eigen::MatrixXd a = Eigen::MatrixXd::Zero(n, n);
    Eigen::MatrixXd bIn = Eigen::MatrixXd::Zero(n, nb);
    Eigen::MatrixXd cOut = Eigen::MatrixXd::Zero(nb, n);
    Eigen::MatrixXd d = Eigen::MatrixXd::Zero(nb, nb);
    Eigen::MatrixXd qm = Eigen::MatrixXd::Zero(nb, nb);
    int first = 0;
    for (int b = 0; b < nb; ++b) {
        const Polynomial& den = dens[b];
        const int order = den.degree();
        const double lead = den.lead();
        auto denAt = [&](int k) { return den.c[static_cast<size_t>(order - k)] / lead; };
        // A Num shorter than Den reads as 0 in the missing high powers.
        auto numAt = [&](int k) {
            const int power = order - k;
            return power < static_cast<int>(nums[b].c.size()) ? nums[b].c[static_cast<size_t>(power)] / lead : 0.0;
        };
        for (int k = 0; k < order; ++k) {
            a(first, first + k) = -denAt(k + 1);
            if (k + 1 < order) a(first + k + 1, first + k) = 1.0;
            // Takes out the direct gain: (s + 3)/(s + 1) gives d = 1 and cOut = 3 - 1 * 1 = 2.
            cOut(b, first + k) = numAt(k + 1) - numAt(0) * denAt(k + 1);
        }
        if (order > 0) bIn(first, b) = 1.0;
        d(b, b) = numAt(0);
        for (int k = 0; k < nb; ++k) qm(b, k) = q[b][k];
        first += order;
    }
    // Solves y = cOut x + d qm y for y; inverse() reports no singular matrix, so exactTransfer
    // refuses singular algebraic loops beforehand.
    const Eigen::MatrixXd m = (Eigen::MatrixXd::Identity(nb, nb) - d * qm).inverse();
    Eigen::MatrixXd closed = a + bIn * qm * m * cOut;
    return eigenvalues(closed);
}

}  // namespace zeb
