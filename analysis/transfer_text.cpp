// The text of the transfer functions: which label names which input and
// output, then per pair "y/r = 1 / (s + 2)" with, above order 2, its factored
// form, the poles, the zeros and the gain at s = 0; the pairs whose function
// is 0 in one line; the diagram's hidden poles (when there are any) and
// "stable" or "unstable".
//
// Every number is the readable form of a correctly rounded decimal: the
// coefficients of the exact functions and the certified roots.
#include <algorithm>
#include <string>

#include "analysis/transfer_functions.h"
#include "core/numfmt.h"

namespace zeb {
namespace {

constexpr size_t LineWidth = 79;
// A blank that a long line is not broken at: inside a complex root and
// between a coefficient and its power of s.
constexpr char Glue = '\x01';
const std::string Glued(1, Glue);

struct Symbols {
    const char* plusMinus;
    const char* times;
};

Symbols symbolsOf(TextForm form) {
    return form == TextForm::Unicode ? Symbols{"\u00b1", "\u00d7"} : Symbols{"+/-", "x"};
}

bool isZero(const ReadableDecimal& d) { return d.digits.empty(); }
ReadableDecimal magnitude(ReadableDecimal d) {
    d.negative = false;
    return d;
}
bool isOne(const ReadableDecimal& d) { return readableForm(d) == "1"; }

std::string power(int k) { return k == 1 ? "s" : "s^" + compactForm(static_cast<double>(k)); }

// Highest power first; zero terms left out; the number of terms in `terms`.
std::string polynomialText(const std::vector<ExactNumber>& c, int& terms) {
    std::string text;
    terms = 0;
    const int degree = static_cast<int>(c.size()) - 1;
    for (int k = degree; k >= 0; --k) {
        const ReadableDecimal& v = c[static_cast<size_t>(degree - k)].decimal;
        if (c[static_cast<size_t>(degree - k)].exact == "0") continue;
        std::string term = k == 0 ? readableForm(magnitude(v))
                                  : (isOne(magnitude(v)) ? power(k) : readableForm(magnitude(v)) + Glued + power(k));
        if (terms == 0) {
            text = (v.negative ? "-" : "") + term;
        } else {
            text += (v.negative ? " -" : " +") + Glued + term;
        }
        ++terms;
    }
    if (terms == 0) text = "0";
    return text;
}

std::string expandedText(const TransferFunction& f) {
    int numTerms = 0, denTerms = 0;
    const std::string num = polynomialText(f.num, numTerms);
    const std::string den = polynomialText(f.den, denTerms);
    if (den == "1") return num;
    return (numTerms > 1 ? "(" + num + ")" : num) + " / " + (denTerms > 1 ? "(" + den + ")" : den);
}

// "s + 0.5", "s^2 + 2 s + 5": the real factor of a root (its conjugate with it).
std::string factorText(const CertifiedRoot& r) {
    if (r.isReal()) {
        if (isZero(r.re)) return "s";
        return "s " + std::string(r.pairLinear.negative ? "-" : "+") + Glued + readableForm(magnitude(r.pairLinear));
    }
    std::string text = "s^2";
    if (!isZero(r.pairLinear)) {
        text += std::string(r.pairLinear.negative ? " -" : " +") + Glued;
        text += (isOne(magnitude(r.pairLinear)) ? "" : readableForm(magnitude(r.pairLinear)) + Glued) + "s";
    }
    return text + " +" + Glued + readableForm(r.pairConstant);
}

// The factors of the roots, the real ones first, nearest to s = 0 first, then
// one per conjugate pair: "(s + 1)^2 (s + 2) (s^2 + 1)"; `count` says how
// many there are.
std::string factorsText(const std::vector<CertifiedRoot>& roots, int& count) {
    std::vector<const CertifiedRoot*> order;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        if (it->isReal()) order.push_back(&*it);
    }
    for (const CertifiedRoot& r : roots) {
        if (!r.isReal() && !r.im.negative) order.push_back(&r);
    }
    std::string text;
    count = 0;
    for (const CertifiedRoot* r : order) {
        const std::string f = factorText(*r);
        std::string one = f == "s" ? f : "(" + f + ")";
        if (r->multiplicity > 1) one += "^" + compactForm(static_cast<double>(r->multiplicity));
        text += (text.empty() ? "" : " ") + one;
        ++count;
    }
    return text;
}

std::string factoredText(const TransferFunction& f) {
    int numCount = 0, denCount = 0;
    const std::string zeros = factorsText(f.zeros, numCount);
    const std::string poles = factorsText(f.poles, denCount);
    const ReadableDecimal& k = f.num.front().decimal;
    std::string top;
    if (zeros.empty()) {
        top = readableForm(k);
    } else {
        top = isOne(k) ? zeros : (readableForm(k) == "-1" ? "-" : readableForm(k) + Glued) + zeros;
    }
    if (poles.empty()) return top;
    return top + " / " + (denCount > 1 ? "(" + poles + ")" : poles);
}

std::string rootText(const CertifiedRoot& r, const Symbols& sym) {
    std::string text;
    if (r.isReal()) {
        text = readableForm(r.re);
    } else {
        const std::string im = readableForm(magnitude(r.im)) + "j";
        text = isZero(r.re) ? std::string(sym.plusMinus) + im
                            : readableForm(r.re) + Glued + sym.plusMinus + Glued + im;
    }
    if (r.multiplicity > 1) text += Glued + "(" + sym.times + compactForm(static_cast<double>(r.multiplicity)) + ")";
    return text;
}

// Each conjugate pair once.
std::string rootList(const std::vector<CertifiedRoot>& roots, const Symbols& sym) {
    std::string text;
    for (const CertifiedRoot& r : roots) {
        if (!r.isReal() && r.im.negative) continue;
        text += (text.empty() ? "" : ", ") + rootText(r, sym);
    }
    return text.empty() ? "none" : text;
}

// Breaks a long line at blanks; continuation lines are indented by `indent`.
void addWrapped(std::vector<std::string>& lines, const std::string& text, size_t indent) {
    const size_t first = lines.size();
    std::string rest = text;
    while (rest.size() > LineWidth) {
        size_t cut = rest.rfind(' ', LineWidth);
        if (cut == std::string::npos || cut <= indent) cut = rest.find(' ', LineWidth);
        if (cut == std::string::npos) break;
        lines.push_back(rest.substr(0, cut));
        rest = std::string(indent, ' ') + rest.substr(cut + 1);
    }
    lines.push_back(rest);
    for (size_t k = first; k < lines.size(); ++k) std::replace(lines[k].begin(), lines[k].end(), Glue, ' ');
}

std::string connectorName(const Connector& c, const char* letter) {
    return c.label.empty() ? letter + compactForm(static_cast<double>(c.number)) : c.label;
}

// "r is u1, y is y1": said once, when labels name any connector.
std::string namesLine(const DiagramTransfer& t) {
    std::string text;
    auto add = [&](const std::vector<Connector>& list, const char* letter) {
        for (const Connector& c : list) {
            if (c.label.empty()) continue;
            text += (text.empty() ? "" : ", ") + c.label + " is " + letter + compactForm(static_cast<double>(c.number));
        }
    };
    add(t.inputs, "u");
    add(t.outputs, "y");
    return text;
}

}  // namespace

