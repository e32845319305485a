// A block's Num or Den read as a list of numbers: the polynomial coefficients
// in descending powers of s, as MATLAB writes them ("[1 2 1]", "1 2 1",
// "[1, 0.5]", "-3"). Anything else (a variable, an expression, "conv(...)")
// is not a list of numbers; such texts stay MATLAB's business.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace zeb {

// The coefficients, highest power first, or nothing when the text is not a
// list of plain decimal numbers (each with an optional sign and exponent),
// separated by blanks or commas, optionally inside one pair of brackets.
// An empty text or "[]" is not a list.
std::optional<std::vector<double>> parseNumberList(std::string_view text);

// The same list as the numbers' texts ("1", "-0.25", "1e-7"), for readers
// that take each number as the exact decimal it spells.
std::optional<std::vector<std::string_view>> numberListTexts(std::string_view text);

}  // namespace zeb
