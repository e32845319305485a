/*
 * Turns a list of numbers into signed terms and the terms into text. polynomialOf parses the list
 * and polynomialFromCoefficients drops zeros and splits each value into sign, power and magnitude
 * text, which polynomialText then only joins. An empty coefficient text therefore stands for 1,
 * and an empty term list for zero.
 */
#include "picture/polynomial.h"

#include <cmath>

#include "core/number_list.h"
#include "core/numfmt.h"
#include "picture/numforms.h"

namespace zeb {

std::string coefficientText(double magnitude) {
    std::string text = compactForm(magnitude);
    // Below 0.1 the string form is in exponent form ("5E-002"); a coefficient
    // reads better with its digits written out.
    if (text.find("E-") != std::string::npos) text = fixedStringForm(magnitude).substr(1);
    // The text can begin with the point: 0.05 has the fixed form " .05", loses its sign position
    // above and becomes "0.05" here.
    if (!text.empty() && text[0] == '.') text.insert(0, "0");
    return text;
}

Polynomial polynomialFromCoefficients(const std::vector<double>& coefficients) {
    Polynomial p;
    // An empty list makes this -1, so the loop is skipped and the zero polynomial results.
    const int highest = static_cast<int>(coefficients.size()) - 1;
    for (int k = 0; k <= highest; ++k) {
        const double c = coefficients[static_cast<size_t>(k)];
        if (c == 0.0) continue;
        PolynomialTerm term;
        term.negative = std::signbit(c);
        term.power = highest - k;
        const double magnitude = std::fabs(c);
        // The constant term keeps its 1, having no s to show in its place: [1 1] gives "s + 1".
        if (!(magnitude == 1.0 && term.power > 0)) term.coefficient = coefficientText(magnitude);
        p.terms.push_back(std::move(term));
    }
    return p;
}

std::optional<Polynomial> polynomialOf(std::string_view text) {
    const std::optional<std::vector<double>> list = parseNumberList(text);
    if (!list) return std::nullopt;
    return polynomialFromCoefficients(*list);
}

std::string polynomialText(const Polynomial& p, PowerStyle style) {
    if (p.terms.empty()) return "0";
    std::string out;
    for (size_t i = 0; i < p.terms.size(); ++i) {
        const PolynomialTerm& t = p.terms[i];
        if (i == 0) {
            if (t.negative) out += "-";
        } else {
            out += t.negative ? " - " : " + ";
        }
        out += t.coefficient;
        if (t.power >= 1) out += "s";
        if (t.power >= 2) {
            const std::string power = std::to_string(t.power);
            out += style == PowerStyle::Latex ? "^{" + power + "}" : "^" + power;
        }
    }
    return out;
}

bool isOne(const Polynomial& p) {
    return p.terms.size() == 1 && !p.terms[0].negative && p.terms[0].power == 0 &&
           p.terms[0].coefficient == "1";
}

}  // namespace zeb
