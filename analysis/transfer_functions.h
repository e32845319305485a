// The diagram's transfer functions ("V", ZEBTF), exact: from every system
// input to every system output, with poles, zeros, gain at s = 0, the poles
// no function shows and the stability of the whole diagram.
//
// Every Num and Den coefficient is read as the exact rational its decimal
// text spells ("0.1" is 1/10), so every transfer function of the diagram is
// a ratio of polynomials with rational coefficients, computed without
// rounding. Common factors cancel by an exact polynomial GCD; multiplicities
// come from an exact square-free factorisation; roots are certified
// enclosures, printed correctly rounded; the stability verdict has no
// tolerance (see analysis/certified_roots.h).
//
// Implementation notes. The diagram analysis of the export gives, per block,
// the signed blocks and inputs that feed it, and per output the signed blocks
// and inputs it shows. With the blocks' outputs y_b = G_b v_b that is
//     y_b - G_b sum_k Q[b][k] y_k = G_b sum_i Bin[b][i] u_i,
//     ysys_j = sum_k Cout[j][k] y_k + sum_i dio[j][i] u_i,
// or M y = R u over the field of rational functions. Gaussian elimination of
// the bordered matrix [M R; -Cout dio], sparse and with reduced fractions,
// leaves the transfer matrix in the bordered corner (its Schur complement);
// a chain of blocks costs one product per block and a loop one division.
// The diagram's characteristic polynomial (that of the state-space model
// zebbuild builds, every block state counted) is the product of the blocks'
// denominators times det M, the product of the pivots. The hidden poles are
// its roots that no transfer function shows: it divided by the least common
// multiple of all the denominators.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "analysis/root.h"
#include "core/numfmt.h"

namespace zeb {

class Model;

// An exact rational and its readable forms.
struct ExactNumber {
    std::string exact;        // "-3", "2/45"
    ReadableDecimal decimal;  // correctly rounded to the readable digits
    double value = 0.0;       // the nearest double (infinite or 0 beyond their range)
};

// A system input or output: the number "N" shows, its element, and the label
// next to it ("" when none lies within LabelReach).
struct Connector {
    int number = 0;
    int element = 0;
    std::string label;
};

struct TransferFunction {
    int output = 0;  // connector numbers
    int input = 0;
    // Coefficients, highest power first, common factors cancelled, den
    // monic; the zero function has num {} and den {1}.
    std::vector<ExactNumber> num;
    std::vector<ExactNumber> den;
    std::vector<CertifiedRoot> zeros;  // distinct, with multiplicities
    std::vector<CertifiedRoot> poles;
    bool gainInfinite = false;  // a pole at 0
    ExactNumber gain;           // at s = 0 (when finite)

    bool isZero() const { return num.empty(); }
    int order() const { return static_cast<int>(den.size()) - 1; }
};

struct DiagramTransfer {
    // Why there is nothing to show: what the export refuses, a block that is
    // not a proper rational function of numbers, an algebraic loop without a
    // solution, a diagram without inputs or outputs. Nothing else is filled
    // in then.
    std::string refusal;
    std::vector<Connector> inputs;   // by number, 1..
    std::vector<Connector> outputs;
    std::vector<TransferFunction> functions;  // y1/u1, y1/u2, ..., y2/u1, ...
    std::vector<CertifiedRoot> poles;        // the diagram's: roots of its characteristic polynomial
    std::vector<CertifiedRoot> hiddenPoles;  // those no transfer function shows (with the multiplicity left)
    bool stable = false;            // every pole of the diagram certified in the open left half plane
};

// How near (in model units) a label must lie to a connector to name it.
inline constexpr double LabelReach = 16.0;

// Analyses the diagram as "B" does (numbering inputs and outputs in a copy:
// the model is not changed) and computes its transfer functions.
DiagramTransfer diagramTransfer(const Model& model);

// The text that "V" shows and ZEBTF prints, one line per entry. The ASCII
// form writes "+/-" and "(x3)" for "±" and "(×3)".
enum class TextForm { Unicode, Ascii };
std::vector<std::string> transferText(const DiagramTransfer& transfer, TextForm form = TextForm::Unicode);

// ZEBTF --json: one JSON object (see man zebtf). `moreMembers(k)`, when it
// gives a text, is added to the object of function k ("\"step\": {...}").
std::string transferJson(const DiagramTransfer& transfer,
                         const std::function<std::string(size_t)>& moreMembers = {});

}  // namespace zeb
