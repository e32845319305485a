// A Set text for each command of the figures' allow-list
// (scene/figure_markup.h), each using its command where it may stand and
// with the arguments it takes, and the attacks on a TeX run that the list
// must keep out.
#pragma once

#include <string>
#include <vector>

#include "scene/figure_markup.h"

namespace zeb::testkit {

inline std::string markupSample(const MarkupCommand& c) {
    const std::string name(c.name);
    const std::string cmd = "\\" + name;
    auto is = [&](std::initializer_list<const char*> names) {
        for (const char* n : names) {
            if (name == n) return true;
        }
        return false;
    };
    if (is({"left", "right"})) return "$\\left(x\\right)$";
    if (is({"big", "Big", "bigg", "Bigg", "bigl", "Bigl"})) return "$" + cmd + "(x$";
    if (is({"bigr", "Bigr"})) return "$x" + cmd + ")$";
    if (is({"frac", "dfrac", "tfrac"})) return "$" + cmd + "{a}{b}$";
    if (is({"pwr"})) return "$x\\pwr{2}$";
    if (is({"sqrt", "operatorname", "hat", "bar", "dot", "ddot", "tilde", "vec", "check", "breve",
            "overline", "mathrm", "mathup", "mathsf", "mathtt", "mathit", "mathbf", "boldsymbol", "bm"})) {
        return "$" + cmd + "{x}$";
    }
    if (is({"text", "mbox", "hbox", "textup", "textrm", "textnormal", "textsf", "texttt", "textit", "emph",
            "textsl", "textbf"})) {
        return cmd + "{x}";
    }
    if (name == "\\") return "a\\\\b";
    const bool symbol = name.size() == 1 && !((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'));
    if (symbol && c.mode == MarkupMode::Text) return cmd + "e";  // a text accent
    if (c.mode == MarkupMode::Math) return "$a" + cmd + (symbol ? "" : " ") + "b$";
    return "a" + cmd + (symbol ? "" : " ") + "b";
}

// Set texts that would read or write files, run commands or run forever
// when TeX reads them; `secret` is a file's name they try to read.
inline std::vector<std::string> markupAttacks(const std::string& secret) {
    return {
        "$^^5cinput{" + secret + "}$",
        "\\input{" + secret + "}",
        "\\input " + secret,
        "^^5cinput{" + secret + "}",
        "\\^^5cinput{" + secret + "}",
        "$\\pdffiledump length 40{" + secret + "}$",
        "\\pdfmdfivesum file{" + secret + "}",
        "^^5cimmediate^^5copenout15=victim.tex ^^5cimmediate^^5ccloseout15",
        "\\immediate\\openout15=victim.tex \\immediate\\closeout15",
        "^^5cwrite18{touch pwned}",
        "\\write18{touch pwned}",
        "x\\loop\\iftrue\\repeat",
        "\\csname input\\endcsname{" + secret + "}",
        "\\expandafter\\input\\relax{" + secret + "}",
        "\\lowercase{\\INPUT{" + secret + "}}",
        "\\openin1=" + secret + " \\read1 to\\x \\x",
        "\\def\\x{\\input{" + secret + "}}\\x",
        "\\catcode`\\!=0 !input{" + secret + "}",
        "\\tt\\char92 input",
        "\\include{" + secret + "}",
        "\\end{tikzpicture}\\input{" + secret + "}",
        "\\verb|x|",
        "^^^^005cinput{" + secret + "}",
        "a\x01" "b",
        "a\x7f" "b",
        "\\'^^5c",
    };
}

}  // namespace zeb::testkit
