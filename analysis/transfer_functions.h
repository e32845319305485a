// The diagram's transfer functions ("V", ZEBTF): from every system input to
// every system output, with poles, zeros, gain at s = 0, and the stability of
// the whole diagram.
//
// Implementation notes. The diagram analysis of the export gives, per block,
// the signed blocks and inputs that feed it, and per output the signed blocks
// and inputs it shows. With the blocks' outputs y_b = n_b/d_b * v_b that is
// the polynomial system
//     d_b y_b - n_b * sum_k Q[b][k] y_k = n_b * sum_i Bin[b][i] u_i,
//     ysys_j = sum_k Cout[j][k] y_k + sum_i dio[j][i] u_i,
// or M(s) y = R(s) u. One fraction-free (Bareiss) elimination of the bordered
// matrix [M R; -Cout dio] over polynomials leaves det M(s) in the last pivot
// and, in the bordered corner, det [M R_i; -Cout_j dio_ji] = det M * G_ji(s):
// every numerator over the one common denominator, exact for coefficients
// that are small integers or binary fractions. det M is the characteristic
// polynomial of the state-space model that zebbuild builds (every block
// state, up to a constant factor); the diagram's poles are taken as that
// model's eigenvalues, which keeps repeated poles accurate; they decide the
// stability, and the denominators are built from them (det M's low
// coefficients lose digits once its products pass 2^53).
//
// Common factors. Numerator and denominator roots (companion eigenvalues)
// are matched greedily, each zero with the nearest pole left, and cancel when
//     |z - p| <= 1e-6 * max(|z|, |p|) + 1e-12 * rho,
// where rho is the diagram's root scale computed from the coefficients of
// det M (rootScale). The relative part is far above the error of a simple
// or double root computed in double precision (about 1e-15 and 1e-8
// relative) and far below any pole-zero pair a design keeps on purpose; the
// absolute part lets roots at 0 and rounding noise around 0 cancel.
// The same rho sets what counts as 0 in the roots: a part below 1e-12 rho.
// A coefficient counts as 0 below 1e-12 of the sum of the magnitudes of the
// root products it is made of (what is left when they cancel).
#pragma once

#include <string>
#include <vector>

#include "analysis/polynomial.h"

namespace zeb {

class Model;

struct TransferFunction {
    int output = 0;  // the numbers "N" shows
    int input = 0;
    Polynomial num;  // common factors cancelled; den monic
    Polynomial den;
    std::vector<Complex> zeros;
    std::vector<Complex> poles;
    bool gainInfinite = false;  // a pole at 0
    double gain = 0.0;          // at s = 0
};

struct DiagramTransfer {
    // Why there is nothing to show: what the export refuses, a block that is
    // not a proper rational function of numbers, an algebraic loop without a
    // solution, a diagram without inputs or outputs. Nothing else is filled
    // in then.
    std::string refusal;
    std::vector<TransferFunction> functions;  // y1/u1, y1/u2, ..., y2/u1, ...
    std::vector<Complex> poles;        // the diagram's poles: roots of det M
    std::vector<Complex> hiddenPoles;  // the diagram's poles no transfer function shows
    bool stable = false;               // every pole of the diagram in the left half plane
    double scale = 1.0;                // rho: what counts as 0 is measured against it
};

// Analyses the diagram (numbering inputs and outputs as "B" does) and
// computes its transfer functions.
DiagramTransfer diagramTransfer(Model& model);

// The text that "V" shows and ZEBTF prints, one line per entry.
std::vector<std::string> transferText(const DiagramTransfer& transfer);

// The tolerances of the notes above.
inline constexpr double CancelRelative = 1e-6;
inline constexpr double ZeroRelative = 1e-12;

}  // namespace zeb
