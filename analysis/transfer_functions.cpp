// The diagram's exact transfer functions (see the notes in the header).
//
// Sections:
//   Refusals         what the export refuses, empty diagrams
//   Blocks           Num and Den as exact rational functions
//   Algebraic loops  loops of direct feed-through whose equations are singular
//   Elimination      sparse Gaussian elimination over the rational functions
//   Results          functions, characteristic polynomial, roots, verdict
#include "analysis/transfer_functions.h"

#include <flint/fmpq_mat.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

#include "analysis/certified_roots.h"
#include "analysis/diagram_analysis.h"
#include "analysis/flint_poly.h"
#include "analysis/state_guesses.h"
#include "core/labels.h"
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

// Decimal exponents beyond this are refused: 10^4000 has 13,000 bits.
constexpr long LargestExponent = 4000;

// Denominators of a higher degree are refused: the certified roots of one
// block of degree 500 take seconds, and their time grows as about the cube.
constexpr slong LargestBlockDegree = 500;

// The exact rational a decimal text spells: "-0.25" is -1/4, "1e-7" is 1/10^7.
bool exactDecimal(std::string_view text, fmpq* out) {
    bool negative = false;
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::string digits;
    long exponent = 0;
    bool afterPoint = false;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '.') {
            afterPoint = true;
            continue;
        }
        digits += text[i];
        if (afterPoint) --exponent;
    }
    if (i < text.size()) {
        const std::string e(text.substr(i + 1));
        const long written = std::strtol(e.c_str(), nullptr, 10);
        if (e.size() > 8 || std::labs(written) > LargestExponent) return false;
        exponent += written;
    }
    fmpz_t m, p;
    fmpz_init(m);
    fmpz_init(p);
    fmpz_set_str(m, digits.c_str(), 10);
    if (negative) fmpz_neg(m, m);
    fmpz_set_ui(p, 10);
    fmpz_pow_ui(p, p, static_cast<ulong>(std::labs(exponent)));
    if (exponent >= 0) {
        fmpz_mul(m, m, p);
        fmpz_one(p);
    }
    fmpq_set_fmpz_frac(out, m, p);
    fmpz_clear(m);
    fmpz_clear(p);
    return true;
}

struct Block {
    IntPoly den;               // Den with its denominators cleared (the block's own poles)
    RationalFunction g;        // Num/Den, reduced
    Rational feedThrough;      // the gain at infinite frequency
    BlockValues values;        // in doubles, for the approximate poles
};

bool blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// "Block ZEB 2 (El 7)": the numbering of the export's messages.
std::string blockName(int zeb, int element) {
    return "Block ZEB " + number(zeb) + " (El " + number(element) + ")";
}

// Reads Num or Den; a refusal names what is wrong.
std::string readPolynomial(const std::string& text, const char* which, fmpq_poly_struct* out,
                           std::vector<double>& values) {
    if (blank(text)) return std::string(" has no ") + which;
    const std::optional<std::vector<std::string_view>> list = numberListTexts(text);
    if (!list) return std::string(": ") + which + " is not a list of numbers";
    fmpq_poly_zero(out);
    Rational c;
    const slong n = static_cast<slong>(list->size());
    for (slong k = 0; k < n; ++k) {
        if (!exactDecimal((*list)[static_cast<size_t>(k)], c.get())) {
            return std::string(": ") + which + " has a number out of range";
        }
        fmpq_poly_set_coeff_fmpq(out, n - 1 - k, c.get());
        values.push_back(rationalValue(c.get()));
    }
    return "";
}

