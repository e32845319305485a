// The characters of model texts as LaTeX writes them in a figure: every
// character LaTeX can print with its standard fonts, as the command that
// prints it whatever the document's font encoding.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zeb {

// How one character is written.
struct LatexCharacter {
    std::string text;   // the LaTeX that prints it
    bool math = false;  // a formula's command: stands inside \ensuremath{}
};

// A character (a Unicode code point) beyond printable ASCII: accented
// letters as accents over their letters ("\'e"), the symbols of text by
// their commands ("\texteuro{}"), Greek letters and the symbols of formulas
// as math ("\Omega"), a letter that only the T1 encoding has in a T1 group.
// Nothing for a character no standard LaTeX font has, and for control
// characters.
std::optional<LatexCharacter> latexCharacter(char32_t c);

// True when every character of a model text (decoded as core/textcode.h
// decodes it) prints: printable ASCII, a blank, or a character
// latexCharacter knows.
bool latexPrintsAll(std::string_view modelText);

// The placeholder that stands for a character LaTeX cannot print.
inline constexpr std::string_view LatexPlaceholder = "\\fbox{?}";

}  // namespace zeb
