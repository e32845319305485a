#include "plot/cascade.h"

#include <Eigen/Core>
#include <unsupported/Eigen/MatrixFunctions>

namespace zeb {

std::vector<double> cascadeImpulseSamples(const ResponseSystem& g, double span, int count) {
    std::vector<Complex> poles, zeros;
    for (const Root& p : g.poles) poles.insert(poles.end(), static_cast<size_t>(p.multiplicity), p.value);
    for (const Root& z : g.zeros) zeros.insert(zeros.end(), static_cast<size_t>(z.multiplicity), z.value);
    const Eigen::Index n = static_cast<Eigen::Index>(poles.size());
    Eigen::MatrixXcd a = Eigen::MatrixXcd::Zero(n, n);
    Eigen::VectorXcd b(n);
    // The input of section i as a combination of the states before it and u.
    Eigen::RowVectorXcd in = Eigen::RowVectorXcd::Zero(n);
    Complex direct = g.gain;
    for (Eigen::Index i = 0; i < n; ++i) {
        const size_t k = static_cast<size_t>(i);
        a.row(i) = in;
        a(i, i) += poles[k];
        b(i) = direct;
        // The section's output: (p - z) x + u with a zero, x without.
        const bool withZero = k < zeros.size();
        Eigen::RowVectorXcd out = withZero ? in : Eigen::RowVectorXcd::Zero(n);
        out(i) += withZero ? poles[k] - zeros[k] : Complex(1.0);
        direct = withZero ? direct : Complex(0.0);
        in = out;
    }
    const Eigen::MatrixXcd step = (a * Complex(span / count)).exp();
    std::vector<double> y;
    y.reserve(static_cast<size_t>(count) + 1);
    Eigen::VectorXcd x = b;
    for (int k = 0; k <= count; ++k) {
        y.push_back((in * x)(0).real());
        x = step * x;
    }
    return y;
}

}  // namespace zeb