std::vector<Block> readBlocks(const Model& model, const std::vector<int>& elementOf, std::string& refusal) {
    std::vector<Block> blocks;
    fmpq_poly_t num, den;
    fmpq_poly_init(num);
    fmpq_poly_init(den);
    for (size_t b = 1; b < elementOf.size() && refusal.empty(); ++b) {
        const Element& el = model.item(elementOf[b]);
        const std::string name = blockName(static_cast<int>(b), elementOf[b]);
        Block block;
        std::string why = readPolynomial(el.itemnum, "Num", num, block.values.num);
        if (why.empty()) why = readPolynomial(el.itemden, "Den", den, block.values.den);
        if (why.empty() && fmpq_poly_is_zero(den)) why = ": Den is zero";
        if (why.empty() && fmpq_poly_degree(num) > fmpq_poly_degree(den)) {
            why = ": Num has a higher degree than Den (improper)";
        }
        if (why.empty() && fmpq_poly_degree(den) > LargestBlockDegree) {
            why = ": Den has a degree above " + number(static_cast<int>(LargestBlockDegree));
        }
        if (!why.empty()) {
            refusal = name + why;
            break;
        }
        // (n / a) / (d / b) = (b n) / (a d) with integer n, d.
        fmpq_poly_get_numerator(block.den.get(), den);
        fmpq_poly_get_numerator(fmpz_poly_q_numref(block.g.get()), num);
        fmpz_poly_scalar_mul_fmpz(fmpz_poly_q_numref(block.g.get()), fmpz_poly_q_numref(block.g.get()),
                                  fmpq_poly_denref(den));
        fmpz_poly_scalar_mul_fmpz(fmpz_poly_q_denref(block.g.get()), block.den.get(), fmpq_poly_denref(num));
        fmpz_poly_q_canonicalise(block.g.get());
        if (fmpq_poly_degree(num) == fmpq_poly_degree(den)) {
            fmpq_t a, d;
            fmpq_init(a);
            fmpq_init(d);
            fmpq_poly_get_coeff_fmpq(a, num, fmpq_poly_degree(num));
            fmpq_poly_get_coeff_fmpq(d, den, fmpq_poly_degree(den));
            fmpq_div(block.feedThrough.get(), a, d);
            fmpq_clear(a);
            fmpq_clear(d);
        }
        blocks.push_back(std::move(block));
    }
    fmpq_poly_clear(num);
    fmpq_poly_clear(den);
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
// checked alone, exactly, and the first singular one is named.
std::string algebraicLoop(const std::vector<Block>& blocks, const IntMatrix& q) {
    const int n = static_cast<int>(blocks.size());
    auto edge = [&](int from, int to) { return !fmpq_is_zero(blocks[to].feedThrough.get()) && q[to][from] != 0; };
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
        const slong m = static_cast<slong>(members.size());
        fmpq_mat_t l;
        fmpq_mat_init(l, m, m);
        for (slong r = 0; r < m; ++r) {
            for (slong c = 0; c < m; ++c) {
                fmpq* entry = fmpq_mat_entry(l, r, c);
                fmpq_mul_si(entry, blocks[members[r]].feedThrough.get(), -q[members[r]][members[c]]);
                if (r == c) fmpq_add_si(entry, entry, 1);
            }
        }
        Rational det;
        fmpq_mat_det(det.get(), l);
        fmpq_mat_clear(l);
        if (fmpq_is_zero(det.get())) return "Algebraic loop through " + blockNames(members) + " has no solution";
    }
    return "";
}

// --- Elimination ----------------------------------------------------------------------

// A sparse matrix of rational functions: rows of (column, entry), and for
// each column the rows that hold an entry in it.
class SparseMatrix {
public:
    SparseMatrix(int rows, int cols) : rows_(static_cast<size_t>(rows)), inColumn_(static_cast<size_t>(cols)) {}

    RationalFunction* at(int r, int c) {
        auto it = rows_[r].find(c);
        return it == rows_[r].end() ? nullptr : &it->second;
    }
    // Sets entry (r, c); a zero entry is removed.
    void set(int r, int c, RationalFunction v) {
        if (fmpz_poly_q_is_zero(v.get())) {
            rows_[r].erase(c);
            inColumn_[c].erase(r);
            return;
        }
        rows_[r][c] = std::move(v);
        inColumn_[c].insert(r);
    }
    const std::map<int, RationalFunction>& row(int r) const { return rows_[r]; }
    const std::set<int>& column(int c) const { return inColumn_[c]; }

private:
    std::vector<std::map<int, RationalFunction>> rows_;
    std::vector<std::set<int>> inColumn_;
};

