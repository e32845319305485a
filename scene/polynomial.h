// A block's Num or Den as a polynomial in s, for figures that typeset the
// transfer function instead of showing the text as typed.
//
// A text that is a list of numbers (core/number_list.h: "[1 2 1]", "1 2 1",
// "[1, 0.5]", "-3") holds the coefficients, highest power first. The
// polynomial leaves zero coefficients out, shows a coefficient of 1 or -1 of
// a power of s without the 1, and folds each sign into the joining operator:
// [1 2 1] -> "s^2 + 2s + 1", [1 0.5] -> "s + 0.5", [-1 0 -4] -> "-s^2 - 4",
// [0 0] -> "0". Coefficients are written by the one number formatter, with a
// 0 before the point of a value below 1 ("0.5").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zeb {

struct PolynomialTerm {
    bool negative = false;    // the sign in front of the term ("-" or the operator " - ")
    std::string coefficient;  // magnitude as text; empty for a unit coefficient of a power of s
    int power = 0;            // the power of s: 0 for the constant term
    int exponent = 0;         // a very large or small magnitude: coefficient times 10 to this
};

// The terms with non-zero coefficients, highest power first; no terms is the
// zero polynomial.
struct TypesetPolynomial {
    std::vector<PolynomialTerm> terms;
};

// The polynomial of a numeric Num or Den; nothing for any other text.
std::optional<TypesetPolynomial> polynomialOf(std::string_view text);

// The polynomial of coefficients given highest power first.
TypesetPolynomial polynomialFromCoefficients(const std::vector<double>& coefficients);

// How a power of s above 1 is written: "s^2" in plain text, "s^{2}" for LaTeX.
enum class PowerStyle { Plain, Latex };

// The polynomial as text: "s^2 + 2s + 1", "-s + 0.5", "0"; a magnitude of
// 10^16 or more, or below 10^-4, as a power of ten: "10^16 s + 1",
// "2.5*10^-20" (LaTeX: "10^{16}\,s + 1", "2.5\cdot 10^{-20}").
std::string polynomialText(const TypesetPolynomial& p, PowerStyle style);

// The plain form with "^" before a power above 1.
inline std::string plainPolynomial(const TypesetPolynomial& p) { return polynomialText(p, PowerStyle::Plain); }

// True when the polynomial is the constant 1.
bool isOne(const TypesetPolynomial& p);

// A coefficient magnitude as the polynomial shows it: "2", "0.5", "1.25";
// for a magnitude in exponent form, its digits ("1", "2.5") and the power
// of ten in `exponent`.
std::string coefficientText(double magnitude, int& exponent);

}  // namespace zeb
