// Plain texts made safe for LaTeX: the MATLAB texts of the blocks (Num, Den)
// and the second character of a "!" label, which are not LaTeX of their own.
#pragma once

#include <string>

namespace zeb {

// One character as LaTeX text: "%" becomes "\%", "\" becomes
// "\textbackslash{}", "~" becomes "\~{}", ...; any other character as it is.
std::string latexChar(char ch);

// A block's Num or Den text for LaTeX. Every LaTeX special character is
// escaped ("_" becomes "\_"); a "^" becomes the style package's \pwr, which
// raises the character after it: "s^2" gives "s\pwr2", and "s^n" gives
// "s\pwr n" so that the letter cannot join the control word.
std::string latexBlockText(const std::string& text);

}  // namespace zeb