RationalFunction integerFunction(int v) {
    RationalFunction f;
    fmpz_poly_q_set_si(f.get(), v);
    return f;
}

// Eliminates the first n columns with pivots from the first n rows (the
// diagonal one when it is not zero, else the first that is not). Returns
// det of the leading n x n block, or nothing when it is singular; the pivots
// themselves in `pivots`.
std::optional<RationalFunction> eliminate(SparseMatrix& w, int n, std::vector<RationalFunction>& pivots) {
    RationalFunction det = integerFunction(1), factor, product;
    std::vector<bool> pivoted(static_cast<size_t>(n), false);
    std::vector<int> order;  // pivot row of each column
    for (int k = 0; k < n; ++k) {
        int pivot = -1;
        if (!pivoted[k] && w.at(k, k) != nullptr) {
            pivot = k;
        } else {
            for (int r : w.column(k)) {
                if (r < n && !pivoted[r]) {
                    pivot = r;
                    break;
                }
            }
        }
        if (pivot < 0) return std::nullopt;
        pivoted[pivot] = true;
        order.push_back(pivot);
        pivots.push_back(*w.at(pivot, k));
        const RationalFunction& p = pivots.back();
        fmpz_poly_q_mul(det.get(), det.get(), p.get());
        const std::vector<int> below(w.column(k).begin(), w.column(k).end());
        for (int r : below) {
            if (r == pivot || (r < n && pivoted[r])) continue;
            fmpz_poly_q_div(factor.get(), w.at(r, k)->get(), p.get());
            w.set(r, k, RationalFunction{});
            for (const auto& [c, v] : w.row(pivot)) {
                if (c <= k) continue;
                fmpz_poly_q_mul(product.get(), factor.get(), v.get());
                RationalFunction entry;
                if (const RationalFunction* old = w.at(r, c)) entry = *old;
                fmpz_poly_q_sub(entry.get(), entry.get(), product.get());
                w.set(r, c, std::move(entry));
            }
        }
    }
    // The sign of the row permutation.
    int sign = 1;
    std::vector<bool> seen(static_cast<size_t>(n), false);
    for (int k = 0; k < n; ++k) {
        if (seen[k]) continue;
        int length = 0;
        for (int j = k; !seen[j]; j = order[j]) seen[j] = true, ++length;
        if (length % 2 == 0) sign = -sign;
    }
    if (sign < 0) fmpz_poly_q_neg(det.get(), det.get());
    return det;
}

// --- Results --------------------------------------------------------------------------

// a / b when b divides a over the rationals, made primitive. With b
// primitive the quotient has integer coefficients (Gauss's lemma), which the
// division over the integers finds fastest.
void exactQuotient(fmpz_poly_struct* out, const fmpz_poly_struct* a, const fmpz_poly_struct* b) {
    IntPoly divisor;
    fmpz_poly_primitive_part(divisor.get(), b);
    if (!fmpz_poly_divides(out, a, divisor.get())) throw std::logic_error("a factor of the diagram does not divide");
    fmpz_poly_primitive_part(out, out);
}

ExactNumber exactNumber(const fmpq* q) { return {rationalText(q), rationalDecimal(q), rationalValue(q)}; }

// Highest power first.
std::vector<ExactNumber> coefficients(const fmpq_poly_struct* p) {
    std::vector<ExactNumber> out;
    Rational c;
    for (slong k = fmpq_poly_degree(p); k >= 0; --k) {
        fmpq_poly_get_coeff_fmpq(c.get(), p, k);
        out.push_back(exactNumber(c.get()));
    }
    return out;
}

