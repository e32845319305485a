/*
 * Turns coefficient lists into polynomial terms and writes those as plain or LaTeX text.
 * polynomialOf parses a text and hands the numbers to polynomialFromCoefficients, which settles
 * each term's sign, power and magnitude text through coefficientText. polynomialText then only
 * joins these pieces and formats no coefficient again. Both steps rely on the same convention: an
 * empty coefficient is an unwritten 1, and a non-zero exponent adds a power of ten.
 */
#include "scene/polynomial.h"

#include <cmath>

#include "core/number_list.h"
#include "core/numfmt.h"
#include "scene/numforms.h"

namespace zeb {

std::string coefficientText(double magnitude, int& exponent) {
    exponent = 0;
    std::string text = compactForm(magnitude);
    const size_t e = text.find('E');
    if (e != std::string::npos) {
        const int power = std::stoi(text.substr(e + 1));
        if (power >= -4 && power < 0) {
            // A coefficient down to 10^-4 reads better with its digits written out.
            text = fixedStringForm(magnitude).substr(1);
        } else {
            // Its readable digits (12 significant) times a power of ten: 10^16, 2.5*10^-20.
            const ReadableDecimal d = readableDecimal(magnitude);
            // Trailing zeros go but one digit always stays: "250000000000" becomes "25" and then
            // "2.5", while a lone "1" gets no point.
            std::string digits = d.digits;
            while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
            exponent = int(d.exponent);
            text = digits.substr(0, 1);
            if (digits.size() > 1) text += "." + digits.substr(1);
        }
    }
    // The fixed form of 0.075 arrives here as ".075" and leaves as "0.075".
    if (!text.empty() && text[0] == '.') text.insert(0, "0");
    return text;
}

TypesetPolynomial polynomialFromCoefficients(const std::vector<double>& coefficients) {
    TypesetPolynomial p;
    // For [1 0 4] this is 2, so 1 gets power 2 and 4 gets power 0: a skipped zero still uses up
    // its place. An empty list gives -1 and no terms.
    const int highest = static_cast<int>(coefficients.size()) - 1;
    for (int k = 0; k <= highest; ++k) {
        const double c = coefficients[static_cast<size_t>(k)];
        if (c == 0.0) continue;
        PolynomialTerm term;
        term.negative = std::signbit(c);
        term.power = highest - k;
        const double magnitude = std::fabs(c);
        // A constant 1 keeps its "1", since no s follows to stand for it; isOne compares against
        // that text.
        if (!(magnitude == 1.0 && term.power > 0)) term.coefficient = coefficientText(magnitude, term.exponent);
        p.terms.push_back(std::move(term));
    }
    return p;
}

std::optional<TypesetPolynomial> polynomialOf(std::string_view text) {
    const std::optional<std::vector<double>> list = parseNumberList(text);
    if (!list) return std::nullopt;
    return polynomialFromCoefficients(*list);
}

std::string polynomialText(const TypesetPolynomial& p, PowerStyle style) {
    if (p.terms.empty()) return "0";
    std::string out;
    for (size_t i = 0; i < p.terms.size(); ++i) {
        const PolynomialTerm& t = p.terms[i];
        if (i == 0) {
            if (t.negative) out += "-";
        } else {
            out += t.negative ? " - " : " + ";
        }
        if (t.exponent != 0) {
            const std::string e = std::to_string(t.exponent);
            const std::string ten = style == PowerStyle::Latex ? "10^{" + e + "}" : "10^" + e;
            // A factor of 1 before the power of ten is dropped, giving "10^16 s" rather than
            // "1*10^16 s".
            if (t.coefficient != "1") out += t.coefficient + (style == PowerStyle::Latex ? "\\cdot " : "*");
            out += ten;
            if (t.power >= 1) out += style == PowerStyle::Latex ? "\\," : " ";
        } else {
            out += t.coefficient;
        }
        if (t.power >= 1) out += "s";
        if (t.power >= 2) {
            const std::string power = std::to_string(t.power);
            out += style == PowerStyle::Latex ? "^{" + power + "}" : "^" + power;
        }
    }
    return out;
}

bool isOne(const TypesetPolynomial& p) {
    return p.terms.size() == 1 && !p.terms[0].negative && p.terms[0].power == 0 &&
           p.terms[0].coefficient == "1" && p.terms[0].exponent == 0;
}

}  // namespace zeb
