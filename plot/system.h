// One input-to-output transfer function as the response plots read it, in
// factored form:
//     G(s) = gain * prod (s - z)^mz / prod (s - p)^mp,
// its zeros and poles listed with their multiplicities (each member of a
// complex pair listed), no zero equal to a pole (common factors cancelled),
// `gain` the ratio of the leading coefficients. The factored form is what
// keeps a response accurate when the roots spread over many decades: nothing
// below evaluates an expanded polynomial.
#pragma once

#include <complex>
#include <string>
#include <vector>

namespace zeb {

using Complex = std::complex<double>;

struct Root {
    Complex value;
    int multiplicity = 1;
};

struct ResponseSystem {
    std::string name;  // how legends and texts name the pair: "y/r", "y1/u2"
    double gain = 0;   // 0 for the function that is 0
    std::vector<Root> zeros;
    std::vector<Root> poles;

    int zeroCount() const;
    int poleCount() const;
    bool isZero() const { return gain == 0; }
    // G(s) at a point that is not a pole.
    Complex at(Complex s) const;
    // 20 log10 |G(jw)|, summed over the factors.
    double magnitudeDb(double w) const;
};

// Every root's multiplicity summed.
int rootCount(const std::vector<Root>& roots);

}  // namespace zeb
