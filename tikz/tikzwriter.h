// The TikZ writer: one tikzpicture environment that draws a figure
// (scene/figure.h), to \input into any LaTeX document that loads TikZ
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

// A text's content as LaTeX: plain characters escaped, a Set text as typed
// (its characters beyond ASCII as in escapeLatex), polynomials and fractions
// in math mode.
std::string latexText(const FigureText& text);

// Plain characters for LaTeX's text mode, read as core/textcode.h reads
// model texts (UTF-8, else Latin-1): the ten special characters and "<",
// ">", "|" as commands ("~" and "^" as \textasciitilde and \textasciicircum,
// not accents; '"' as the straight quote), the characters beyond ASCII as
// scene/figure_characters.h writes them, what no LaTeX font has as a
// placeholder.
std::string escapeLatex(const std::string& text);

}  // namespace zeb
