// The text of the transfer functions: "y1/u1 = 1 / (s + 2)", then the poles,
// the zeros and the gain at s = 0, after all pairs the diagram's hidden poles
// (when there are any) and "stable" or "unstable".
//
// Every number goes through the free format (compact form). Results are
// rounded to 12 significant digits first, and what is 0 within its size is
// written as 0 or left out, so that rounding noise of the double-precision
// computation never shows as digits: a root part below 1e-12 of the
// diagram's root scale (see transfer_functions.h), a coefficient below 1e-12
// of the sum of the root products it is made of.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "analysis/transfer_functions.h"
#include "core/numfmt.h"

namespace zeb {
namespace {

constexpr int ShownDigits = 12;
constexpr size_t LineWidth = 79;
// A blank that a long line is not broken at: inside a complex root and
// between a coefficient and its power of s.
constexpr char Glue = '\x01';
const std::string Glued(1, Glue);

double rounded(double v) {
    if (v == 0.0 || !std::isfinite(v)) return v;
    char text[32];
    std::snprintf(text, sizeof text, "%.*e", ShownDigits - 1, v);
    return std::strtod(text, nullptr);
}

std::string shown(double v) { return compactForm(rounded(v)); }

// "s^2", "s", "" for the power; the coefficient before it unless it is 1.
std::string term(double magnitude, int power) {
    const std::string variable = power == 0 ? "" : power == 1 ? "s" : "s^" + compactForm(power);
    if (power == 0) return shown(magnitude);
    if (rounded(magnitude) == 1.0) return variable;
    return shown(magnitude) + Glued + variable;
}

struct PolynomialText {
    std::string text;
    int terms = 0;
};

// The size each coefficient of lead * prod (s - r) is made of: the same
// product over |r| and |lead|. A coefficient far below it is what is left of
// terms that cancel, that is 0.
std::vector<double> coefficientSizes(const Polynomial& p, const std::vector<Complex>& rootsOf) {
    std::vector<Complex> magnitudes;
    for (const Complex& r : rootsOf) magnitudes.emplace_back(-std::abs(r), 0.0);
    std::vector<double> sizes = fromRoots(magnitudes, std::abs(p.lead())).c;
    sizes.resize(p.c.size(), 0.0);
    return sizes;
}

// Highest power first; zero terms left out.
PolynomialText polynomialText(const Polynomial& p, const std::vector<Complex>& rootsOf) {
    const std::vector<double> sizes = coefficientSizes(p, rootsOf);
    PolynomialText out;
    for (int k = p.degree(); k >= 0; --k) {
        const double v = p.c[static_cast<size_t>(k)];
        if (v == 0.0 || std::abs(v) <= ZeroRelative * sizes[static_cast<size_t>(k)] || rounded(v) == 0.0) continue;
        if (out.terms == 0) {
            out.text = (v < 0 ? "-" : "") + term(std::abs(v), k);
        } else {
            out.text += (v < 0 ? " -" : " +") + Glued + term(std::abs(v), k);
        }
        ++out.terms;
    }
    if (out.terms == 0) out.text = "0";
    return out;
}

std::string functionText(const TransferFunction& f) {
    const PolynomialText num = polynomialText(f.num, f.zeros);
    const PolynomialText den = polynomialText(f.den, f.poles);
    if (num.terms == 0) return "0";
    if (den.text == "1") return num.text;
    const std::string top = num.terms > 1 ? "(" + num.text + ")" : num.text;
    const std::string bottom = den.terms > 1 ? "(" + den.text + ")" : den.text;
    return top + " / " + bottom;
}

double part(double v, double rho) { return std::abs(v) <= ZeroRelative * rho ? 0.0 : rounded(v); }

std::string rootText(Complex r, double rho) {
    const double re = part(r.real(), rho);
    const double im = part(r.imag(), rho);
    if (im == 0.0) return compactForm(re);
    const std::string imaginary = (std::abs(im) == 1.0 ? "" : compactForm(std::abs(im))) + "i";
    if (re == 0.0) return (im < 0 ? "-" : "") + imaginary;
    return compactForm(re) + Glued + (im < 0 ? "-" : "+") + Glued + imaginary;
}

std::string rootList(const std::vector<Complex>& r, double rho) {
    if (r.empty()) return "none";
    std::string text;
    for (size_t k = 0; k < r.size(); ++k) text += (k > 0 ? ", " : "") + rootText(r[k], rho);
    return text;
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

}  // namespace

std::vector<std::string> transferText(const DiagramTransfer& t) {
    if (!t.refusal.empty()) return {t.refusal};
    std::vector<std::string> lines;
    const double rho = t.scale;
    for (const TransferFunction& f : t.functions) {
        const std::string name = "y" + compactForm(f.output) + "/u" + compactForm(f.input) + " = ";
        addWrapped(lines, name + functionText(f), name.size());
        addWrapped(lines, "  poles: " + rootList(f.poles, rho), 9);
        addWrapped(lines, "  zeros: " + rootList(f.zeros, rho), 9);
        lines.push_back("  gain: " + (f.gainInfinite ? std::string("infinite") : shown(f.gain)));
    }
    if (!t.hiddenPoles.empty()) addWrapped(lines, "hidden poles: " + rootList(t.hiddenPoles, rho), 14);
    lines.push_back(t.stable ? "stable" : "unstable");
    return lines;
}

}  // namespace zeb
