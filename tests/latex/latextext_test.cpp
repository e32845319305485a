// Num and Den texts are MATLAB, not LaTeX: how they are written into the
// LaTeX picture (the document itself is compiled by the pdflatex tests).
#include "latex/latextext.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

TEST(LatexBlockText, EscapesEverySpecialCharacterAndKeepsThePowerApart) {
    struct Case {
        const char* text;
        const char* latex;
    };
    const Case cases[] = {
        // Digits and plain MATLAB stay as they were.
        {"s^2+1", "s\\pwr2+1"},
        {"[1 2]", "[1 2]"},
        {"x_1", "x\\_1"},
        {"s ^ 2", "s \\pwr 2"},
        {"s^", "s\\pwr"},
        // A letter after "^" must not join the control word.
        {"s^n+1", "s\\pwr n+1"},
        {"K e^s", "K e\\pwr s"},
        {"s^(n)", "s\\pwr(n)"},
        // LaTeX's special characters print as themselves.
        {"50%", "50\\%"},
        {"a#b", "a\\#b"},
        {"a&b $c", "a\\&b \\$c"},
        {"{x}", "\\{x\\}"},
        {"a\\b", "a\\textbackslash{}b"},
        {"~x", "\\~{}x"},
        {"s^%", "s\\pwr\\%"},
        {"s^{2}", "s\\pwr\\{2\\}"},
        // What \pwr cannot raise makes the "^" a plain circumflex.
        {"s^^2", "s\\^{}\\pwr2"},
        {"s^\\", "s\\^{}\\textbackslash{}"},
        {"s^~", "s\\^{}\\~{}"},
    };
    for (const Case& c : cases) EXPECT_EQ(latexBlockText(c.text), c.latex) << c.text;
}

}  // namespace
}  // namespace zeb
