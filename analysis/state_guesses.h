// Approximate poles of a diagram in double precision: the eigenvalues of the
// state-space model zebbuild builds. They only give the certified root
// search its starting points for factors of high degree.
#pragma once

#include <complex>
#include <vector>

namespace zeb {

struct BlockValues {
    std::vector<double> num;  // highest power first
    std::vector<double> den;
};

// Every block in controllable canonical form, the loops closed through
// (I - D Q)^-1; q[b][k] is the signed count of block k feeding block b.
std::vector<std::complex<double>> approximatePoles(const std::vector<BlockValues>& blocks,
                                                   const std::vector<std::vector<int>>& q);

}  // namespace zeb