// G = num / den, den made monic.
TransferFunction transferFunction(const fmpz_poly_q_struct* g, RootFinder& finder) {
    TransferFunction f;
    fmpq_poly_t num, den;
    fmpq_poly_init(num);
    fmpq_poly_init(den);
    fmpq_poly_set_fmpz_poly(num, fmpz_poly_q_numref(g));
    fmpq_poly_set_fmpz_poly(den, fmpz_poly_q_denref(g));
    const fmpz* lead = fmpz_poly_lead(fmpz_poly_q_denref(g));
    fmpq_poly_scalar_div_fmpz(num, num, lead);
    fmpq_poly_scalar_div_fmpz(den, den, lead);
    if (!fmpq_poly_is_zero(num)) f.num = coefficients(num);
    f.den = coefficients(den);
    if (!fmpq_poly_is_zero(num)) f.zeros = finder.roots(fmpz_poly_q_numref(g));
    f.poles = finder.roots(fmpz_poly_q_denref(g));
    Rational n0, d0;
    fmpq_poly_get_coeff_fmpq(n0.get(), num, 0);
    fmpq_poly_get_coeff_fmpq(d0.get(), den, 0);
    f.gainInfinite = fmpq_is_zero(d0.get()) != 0;
    if (!f.gainInfinite) {
        fmpq_div(n0.get(), n0.get(), d0.get());
        f.gain = exactNumber(n0.get());
    }
    fmpq_poly_clear(num);
    fmpq_poly_clear(den);
    return f;
}

// The label nearest to a connector within LabelReach, its text without the
// codes and blanks; "" when none, or when its text would not read as a name.
std::string nearestLabel(const Model& model, int element) {
    const Element& c = model.item(element);
    double best = LabelReach;
    std::string name;
    for (int e = 1; e <= model.modsize(); ++e) {
        const Element& l = model.item(e);
        if (l.itemt != KindLabel) continue;
        const double d = std::hypot(l.itemx - c.itemx, l.itemy - c.itemy);
        if (d > best) continue;
        std::string text = splitLabel(l.itemtxt).text;
        while (!text.empty() && text.back() == ' ') text.pop_back();
        while (!text.empty() && text.front() == ' ') text.erase(0, 1);
        if (text.empty() || text.find(' ') != std::string::npos) continue;
        best = d;
        name = text;
    }
    return name;
}

// Labels name connectors only where they tell them apart.
void nameConnectors(const Model& model, std::vector<Connector>& inputs, std::vector<Connector>& outputs) {
    for (Connector& c : inputs) c.label = nearestLabel(model, c.element);
    for (Connector& c : outputs) c.label = nearestLabel(model, c.element);
    std::map<std::string, int> uses;
    for (const Connector& c : inputs) ++uses[c.label];
    for (const Connector& c : outputs) ++uses[c.label];
    for (Connector& c : inputs) {
        if (uses[c.label] > 1) c.label.clear();
    }
    for (Connector& c : outputs) {
        if (uses[c.label] > 1) c.label.clear();
    }
}

bool certifiedStable(const std::vector<CertifiedRoot>& poles) {
    return std::all_of(poles.begin(), poles.end(), [](const CertifiedRoot& p) { return p.re.negative && !p.re.digits.empty(); });
}

DiagramTransfer refused(std::string why) {
    DiagramTransfer t;
    t.refusal = std::move(why);
    return t;
}

