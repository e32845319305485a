// The diagram's transfer functions (see the notes in the header).
//
// Sections:
//   Refusals         what the export refuses, numbers, empty diagrams
//   Blocks           Num and Den as polynomials
//   Algebraic loops  loops of direct feed-through whose equations are singular
//   Elimination      the bordered fraction-free elimination over polynomials
//   Cancellation     common roots, gain, hidden poles, stability
#include "analysis/transfer_functions.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <Eigen/LU>

#include "analysis/diagram_analysis.h"
#include "core/model.h"
#include "core/number_list.h"
#include "core/numfmt.h"

namespace zeb {
namespace {

std::string number(int v) { return compactForm(static_cast<double>(v)); }

// --- Refusals ------------------------------------------------------------------

// The export's "Too many" cancellations, checked in the order the script is
// written: dio (outputs, then inputs), Tin, Tout.
std::string tooManyConnectors(const Model& model, const DiagramAnalysis& a) {
    const int nu = static_cast<int>(a.inputs.size());
    const int ny = static_cast<int>(a.outputs.size());
    auto allInputs = [&] {
        for (int i = 1; i <= nu; ++i) {
            if (connectorNumbered(model, a.inputs, i) == 0) return false;
        }
        return true;
    };
    for (int o = 1; o <= ny; ++o) {
        if (connectorNumbered(model, a.outputs, o) == 0) return "1556 Too many outputs. Cancelling";
        if (!allInputs()) return "1560 Too many inputs. Cancelling";
    }
    if (!a.inputFed.empty() && !allInputs()) return "1575 Too many inputs. Cancelling";
    return "";
}

std::string emptiness(const Model& model, const DiagramAnalysis& a) {
    bool anything = false;
    for (int e = 1; e <= model.modsize(); ++e) {
        const int t = model.item(e).itemt;
        if (t == KindInput || t == KindOutput || t == KindBlock || t == KindSummer) anything = true;
    }
    if (!anything) return "The diagram is empty";
    if (a.inputs.empty()) return "The diagram has no inputs";
    if (a.outputs.empty()) return "The diagram has no outputs";
    return "";
}

// --- Blocks ----------------------------------------------------------------------

struct Block {
    Polynomial num;
    Polynomial den;
    double feedThrough = 0.0;  // the block's gain at infinite frequency
};

// Reads the blocks in block-number order; the first block that is not a
// proper rational function of numbers is named in `refusal`.
std::vector<Block> readBlocks(const Model& model, const std::vector<int>& elementOf,
                              std::string& refusal) {
    std::vector<Block> blocks;
    for (size_t b = 1; b < elementOf.size(); ++b) {
        const Element& el = model.item(elementOf[b]);
        const std::string name = "Block " + number(static_cast<int>(b)) + ": ";
        const std::optional<std::vector<double>> num = parseNumberList(el.itemnum);
        if (!num) {
            refusal = name + "Num is not a list of numbers";
            return {};
        }
        const std::optional<std::vector<double>> den = parseNumberList(el.itemden);
        if (!den) {
            refusal = name + "Den is not a list of numbers";
            return {};
        }
        Block block{fromDescending(*num), fromDescending(*den)};
        if (block.den.isZero()) {
            refusal = name + "Den is zero";
            return {};
        }
        if (block.num.degree() > block.den.degree()) {
            refusal = name + "Num has a higher degree than Den (improper)";
            return {};
        }
        if (block.num.degree() == block.den.degree()) block.feedThrough = block.num.lead() / block.den.lead();
        blocks.push_back(std::move(block));
    }
    return blocks;
}

// --- Algebraic loops ---------------------------------------------------------------

using IntMatrix = std::vector<std::vector<int>>;

// "block 2", "blocks 2 and 5", "blocks 2, 3 and 5"
std::string blockNames(const std::vector<int>& numbers) {
    if (numbers.size() == 1) return "block " + number(numbers[0] + 1);
    std::string text = "blocks ";
    for (size_t k = 0; k < numbers.size(); ++k) {
        if (k > 0) text += k + 1 == numbers.size() ? " and " : ", ";
        text += number(numbers[k] + 1);
    }
    return text;
}

// The blocks' outputs at infinite frequency obey y = D (Q y + ...): the
// diagram has a model only when I - D Q is regular. It is block triangular
// over the strongly connected parts of the feed-through graph (an edge k -> b
// when block b feeds through and k feeds it), so each part on a loop is
// checked alone and the first singular one is named.
std::string algebraicLoop(const std::vector<Block>& blocks, const IntMatrix& q) {
    const int n = static_cast<int>(blocks.size());
    auto edge = [&](int from, int to) { return blocks[to].feedThrough != 0.0 && q[to][from] != 0; };
    std::vector<int> part(static_cast<size_t>(n), -1);
    for (int v = 0; v < n; ++v) {
        if (part[v] >= 0) continue;
        auto reach = [&](bool forward) {
            std::vector<bool> seen(static_cast<size_t>(n), false);
            std::vector<int> todo{v};
            seen[v] = true;
            while (!todo.empty()) {
                const int x = todo.back();
                todo.pop_back();
                for (int y = 0; y < n; ++y) {
                    if (!seen[y] && (forward ? edge(x, y) : edge(y, x))) {
                        seen[y] = true;
                        todo.push_back(y);
                    }
                }
            }
            return seen;
        };
        const std::vector<bool> ahead = reach(true);
        const std::vector<bool> behind = reach(false);
        std::vector<int> members;
        for (int x = 0; x < n; ++x) {
            if (ahead[x] && behind[x] && part[x] < 0) {
                part[x] = v;
                members.push_back(x);
            }
        }
        if (members.size() == 1 && !edge(v, v)) continue;  // on no loop
        const int m = static_cast<int>(members.size());
        Eigen::MatrixXd l = Eigen::MatrixXd::Identity(m, m);
        for (int r = 0; r < m; ++r) {
            for (int c = 0; c < m; ++c) {
                l(r, c) -= blocks[members[r]].feedThrough * q[members[r]][members[c]];
            }
        }
        // The rule zebbuild applies to the whole matrix.
        if (Eigen::PartialPivLU<Eigen::MatrixXd>(l).rcond() < 1e-12) {
            return "Algebraic loop through " + blockNames(members) + " has no solution";
        }
    }
    return "";
}

// --- Elimination ----------------------------------------------------------------------

using PolyMatrix = std::vector<std::vector<Polynomial>>;

// Fraction-free elimination of the first `n` columns of w (pivots from the
// first n rows, chosen by size). Afterwards w[n-1][n-1] is det of the leading
// n x n block (up to the sign of the row swaps) and w[i][j] for i, j >= n is
// det of that block bordered by row i and column j (with the same sign).
// False when the leading block is singular.
bool eliminate(PolyMatrix& w, int n) {
    const size_t rows = w.size();
    const size_t cols = rows == 0 ? 0 : w[0].size();
    Polynomial previous = Polynomial::constant(1.0);
    for (int k = 0; k < n; ++k) {
        int pivot = -1;
        double best = 0.0;
        for (int p = k; p < n; ++p) {
            const double size = w[p][k].largestCoefficient();
            if (size > best) best = size, pivot = p;
        }
        if (pivot < 0) return false;
        std::swap(w[k], w[pivot]);
        for (size_t i = k + 1; i < rows; ++i) {
            for (size_t j = k + 1; j < cols; ++j) {
                w[i][j] = exactQuotient(w[k][k] * w[i][j] - w[i][k] * w[k][j], previous);
            }
            w[i][k] = Polynomial();
        }
        previous = w[k][k];
    }
    return true;
}

// --- The diagram's poles ------------------------------------------------------------

// The eigenvalues of the model zebbuild builds: every block in controllable
// canonical form, the loops closed through (I - D Q)^-1. Its characteristic
// polynomial is det M up to a constant, but a repeated pole (blocks alike in
// series) is found far more accurately from the matrix than from the
// polynomial's coefficients.
std::vector<Complex> statePoles(const std::vector<Block>& blocks, const IntMatrix& q) {
    const int nb = static_cast<int>(blocks.size());
    int n = 0;
    for (const Block& b : blocks) n += b.den.degree();
    if (n == 0) return {};
    Eigen::MatrixXd a = Eigen::MatrixXd::Zero(n, n);
    Eigen::MatrixXd bIn = Eigen::MatrixXd::Zero(n, nb);
    Eigen::MatrixXd cOut = Eigen::MatrixXd::Zero(nb, n);
    Eigen::MatrixXd d = Eigen::MatrixXd::Zero(nb, nb);
    Eigen::MatrixXd qm = Eigen::MatrixXd::Zero(nb, nb);
    int first = 0;
    for (int b = 0; b < nb; ++b) {
        const Polynomial& den = blocks[b].den;
        const int order = den.degree();
        const double lead = den.lead();
        // Descending, normalised: den s^order + a1 s^(order-1) + ..., num padded to order + 1.
        auto denAt = [&](int k) { return den.c[static_cast<size_t>(order - k)] / lead; };
        auto numAt = [&](int k) {
            const int power = order - k;
            return power < static_cast<int>(blocks[b].num.c.size()) ? blocks[b].num.c[static_cast<size_t>(power)] / lead
                                                                   : 0.0;
        };
        for (int k = 0; k < order; ++k) {
            a(first, first + k) = -denAt(k + 1);
            if (k + 1 < order) a(first + k + 1, first + k) = 1.0;
            cOut(b, first + k) = numAt(k + 1) - numAt(0) * denAt(k + 1);
        }
        if (order > 0) bIn(first, b) = 1.0;
        d(b, b) = numAt(0);
        for (int k = 0; k < nb; ++k) qm(b, k) = q[b][k];
        first += order;
    }
    const Eigen::MatrixXd m = (Eigen::MatrixXd::Identity(nb, nb) - d * qm).inverse();
    Eigen::MatrixXd closed = a + bIn * qm * m * cOut;
    return eigenvalues(closed);
}

// --- Cancellation -----------------------------------------------------------------------

bool negligible(double v, double scale) { return std::abs(v) <= ZeroRelative * scale; }

bool cancels(Complex z, Complex p, double rho) {
    return std::abs(z - p) <= CancelRelative * std::max(std::abs(z), std::abs(p)) + ZeroRelative * rho;
}

// The pole left in `poles` (by index, not in `used`) nearest to z that
// cancels with it; -1 when none does.
int partner(Complex z, const std::vector<Complex>& poles, const std::vector<bool>& used, double rho) {
    int best = -1;
    for (size_t k = 0; k < poles.size(); ++k) {
        if (used[k] || !cancels(z, poles[k], rho)) continue;
        if (best < 0 || std::abs(z - poles[k]) < std::abs(z - poles[static_cast<size_t>(best)])) {
            best = static_cast<int>(k);
        }
    }
    return best;
}

// Left half plane first, then by imaginary part (positive first).
void sortRoots(std::vector<Complex>& r) {
    std::stable_sort(r.begin(), r.end(), [](Complex a, Complex b) {
        if (a.real() != b.real()) return a.real() < b.real();
        return a.imag() > b.imag();
    });
}

TransferFunction reduced(Polynomial num, const std::vector<Complex>& diagramPoles,
                         double rho) {
    TransferFunction f;
    if (num.isZero()) {
        f.num = {};
        f.den = Polynomial::constant(1.0);
        return f;
    }
    std::vector<Complex> zeros = roots(num);
    std::vector<bool> poleGone(diagramPoles.size(), false);
    std::vector<Complex> keptZeros;
    for (const Complex& z : zeros) {
        const int p = partner(z, diagramPoles, poleGone, rho);
        if (p >= 0) {
            poleGone[static_cast<size_t>(p)] = true;
        } else {
            keptZeros.push_back(z);
        }
    }
    for (size_t k = 0; k < diagramPoles.size(); ++k) {
        if (!poleGone[k]) f.poles.push_back(diagramPoles[k]);
    }
    f.zeros = keptZeros;
    if (keptZeros.size() == zeros.size()) {
        // Nothing cancelled: the numerator keeps its exact coefficients; the
        // denominator is built from the poles, whose coefficients in det M
        // lose their low digits in long chains of blocks.
        f.num = num;
        f.den = fromRoots(f.poles, 1.0);
    } else {
        f.num = fromRoots(f.zeros, num.lead());
        f.den = fromRoots(f.poles, 1.0);
    }
    sortRoots(f.poles);
    sortRoots(f.zeros);
    for (const Complex& p : f.poles) {
        if (negligible(std::abs(p), rho)) f.gainInfinite = true;
    }
    if (!f.gainInfinite) f.gain = (evaluate(f.num, 0.0) / evaluate(f.den, 0.0)).real();
    return f;
}

// The diagram's poles that no transfer function shows (each shown pole
// accounts for one of them).
std::vector<Complex> hiddenPoles(const DiagramTransfer& t) {
    std::vector<bool> shown(t.poles.size(), false);
    for (const TransferFunction& f : t.functions) {
        std::vector<bool> used(t.poles.size(), false);
        for (const Complex& p : f.poles) {
            const int k = partner(p, t.poles, used, t.scale);
            if (k >= 0) used[static_cast<size_t>(k)] = shown[static_cast<size_t>(k)] = true;
        }
    }
    std::vector<Complex> hidden;
    for (size_t k = 0; k < t.poles.size(); ++k) {
        if (!shown[k]) hidden.push_back(t.poles[k]);
    }
    sortRoots(hidden);
    return hidden;
}

DiagramTransfer refused(std::string why) {
    DiagramTransfer t;
    t.refusal = std::move(why);
    return t;
}

}  // namespace

DiagramTransfer diagramTransfer(Model& model) {
    const DiagramAnalysis a = analyseDiagram(model);
    if (!a.refusal.empty()) return refused(a.refusal);
    if (std::string why = tooManyConnectors(model, a); !why.empty()) return refused(why);
    if (std::string why = emptiness(model, a); !why.empty()) return refused(why);

    const int nb = a.nblocks;
    const int nu = static_cast<int>(a.inputs.size());
    const int ny = static_cast<int>(a.outputs.size());
    std::vector<int> blockElement(static_cast<size_t>(nb) + 1, 0);
    for (int e = 1; e <= model.modsize(); ++e) {
        if (a.blockNumber[e] != 0) blockElement[static_cast<size_t>(a.blockNumber[e])] = e;
    }
    std::vector<int> inputElement, outputElement;
    for (int i = 1; i <= nu; ++i) inputElement.push_back(connectorNumbered(model, a.inputs, i));
    for (int o = 1; o <= ny; ++o) outputElement.push_back(connectorNumbered(model, a.outputs, o));

    std::string why;
    const std::vector<Block> blocks = readBlocks(model, blockElement, why);
    if (!why.empty()) return refused(why);

    IntMatrix q(static_cast<size_t>(nb), std::vector<int>(static_cast<size_t>(nb), 0));
    for (int b = 0; b < nb; ++b) {
        for (int k = 0; k < nb; ++k) q[b][k] = signSum(a, blockElement[b + 1], blockElement[k + 1]);
    }
    if (why = algebraicLoop(blocks, q); !why.empty()) return refused(why);

    // The bordered matrix [M R; -Cout dio].
    PolyMatrix w(static_cast<size_t>(nb + ny), std::vector<Polynomial>(static_cast<size_t>(nb + nu)));
    for (int b = 0; b < nb; ++b) {
        const int e = blockElement[b + 1];
        for (int k = 0; k < nb; ++k) {
            w[b][k] = static_cast<double>(-q[b][k]) * blocks[b].num;
            if (k == b) w[b][k] = blocks[b].den - (static_cast<double>(q[b][k]) * blocks[b].num);
        }
        for (int i = 0; i < nu; ++i) w[b][nb + i] = static_cast<double>(signSum(a, e, inputElement[i])) * blocks[b].num;
    }
    for (int j = 0; j < ny; ++j) {
        const int e = outputElement[j];
        for (int k = 0; k < nb; ++k) w[nb + j][k] = Polynomial::constant(-signSum(a, e, blockElement[k + 1]));
        for (int i = 0; i < nu; ++i) w[nb + j][nb + i] = Polynomial::constant(signSum(a, e, inputElement[i]));
    }
    if (!eliminate(w, nb)) return refused("The diagram's equations have no solution");

    for (const std::vector<Polynomial>& row : w) {
        for (const Polynomial& p : row) {
            for (double c : p.c) {
                if (!std::isfinite(c)) return refused("The transfer functions exceed the range of numbers");
            }
        }
    }

    DiagramTransfer t;
    const Polynomial det = nb > 0 ? w[nb - 1][nb - 1] : Polynomial::constant(1.0);
    const double lead = det.lead();
    const Polynomial den = (1.0 / lead) * det;
    t.scale = rootScale(den);
    if (t.scale <= 0.0) t.scale = 1.0;
    t.poles = statePoles(blocks, q);
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nu; ++i) {
            TransferFunction f = reduced((1.0 / lead) * w[nb + j][nb + i], t.poles, t.scale);
            f.output = j + 1;
            f.input = i + 1;
            t.functions.push_back(std::move(f));
        }
    }
    sortRoots(t.poles);
    t.hiddenPoles = hiddenPoles(t);
    t.stable = std::all_of(t.poles.begin(), t.poles.end(),
                           [&](Complex p) { return p.real() < 0.0 && !negligible(p.real(), t.scale); });
    return t;
}

}  // namespace zeb
