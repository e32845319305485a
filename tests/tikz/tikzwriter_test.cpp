#include "tikz/tikzwriter.h"

#include <gtest/gtest.h>

#include <string>

#include "scene/figure.h"
#include "tests/common/writer_fixture.h"

namespace zeb {
namespace {

TEST(TikzTexts, PlainCharactersAreEscaped) {
    const std::pair<std::string, std::string> cases[] = {
        {"Plant", "Plant"},
        {"50% & #1", "50\\% \\& \\#1"},
        {"a_b^c", "a\\_b\\textasciicircum{}c"},
        {"{x}", "\\{x\\}"},
        {"$5", "\\$5"},
        {"\\alpha", "\\textbackslash{}alpha"},
        {"a<b>c|d~e", "a\\textless{}b\\textgreater{}c\\textbar{}d\\textasciitilde{}e"},
        {"\"q\"", "\\texttt{\\char34}q\\texttt{\\char34}"},  // straight quotes
        // beyond ASCII: UTF-8, else Latin-1 and the editor's PC characters
        {"caf\xc3\xa9 na\xc3\xafve", "caf\\'{e} na\\\"{\\i}ve"},
        {"caf\xe9 na\xefve", "caf\\'{e} na\\\"{\\i}ve"},
        {"caf\x82", "caf\\'{e}"},
        {"5\xe2\x82\xac \xe2\x80\x93 \xe2\x80\x9cq\xe2\x80\x9d",
         "5\\texteuro{} \\textendash{} \\textquotedblleft{}q\\textquotedblright{}"},
        {"\xce\xa9 \xcf\x89", "\\ensuremath{\\Omega} \\ensuremath{\\omega}"},  // Greek as math
        {"\xc5\x81\xc3\xb3" "d\xc5\xba \xc3\x86", "\\L{}\\'{o}d\\'{z} \\AE{}"},
        {"\xc4\x85", "{\\fontencoding{T1}\\selectfont \\k{a}}"},  // OT1 has no ogonek
        {"\xe4\xb8\xad", "\\fbox{?}"},  // no LaTeX font has it
        {"a\tb", "a b"},
    };
    for (const auto& [typed, written] : cases) EXPECT_EQ(escapeLatex(typed), written) << typed;
}

TEST(TikzTexts, ContentByKind) {
    FigureText t;
    t.content.kind = TextPiece::Kind::Markup;
    t.content.text = "$G_1$";
    t.content.fallback = "G_1";
    EXPECT_EQ(latexText(t), "$G_1$");
    // Characters beyond ASCII in a Set text, in text and in a formula.
    t.content.text = "caf\xc3\xa9 $\xc3\xa9 \xce\xa9$ \xce\xa9 \\textquotedbl x\\$\xc3\xa9";
    EXPECT_EQ(latexText(t), "caf\\'{e} $\\mbox{\\'{e}} \\ensuremath{\\Omega}$ \\ensuremath{\\Omega} "
                            "{\\texttt{\\char34}} x\\$\\'{e}");
    t.content.text = "caf\xe9";  // Latin-1
    EXPECT_EQ(latexText(t), "caf\\'{e}");

    FigureText f;
    f.content.kind = TextPiece::Kind::TypesetPolynomial;
    f.content.polynomial = polynomialFromCoefficients({1, 0.5});
    EXPECT_EQ(latexText(f), "$s + 0.5$");  // a gain
    TextPiece den;
    den.kind = TextPiece::Kind::TypesetPolynomial;
    den.polynomial = polynomialFromCoefficients({-1, 2, 0, -10});
    f.denominator = den;
    EXPECT_EQ(latexText(f), "$\\displaystyle\\frac{s + 0.5}{-s^{3} + 2s^{2} - 10}$");
    f.content = TextPiece{TextPiece::Kind::Plain, "K_p", "", {}};
    EXPECT_EQ(latexText(f), "$\\displaystyle\\frac{\\mbox{K\\_p}}{-s^{3} + 2s^{2} - 10}$");
}

TEST(TikzPicture, ShapesInModelUnitsAndTextsAsNodes) {
    Model model(50);
    testing::exampleModel(model);
    model.item(2).itemtxt = "\\<\\Lplant";
    const Figure figure = buildFigure(model, {});
    const std::string tikz = tikzPicture(figure, 0.5, "example.zem");
    const auto has = [&tikz](const std::string& line) {
        return tikz.find("\n" + line + "\n") != std::string::npos;
    };
    EXPECT_EQ(tikz.rfind("% example.zem drawn by zebfig ", 0), 0u);
    EXPECT_TRUE(has("\\begin{tikzpicture}[x=0.5mm,y=0.5mm,line width=0.5pt,line cap=round,line join=round,"
                    "every node/.style={inner sep=0.5pt}]"))
        << tikz;
    EXPECT_TRUE(has("\\draw (-8,-5) rectangle (8,5);"));        // the block
    EXPECT_TRUE(has("\\draw (-42,-2) rectangle (-38,2);"));     // the input
    // The wire into the block starts at the input's square and stops 2 pt
    // (1.4058 units at 0.5 mm) short of its tip.
    EXPECT_TRUE(has("\\draw (-38,0) -- (-9.4058,0);")) << tikz;
    EXPECT_TRUE(has("\\fill (-8,0) -- (-10.8117,1.0544) -- (-10.8117,-1.0544) -- cycle;")) << tikz;
    // Left-justified at a unit inside the block, Large.
    EXPECT_TRUE(has("\\node[anchor=west,align=left,font=\\Large] at (-7,0) {plant};")) << tikz;
    EXPECT_NE(tikz.find("\\end{tikzpicture}%\n"), std::string::npos);
}

// The picture defines the commands LaTeX lacks that its markup texts use,
// and only those: a word that merely begins like one ("\\textbf") and a
// plain text that spells one out need none.
TEST(TikzPicture, DefinesTheMissingCommandsItsMarkupUses) {
    struct Case {
        TextPiece::Kind kind;
        std::string text;
        std::string defined;  // the names after \providecommand{\, one blank after each
    };
    const Case cases[] = {
        {TextPiece::Kind::Markup, "$\\omicron + \\bm{x}$", "omicron bm "},
        {TextPiece::Kind::Markup, "$\\dfrac{1}{2}\\tfrac12 \\degree$", "degree dfrac tfrac "},
        {TextPiece::Kind::Markup, "\\textbf{a} \\bmx \\texts", ""},
        {TextPiece::Kind::Markup, "\\text{x}\\HUGE y\\\\omicron", "omicron text HUGE "},
        {TextPiece::Kind::Plain, "\\omicron \\text{x}", ""},
    };
    Model model(50);
    testing::exampleModel(model);
    model.item(2).itemtxt = "plant";
    const Figure example = buildFigure(model, {});
    ASSERT_FALSE(example.texts.empty());
    for (const Case& c : cases) {
        Figure figure = example;
        figure.texts.front().content = TextPiece{c.kind, c.text, "x", {}};
        const std::string tikz = tikzPicture(figure, 0.5, "example.zem");
        std::string defined;
        const std::string head = "\n\\providecommand{\\";
        for (size_t at = tikz.find(head); at != std::string::npos; at = tikz.find(head, at + 1)) {
            const size_t name = at + head.size();
            defined += tikz.substr(name, tikz.find('}', name) - name) + " ";
        }
        EXPECT_EQ(defined, c.defined) << c.text;
    }
}

}  // namespace
}  // namespace zeb