DiagramTransfer exactTransfer(const Model& original) {
    // The analysis numbers the connectors in the tables: a copy keeps the
    // model as it was ("B" alone stores the numbers).
    Model model = original;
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
    DiagramTransfer t;
    for (int i = 1; i <= nu; ++i) t.inputs.push_back({i, connectorNumbered(model, a.inputs, i), ""});
    for (int o = 1; o <= ny; ++o) t.outputs.push_back({o, connectorNumbered(model, a.outputs, o), ""});
    nameConnectors(model, t.inputs, t.outputs);

    std::string why;
    const std::vector<Block> blocks = readBlocks(model, blockElement, why);
    if (!why.empty()) return refused(why);

    IntMatrix q(static_cast<size_t>(nb), std::vector<int>(static_cast<size_t>(nb), 0));
    for (int b = 0; b < nb; ++b) {
        for (int k = 0; k < nb; ++k) q[b][k] = signSum(a, blockElement[b + 1], blockElement[k + 1]);
    }
    if (why = algebraicLoop(blocks, q); !why.empty()) return refused(why);

    // The bordered matrix [M R; -Cout dio], M = I - G Q, R = G Bin.
    SparseMatrix w(nb + ny, nb + nu);
    RationalFunction entry;
    for (int b = 0; b < nb; ++b) {
        const int e = blockElement[b + 1];
        for (int k = 0; k < nb; ++k) {
            fmpz_poly_q_scalar_mul_si(entry.get(), blocks[b].g.get(), -q[b][k]);
            if (k == b) fmpz_poly_q_add(entry.get(), entry.get(), integerFunction(1).get());
            w.set(b, k, entry);
        }
        for (int i = 0; i < nu; ++i) {
            fmpz_poly_q_scalar_mul_si(entry.get(), blocks[b].g.get(), signSum(a, e, t.inputs[i].element));
            w.set(b, nb + i, entry);
        }
    }
    for (int j = 0; j < ny; ++j) {
        const int e = t.outputs[j].element;
        for (int k = 0; k < nb; ++k) w.set(nb + j, k, integerFunction(-signSum(a, e, blockElement[k + 1])));
        for (int i = 0; i < nu; ++i) w.set(nb + j, nb + i, integerFunction(signSum(a, e, t.inputs[i].element)));
    }
    std::vector<RationalFunction> pivots;
    const std::optional<RationalFunction> det = eliminate(w, nb, pivots);
    if (!det) return refused("The diagram's equations have no solution");

    // The characteristic polynomial: prod den_b * det M.
    IntPoly chi, rest;
    fmpz_poly_one(chi.get());
    for (const Block& b : blocks) fmpz_poly_mul(chi.get(), chi.get(), b.den.get());
    // det M's denominator divides the product of the blocks' denominators.
    exactQuotient(chi.get(), chi.get(), fmpz_poly_q_denref(det->get()));
    fmpz_poly_mul(chi.get(), chi.get(), fmpz_poly_q_numref(det->get()));

    RootFinder finder([&] {
        std::vector<BlockValues> values;
        for (const Block& b : blocks) values.push_back(b.values);
        return approximatePoles(values, q);
    });
    for (const Block& b : blocks) {
        finder.addKnownFactors(b.den.get());
        finder.addKnownFactors(fmpz_poly_q_numref(b.g.get()));
    }
    // A local loop's poles are the roots of its pivot's numerator.
    for (const RationalFunction& p : pivots) {
        finder.addKnownFactors(fmpz_poly_q_numref(p.get()));
        finder.addKnownFactors(fmpz_poly_q_denref(p.get()));
    }

    IntPoly shown;  // lcm of the denominators
    fmpz_poly_one(shown.get());
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nu; ++i) {
            const RationalFunction* g = w.at(nb + j, nb + i);
            TransferFunction f = transferFunction(g != nullptr ? g->get() : RationalFunction{}.get(), finder);
            if (g != nullptr) fmpz_poly_lcm(shown.get(), shown.get(), fmpz_poly_q_denref(g->get()));
            f.output = j + 1;
            f.input = i + 1;
            t.functions.push_back(std::move(f));
        }
    }
    t.poles = finder.roots(chi.get());
    exactQuotient(rest.get(), chi.get(), shown.get());
    t.hiddenPoles = finder.roots(rest.get());
    t.stable = certifiedStable(t.poles);
    return t;
}

}  // namespace

DiagramTransfer diagramTransfer(const Model& model) {
    try {
        return exactTransfer(model);
    } catch (const std::logic_error& e) {
        // A fault of this program, not of the diagram: said, never a crash.
        return refused(std::string("The transfer functions could not be computed: ") + e.what());
    } catch (const std::runtime_error& e) {
        return refused(std::string("The transfer functions could not be computed: ") + e.what());
    }
}

}  // namespace zeb