std::vector<std::string> transferText(const DiagramTransfer& t, TextForm form) {
    if (!t.refusal.empty()) return {t.refusal};
    const Symbols sym = symbolsOf(form);
    std::vector<std::string> lines;
    if (const std::string names = namesLine(t); !names.empty()) addWrapped(lines, names, 0);
    std::string zeroPairs;
    for (const TransferFunction& f : t.functions) {
        const std::string name = connectorName(t.outputs[static_cast<size_t>(f.output - 1)], "y") + "/" +
                                 connectorName(t.inputs[static_cast<size_t>(f.input - 1)], "u");
        if (f.isZero()) {
            zeroPairs += (zeroPairs.empty() ? "" : ", ") + name;
            continue;
        }
        const std::string head = name + " = ";
        addWrapped(lines, head + expandedText(f), head.size());
        if (f.order() > 2) addWrapped(lines, std::string(head.size() - 2, ' ') + "= " + factoredText(f), head.size());
        addWrapped(lines, "  poles: " + rootList(f.poles, sym), 9);
        addWrapped(lines, "  zeros: " + rootList(f.zeros, sym), 9);
        lines.push_back("  gain at s=0: " + (f.gainInfinite ? std::string("infinite") : readableForm(f.gain.decimal)));
    }
    if (!zeroPairs.empty()) addWrapped(lines, zeroPairs + " = 0", 0);
    if (!t.hiddenPoles.empty()) addWrapped(lines, "hidden poles: " + rootList(t.hiddenPoles, sym), 14);
    lines.push_back(t.stable ? "stable" : "unstable");
    return lines;
}

}  // namespace zeb
