#include "plot/system.h"

#include <cmath>

namespace zeb {

int rootCount(const std::vector<Root>& roots) {
    int n = 0;
    for (const Root& r : roots) n += r.multiplicity;
    return n;
}

int ResponseSystem::zeroCount() const { return rootCount(zeros); }
int ResponseSystem::poleCount() const { return rootCount(poles); }

Complex ResponseSystem::at(Complex s) const {
    Complex g = gain;
    for (const Root& z : zeros) g *= std::pow(s - z.value, z.multiplicity);
    for (const Root& p : poles) g /= std::pow(s - p.value, p.multiplicity);
    return g;
}

double ResponseSystem::magnitudeDb(double w) const {
    // Summed as logarithms, so that a function of high order over a wide
    // range of frequencies neither overflows nor underflows.
    const Complex s(0, w);
    double db = 20 * std::log10(std::abs(gain));
    for (const Root& z : zeros) db += 20 * z.multiplicity * std::log10(std::abs(s - z.value));
    for (const Root& p : poles) db -= 20 * p.multiplicity * std::log10(std::abs(s - p.value));
    return db;
}

}  // namespace zeb
