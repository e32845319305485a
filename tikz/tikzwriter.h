// The TikZ writer: one tikzpicture environment that draws a figure
// (picture/figure.h), to \input into any LaTeX document that loads TikZ
// (\usepackage{tikz}); no library and no other package is needed.
#pragma once

#include <string>

namespace zeb {

struct Figure;
struct FigureText;
struct TextPiece;

// The whole picture at `mmPerUnit` millimetres per model unit; `source`
// names the model in the picture's first comment line. Lines end in LF.
std::string tikzPicture(const Figure& figure, double mmPerUnit, const std::string& source);

// A text's content as LaTeX: plain characters escaped, a Set text as typed,
// polynomials and fractions in math mode.
std::string latexText(const FigureText& text);

// Plain characters for LaTeX's text mode: the ten special characters and
// "<", ">", "|" as commands; characters outside the printable ASCII range as "?".
std::string escapeLatex(const std::string& text);

}  // namespace zeb
