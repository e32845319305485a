// Reading numbers back from text: model-file fields and option values.
#pragma once

#include <string_view>

namespace zeb {

// The numeric value of the start of a text: leading blanks skipped, then an
// optional sign, digits, a point, digits and an exponent ("E" or "D"). A text
// that does not start with a number gives 0; a magnitude beyond the range of
// a double gives infinity (callers range-check what they store).
double numericValue(std::string_view text);

}  // namespace zeb
