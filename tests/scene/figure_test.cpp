#include "scene/figure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "scene/polynomial.h"
#include "tests/common/markup_samples.h"
#include "tests/common/writer_fixture.h"
#include "tests/common/case_names.h"

namespace zeb {
namespace {

using testing::addElement;
using zeb::testkit::PrintTo;
using testing::addWire;
using testing::derive;

// ------------------------------------------------------------ polynomials

struct PolynomialCase {
    const char* name;
    std::string typed;
    std::optional<std::string> shown;  // nothing: not a list of numbers
};

class PolynomialTest : public ::testing::TestWithParam<PolynomialCase> {};

TEST_P(PolynomialTest, NumericTextsAreTypesetInS) {
    const PolynomialCase& c = GetParam();
    const std::optional<TypesetPolynomial> p = polynomialOf(c.typed);
    ASSERT_EQ(p.has_value(), c.shown.has_value()) << c.typed;
    if (p) {
        EXPECT_EQ(plainPolynomial(*p), *c.shown) << c.typed;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PolynomialTest,
    ::testing::Values(
        PolynomialCase{"Bracketed", "[1 2 1]", "s^2 + 2s + 1"},
        PolynomialCase{"WithoutBrackets", "1 2 1", "s^2 + 2s + 1"},
        PolynomialCase{"Commas", "[1, 0.5]", "s + 0.5"},
        PolynomialCase{"PlainS", "[1 0]", "s"},
        PolynomialCase{"SSquared", "[1 0 0]", "s^2"},
        PolynomialCase{"Constant", "3", "3"},
        PolynomialCase{"NegativeConstant", "-3", "-3"},
        PolynomialCase{"One", "1", "1"},
        PolynomialCase{"NegativeMiddleTerm", "[1 -2 1]", "s^2 - 2s + 1"},
        PolynomialCase{"NegativeLeadingTerm", "[-1 0 -4]", "-s^2 - 4"},
        PolynomialCase{"LeadingZerosLeftOut", "[0 0 1 1]", "s + 1"},
        PolynomialCase{"AllZeros", "[0 0]", "0"},
        PolynomialCase{"APowerMissing", "[2 -1 0 0.25]", "2s^3 - s^2 + 0.25"},
        PolynomialCase{"EleventhPower", "[1 0 0 0 0 0 0 0 0 0 0 -1]", "s^11 - 1"},
        PolynomialCase{"SmallCoefficientWithoutExponentForm", "[0.05 1]", "0.05s + 1"},
        PolynomialCase{"FractionalCoefficients", "[1.5 -0.1]", "1.5s - 0.1"},
        PolynomialCase{"ExponentFormTyped", "[1e3 1]", "1000s + 1"},
        PolynomialCase{"AName", "K", std::nullopt},
        PolynomialCase{"AnExpression", "s+1", std::nullopt},
        PolynomialCase{"Empty", "", std::nullopt},
        PolynomialCase{"ANameInTheList", "[1 K]", std::nullopt}), zeb::testkit::CaseName());

TEST(TypesetPolynomial, TermsCarryTheirSignsCoefficientsAndPowers) {
    const TypesetPolynomial p = polynomialFromCoefficients({-1, 0, 2.5, -1});
    ASSERT_EQ(p.terms.size(), 3u);
    EXPECT_TRUE(p.terms[0].negative);
    EXPECT_EQ(p.terms[0].coefficient, "");  // a unit coefficient of s^3
    EXPECT_EQ(p.terms[0].power, 3);
    EXPECT_FALSE(p.terms[1].negative);
    EXPECT_EQ(p.terms[1].coefficient, "2.5");
    EXPECT_EQ(p.terms[1].power, 1);
    EXPECT_TRUE(p.terms[2].negative);
    EXPECT_EQ(p.terms[2].coefficient, "1");  // the constant keeps its 1
    EXPECT_EQ(p.terms[2].power, 0);
    EXPECT_TRUE(isOne(polynomialFromCoefficients({0, 1})));
    EXPECT_FALSE(isOne(polynomialFromCoefficients({-1})));
}

// ------------------------------------------------------------ Set or Txt

struct ChoiceCase {
    const char* name;
    std::string set, txt;
    bool shown;
    TextPiece::Kind kind;
    std::string text, fallback;
    Justify justify;
    char size;
};

class TextChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(TextChoiceTest, SetTextWinsWhenItHasText) {
    const ChoiceCase& c = GetParam();
    FigureText t;
    EXPECT_EQ(chooseText(c.set, c.txt, t), c.shown) << c.set << " / " << c.txt;
    if (!c.shown) return;
    EXPECT_EQ(t.content.kind, c.kind);
    EXPECT_EQ(t.content.text, c.text);
    EXPECT_EQ(t.content.fallback, c.fallback);
    EXPECT_EQ(t.justify, c.justify);
    EXPECT_EQ(t.sizeCode, c.size);
    EXPECT_DOUBLE_EQ(t.sizeFactor, sizeFactor(c.size));
}

using K = TextPiece::Kind;
INSTANTIATE_TEST_SUITE_P(
    Texts, TextChoiceTest,
    ::testing::Values(
        ChoiceCase{"MarkupSetWins", "$G_1$", "G1", true, K::Markup, "$G_1$", "G1", Justify::Centre, 0},
        ChoiceCase{"EmptySetShowsTxt", "", "Plant", true, K::Plain, "Plant", "", Justify::Centre, 0},
        // the codes of the text shown decide
        ChoiceCase{"CodesOfTheSetDecide", "\\>\\L$y$", "\\<\\ty", true, K::Markup, "$y$", "y", Justify::Right, 'L'},
        ChoiceCase{"CodesOfTheTxtDecide", "", "\\<\\ty", true, K::Plain, "y", "", Justify::Left, 't'},
        // a Set text of codes alone has nothing to show: the Txt is shown
        ChoiceCase{"SetOfCodesAloneShowsTxt", "\\l", "u", true, K::Plain, "u", "", Justify::Centre, 0},
        // a style-file text means nothing in a figure
        ChoiceCase{"StyleFileTextShowsTxt", "!Q extra", "\\Sq", true, K::Plain, "q", "", Justify::Centre, 'S'},
        // only the order justification, size is a code
        ChoiceCase{"SizeCodeThenJustificationAsText", "\\L\\>x", "", true, K::Markup, "\\>x", "", Justify::Centre, 'L'},
        // a Set text that LaTeX cannot set: the Txt, with its own codes
        ChoiceCase{"UnsettableSetShowsTxt", "\\>$x^2", "\\tbroken set", true, K::Plain, "broken set", "", Justify::Centre, 't'},
        ChoiceCase{"PercentInSetShowsTxt", "50%", "fifty", true, K::Plain, "fifty", "", Justify::Centre, 0},
        ChoiceCase{"NothingToShow", "", "", false, K::Plain, "", "", Justify::Centre, 0},
        ChoiceCase{"CodesAloneInTxtShowNothing", "", "\\<", false, K::Plain, "", "", Justify::Left, 0}), zeb::testkit::CaseName());

TEST(SetTexts, ThoseThatWouldBreakTheDocumentAreRefused) {
    const std::pair<std::string, bool> cases[] = {
        {"$G_1(s)$", true},          {"\\Large Title\\\\second line", true},
        {"$\\frac{1}{s}$", true},    {"\\{a\\}", true},
        {"100\\%", true},            {"{\\bf x}", true},
        {"$x", false},               {"{x", false},
        {"x}", false},               {"}{", false},
        {"50%", false},              {"a_b", false},
        {"x^2", false},              {"a & b", false},
        {"#1", false},               {"x\\", false},
        {"\\end{tikzpicture}", false}, {"\\par x", false},
        {"\\def\\x{1}", false},      {"\\input{/etc/passwd}", false},
        {"\\endcsname", false},      {"\\parbox{1cm}{x}", false},  // not on the list
        {"$\\left(x$", false},        {"$x\\right)$", false},
        {"${\\left(}x\\right)$", false}, {"\\alpha", false},  // a formula's command in text
        {"$a\\\\b$", false},          {"$\\text{\\alpha}$", false},
        {"$\\text{\\'e}$", true},     {"{$x}$", false},
        {"\\'{e} caf\xc3\xa9", true},   {"\\ ", true},
        // allowed commands without the arguments TeX needs: the figure would be lost
        {"$x^$", false},              {"$x_{}$", true},
        {"$a^b^c$", false},           {"$a^b_c^d$", false},
        {"$x^2'$", false},            {"$a_b^c$", true},
        {"$x'^2$", true},             {"$x^{2}_{i}$", true},
        {"$K^'$", false},             {"$K_ '$", false},
        {"$\\frac{a}$", false},      {"$\\frac12$", true},
        {"$\\frac{a} {b}$", true},   {"$\\sqrt$", false},
        {"$\\sqrt[$", false},        {"$\\sqrt[3]{x}$", true},
        {"$\\left(x\\right$", false}, {"$\\left\\{x\\right.$", true},
        {"$\\left x\\right)$", false}, {"$\\big$", false},
        {"\\'", false},              {"x\\'", false},
        {"{\\tt \\\"}", false},     {"\\^{}x\\~{}", true},
        {"\\mbox", false},           {"\\hbox x", false},
        {"a\\\\[2mm]b", true},       {"a\\\\[b", false},
        {"$\\hat$", false},          {"$\\hat\\alpha$", true},
        // braces nested beyond TeX's grouping levels end the whole paper
        {std::string(300, '{') + "x" + std::string(300, '}'), false},
        {std::string(20, '{') + "x" + std::string(20, '}'), true},
    };
    for (const auto& [markup, safe] : cases) EXPECT_EQ(safeMarkup(markup), safe) << markup;
}

TEST(SetTexts, EveryCommandOfTheAllowListIsTaken) {
    for (const MarkupCommand& c : allowedMarkupCommands()) {
        const std::string sample = testkit::markupSample(c);
        EXPECT_TRUE(safeMarkup(sample)) << sample;
        EXPECT_EQ(allowedMarkupCommand(c.name), &c) << c.name;
    }
}

TEST(SetTexts, AttacksOnTheTexRunAreRefused) {
    for (const std::string& attack : testkit::markupAttacks("/etc/hostname")) {
        EXPECT_FALSE(safeMarkup(attack)) << attack;
        FigureText t;
        bool refused = false;
        ASSERT_TRUE(chooseText(attack, "plain", t, &refused)) << attack;
        EXPECT_TRUE(refused) << attack;
        EXPECT_EQ(t.content.kind, TextPiece::Kind::Plain) << attack;
        EXPECT_EQ(t.content.text, "plain");
    }
}

TEST(SetTexts, ARefusedSetTextIsNamedInTheFiguresWarnings) {
    Model model;
    addElement(model, 1, KindLabel, 0, 0, 0, 0);
    model.item(1).itemset = "$^^5cinput{/etc/hostname}$";
    model.item(1).itemtxt = "safe";
    addElement(model, 2, KindLabel, 0, 20, 0, 0);
    model.item(2).itemset = "$x_1$";
    addElement(model, 3, KindLabel, 0, 40, 0, 0);
    model.item(3).itemset = "!Q a style-file text";  // not for figures: no warning
    derive(model);
    const Figure figure = buildFigure(model, {});
    ASSERT_EQ(figure.warnings.size(), 1u);
    EXPECT_NE(figure.warnings[0].find("element 1 (label)"), std::string::npos) << figure.warnings[0];
}

// ------------------------------------------------------------ geometry

// Every element kind: input, summer, block, junction, output, corners of a
// feedback path through a sign-inverted wire, a label, a circle and a
// slanted free wire from a corner to a block.
class FigureModel : public ::testing::Test {
protected:
    Model model{50};
    void SetUp() override {
        addElement(model, 1, KindInput, -64, 0, 0, 1);
        addElement(model, 2, KindSummer, -32, 0, 4, 4);
        addElement(model, 3, KindBlock, 8, 0, 8, 5);
        model.item(3).itemtxt = "G";
        model.item(3).itemset = "$G(s)$";
        model.item(3).itemnum = "[1 0.5]";
        model.item(3).itemden = "[1 2 1]";
        addElement(model, 4, KindJunction, 32, 0, 0, 0, 0);
        addElement(model, 5, KindOutput, 48, 0, 0, 1);
        addElement(model, 6, KindCorner, 32, -32, 0, 0, 0);
        addElement(model, 7, KindCorner, -32, -32, 0, 0, 0);
        addElement(model, 8, KindLabel, -48, 6, 0, 0, 0);
        model.item(8).itemtxt = "\\<\\tr";
        addElement(model, 9, KindCircle, 0, 40, 0, 6, 0);
        addElement(model, 10, KindCorner, -20, 30, 0, 0, 0);
        addElement(model, 11, KindBlock, 20, 40, 6, 4);
        model.item(11).itemtxt = "K";
        model.item(11).itemnum = "K";
        model.item(11).itemden = "1";
        addWire(model, 1, 1, 1, 2, 3);
        addWire(model, 2, 2, 1, 3, 2);
        addWire(model, 3, 3, 1, 4, 1);
        addWire(model, 4, 4, 1, 5, 1);
        addWire(model, 5, -4, 1, 6, 1);
        addWire(model, 6, -6, 1, 7, 1);
        addWire(model, 7, -7, 1, 2, 4);
        addWire(model, 8, 10, 1, 11, 2);  // slanted: (-20, 30) to (14, 40)
        derive(model);
    }
};

bool near(Point p, double x, double y) { return std::fabs(p.x - x) < 1e-6 && std::fabs(p.y - y) < 1e-6; }

TEST_F(FigureModel, ElementsBecomeTheirShapes) {
    const Figure f = buildFigure(model, {});
    ASSERT_EQ(f.connectors.size(), 2u);
    EXPECT_EQ(f.connectors[0].kind, ConnectorKind::Input);
    EXPECT_TRUE(near(f.connectors[0].at, -64, 0));
    EXPECT_EQ(f.connectors[1].kind, ConnectorKind::Output);
    ASSERT_EQ(f.rectangles.size(), 2u);
    EXPECT_DOUBLE_EQ(f.rectangles[0].x1, 0);
    EXPECT_DOUBLE_EQ(f.rectangles[0].y1, -5);
    EXPECT_DOUBLE_EQ(f.rectangles[0].x2, 16);
    EXPECT_DOUBLE_EQ(f.rectangles[0].y2, 5);
    ASSERT_EQ(f.circles.size(), 2u);  // the summer and the sketch circle
    EXPECT_DOUBLE_EQ(f.circles[0].radius, 4);
    EXPECT_DOUBLE_EQ(f.circles[1].radius, 6);
    ASSERT_EQ(f.dots.size(), 1u);
    EXPECT_TRUE(near(f.dots[0].centre, 32, 0));
}

TEST_F(FigureModel, WiresAreExactAndRunOnThroughCorners) {
    const Figure f = buildFigure(model, {});
    // Wires 1 to 4 alone; 5, 6, 7 through the two corners as one run; the
    // slanted wire 8; the minus bar of wire 7.
    ASSERT_EQ(f.lines.size(), 7u);
    const FigureLine& feedback = f.lines[4];
    ASSERT_EQ(feedback.points.size(), 4u);
    EXPECT_TRUE(near(feedback.points[0], 32, 0));
    EXPECT_TRUE(near(feedback.points[1], 32, -32));
    EXPECT_TRUE(near(feedback.points[2], -32, -32));
    EXPECT_TRUE(near(feedback.points[3], -32, -4));  // the summer's pin 4
    EXPECT_TRUE(feedback.arrowhead);
    EXPECT_FALSE(f.lines[2].arrowhead);  // into the junction

    const FigureLine& slanted = f.lines[6];
    ASSERT_EQ(slanted.points.size(), 2u);  // one exact segment, no dots
    EXPECT_TRUE(near(slanted.points[0], -20, 30));
    EXPECT_TRUE(near(slanted.points[1], 14, 40));

    // The minus bar beside the arrowhead of the sign-inverted wire into the
    // summer: the converters' point, a horizontal bar around it.
    const FigureLine& bar = f.lines[5];
    ASSERT_EQ(bar.points.size(), 2u);
    EXPECT_FALSE(bar.arrowhead);
    EXPECT_NEAR((bar.points[0].x + bar.points[1].x) / 2, -32 + 4 * 28 / 28.0, 1e-4);
    EXPECT_NEAR(bar.points[0].y, -4 - 4 * (28 / 2.0) / 28.0, 1e-4);
    EXPECT_DOUBLE_EQ(bar.points[0].y, bar.points[1].y);
}

TEST_F(FigureModel, ArrowheadsPointAlongTheirWires) {
    const Figure f = buildFigure(model, {});
    // One per wire with an arrowhead in link order: 1, 2, 4 (into the
    // output, which then has no second arrowhead of its own), the feedback
    // run, the slanted wire.
    ASSERT_EQ(f.arrowheads.size(), 5u);
    EXPECT_TRUE(near(f.arrowheads[0].tip, -36, 0));
    EXPECT_TRUE(near(f.arrowheads[2].tip, 48, 0));
    EXPECT_TRUE(near(f.arrowheads[2].direction, 1, 0));
    EXPECT_TRUE(near(f.arrowheads[3].tip, -32, -4));
    EXPECT_TRUE(near(f.arrowheads[3].direction, 0, 1));  // up into the summer
    const double l = std::hypot(34.0, 10.0);
    EXPECT_TRUE(near(f.arrowheads[4].direction, 34 / l, 10 / l));
}

TEST_F(FigureModel, BlockTextsFollowTheMode) {
    Figure f = buildFigure(model, {});
    ASSERT_EQ(f.texts.size(), 3u);  // title, label, title
    EXPECT_EQ(f.texts[0].role, TextRole::BlockTitle);
    EXPECT_EQ(f.texts[0].content.text, "$G(s)$");
    EXPECT_EQ(f.texts[1].role, TextRole::Label);
    EXPECT_EQ(f.texts[1].justify, Justify::Left);
    EXPECT_EQ(f.texts[1].content.text, "r");
    EXPECT_EQ(f.texts[2].content.text, "K");

    f = buildFigure(model, {BlockTexts::Fraction, false});
    const FigureText& g = f.texts[0];
    EXPECT_EQ(g.role, TextRole::BlockFraction);
    EXPECT_EQ(g.content.kind, TextPiece::Kind::TypesetPolynomial);
    EXPECT_EQ(g.content.text, "s + 0.5");
    ASSERT_TRUE(g.denominator.has_value());
    EXPECT_EQ(g.denominator->text, "s^2 + 2s + 1");
    EXPECT_TRUE(near(g.anchor, 8, 0));
    const FigureText& k = f.texts[2];
    EXPECT_EQ(k.content.kind, TextPiece::Kind::Markup);  // "K" as a formula, in math italics
    EXPECT_EQ(k.content.text, "$K$");
    EXPECT_EQ(k.content.fallback, "K");
    EXPECT_FALSE(k.denominator.has_value());            // a gain: Den 1

    f = buildFigure(model, {BlockTexts::Numbers, true});
    // in element order: the input's number, block 1's number and superscript,
    // the output's number, the label, block 2's number and superscript
    ASSERT_EQ(f.texts.size(), 7u);
    EXPECT_EQ(f.texts[0].role, TextRole::ConnectorNumber);
    EXPECT_EQ(f.texts[0].content.text, "1");
    EXPECT_TRUE(near(f.texts[0].anchor, -68, 0));
    EXPECT_EQ(f.texts[1].role, TextRole::BlockNumber);
    EXPECT_EQ(f.texts[1].content.text, "1");
    EXPECT_EQ(f.texts[2].role, TextRole::Superscript);
    EXPECT_TRUE(near(f.texts[2].anchor, 16, 8));
    EXPECT_EQ(f.texts[3].role, TextRole::ConnectorNumber);
    EXPECT_TRUE(near(f.texts[3].anchor, 50, 0));
    EXPECT_EQ(f.texts[3].justify, Justify::Left);
    EXPECT_EQ(f.texts[5].content.text, "2");
    EXPECT_EQ(f.texts[6].content.text, "2");
}

// ------------------------------------------------------------ bounds

TEST_F(FigureModel, BoundsHoldEveryShapeAndTextWithAMargin) {
    const Figure f = buildFigure(model, {});
    for (const double s : {0.3, 0.6, 2.0}) {
        const Bounds b = figureBounds(f, s);
        const double margin = FigureMarginMm / s;
        // Geometry: the input square, the output's arrowhead tip, the
        // feedback corners, the circle's top.
        EXPECT_NEAR(b.left, -66 - margin, 1e-9) << s;
        EXPECT_NEAR(b.right, 48 + margin, 1e-9) << s;
        EXPECT_NEAR(b.bottom, -32 - margin, 1e-9) << s;
        EXPECT_NEAR(b.top, 46 + margin, 1e-9) << s;
    }
}

TEST(FigureBounds, TextsWidenTheBoxByTheirEstimatedExtent) {
    Model model(50);
    addElement(model, 1, KindLabel, 0, 0, 0, 0, 0);
    model.item(1).itemtxt = "\\<\\nABCDEFGHIJ";  // 10 characters at normal size, from x 0
    addElement(model, 2, KindInput, -10, 0, 0, 0);
    derive(model);
    const Figure f = buildFigure(model, {});
    const double s = 0.5;
    const double em = 10 * MillimetresPerPoint / s;  // 10 pt in model units
    const Bounds b = figureBounds(f, s);
    const double margin = FigureMarginMm / s;
    EXPECT_NEAR(b.right, 10 * 0.55 * em + margin, 1e-9);
    EXPECT_NEAR(b.top, em / 2 + margin, 1e-9);
    EXPECT_NEAR(b.left, -12 - margin, 1e-9);
    // Twice the scale: the text (fixed in points) takes half the units.
    EXPECT_NEAR(figureBounds(f, 2 * s).right, 10 * 0.55 * em / 2 + margin / 2, 1e-9);
}

TEST(FigureBounds, MarkupCountsWhatItShows) {
    FigureText plain, markup;
    plain.content.text = "ab";
    markup.content.kind = TextPiece::Kind::Markup;
    markup.content.text = "$\\alpha_{b}$";  // two characters shown
    EXPECT_DOUBLE_EQ(textBounds(markup, 1).width(), textBounds(plain, 1).width());
    markup.content.text = "{\\small a}\\\\b";  // two lines of one character
    const Bounds two = textBounds(markup, 1);
    plain.content.text = "a";
    EXPECT_DOUBLE_EQ(two.width(), textBounds(plain, 1).width());
    EXPECT_DOUBLE_EQ(two.height(), 2 * textBounds(plain, 1).height());
    // A fraction is taller than one line and as wide as its wider part.
    FigureText fraction;
    fraction.content.text = "1";
    fraction.denominator = TextPiece{TextPiece::Kind::Plain, "abc", "", {}};
    plain.content.text = "abc";
    EXPECT_DOUBLE_EQ(textBounds(fraction, 1).width(), textBounds(plain, 1).width());
    EXPECT_GT(textBounds(fraction, 1).height(), 2 * textBounds(plain, 1).height());
}

// A character is a character however the text stores it: a text typed into
// the editor (PC characters) or written in Latin-1 is as wide as the same
// text in UTF-8, so its ink stays inside the figure's box.
TEST(FigureBounds, CharactersCountAlikeInEveryEncoding) {
    FigureText utf8, pc, latin1;
    utf8.content.text = "gr\xC3\xBCn \xC3\xBC\xC3\xBC";
    pc.content.text = "gr\x81n \x81\x81";
    latin1.content.text = "gr\xFCn \xFC\xFC";
    EXPECT_DOUBLE_EQ(textBounds(pc, 1).width(), textBounds(utf8, 1).width());
    EXPECT_DOUBLE_EQ(textBounds(latin1, 1).width(), textBounds(utf8, 1).width());
    for (FigureText* t : {&utf8, &pc, &latin1}) t->content.kind = TextPiece::Kind::Markup;
    EXPECT_DOUBLE_EQ(textBounds(pc, 1).width(), textBounds(utf8, 1).width());
    EXPECT_DOUBLE_EQ(textBounds(latin1, 1).width(), textBounds(utf8, 1).width());
}

TEST_F(FigureModel, ScaleForWidthGivesThatWidth) {
    const Figure f = buildFigure(model, {});
    for (const double w : {40.0, 84.0, 300.0}) {
        const double s = scaleForWidth(f, w);
        EXPECT_NEAR(figureBounds(f, s).width() * s, w, 1e-6) << w;
    }
}

TEST(FigureBounds, EmptyFigureIsTheMarginAroundTheOrigin) {
    const Bounds b = figureBounds(Figure{}, 0.5);
    EXPECT_DOUBLE_EQ(b.left, -2);
    EXPECT_DOUBLE_EQ(b.right, 2);
    EXPECT_DOUBLE_EQ(b.top, 2);
}

TEST(FigureNumbers, FourDecimalsAtMostAndNoExponent) {
    const std::pair<double, const char*> cases[] = {
        {-32, "-32"},       {12.5, "12.5"},      {0.0625, "0.0625"}, {0.05, "0.05"},
        {-0.5, "-0.5"},     {1.0 / 3, "0.3333"}, {2.99999, "3"},     {-0.00001, "0"},
        {0, "0"},           {123456, "123456"},  {0.6, "0.6"},       {-37.17157, "-37.1716"},
    };
    for (const auto& [v, text] : cases) EXPECT_EQ(figureNumber(v), text) << v;
}

TEST(FigureArrowheads, TriangleOfPhysicalSizeBehindTheTip) {
    // 1 mm a unit: 4 pt back, 1.5 pt to each side, in millimetres.
    const ArrowheadOutline o = arrowheadOutline({{10, 0}, {0, 1}}, 1.0);
    const double back = 4 * MillimetresPerPoint, half = 1.5 * MillimetresPerPoint;
    EXPECT_TRUE(near(o.tip, 10, 0));
    EXPECT_TRUE(near(o.left, 10 - half, -back));
    EXPECT_TRUE(near(o.right, 10 + half, -back));
    // Twice the scale, half the units.
    EXPECT_TRUE(near(arrowheadOutline({{0, 0}, {1, 0}}, 2.0).left, -back / 2, half / 2));
}

TEST(FigureArrowheads, WiresStopShortOfTheirTipOnly) {
    FigureLine line;
    line.points = {{0, 0}, {0, 10}, {10, 10}};
    EXPECT_EQ(drawnPoints(line, 1.0).back().x, 10);  // no arrowhead: as they are
    line.arrowhead = true;
    const std::vector<Point> drawn = drawnPoints(line, 1.0);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_TRUE(near(drawn[1], 0, 10));
    EXPECT_TRUE(near(drawn[2], 10 - 2 * MillimetresPerPoint, 10));
    line.points = {{0, 0}, {0.1, 0}};  // shorter than the cut: ends at its start
    EXPECT_TRUE(near(drawnPoints(line, 1.0).back(), 0, 0));
}

TEST(FigureWires, UnresolvableWiresAndLoopsOfCorners) {
    Model model(50);
    addElement(model, 1, KindCorner, 0, 0, 0, 0, 0);
    addElement(model, 2, KindCorner, 10, 0, 0, 0, 0);
    addElement(model, 3, KindCorner, 10, 10, 0, 0, 0);
    addElement(model, 4, KindBlock, 40, 0, 8, 5);
    addWire(model, 1, 1, 1, 2, 1);
    addWire(model, 2, 2, 1, 3, 1);
    addWire(model, 3, 3, 1, 1, 1);  // a closed loop of corners
    addWire(model, 4, 2, 1, 4, 3);  // pin 3 of a block: no contact
    derive(model);
    const Figure f = buildFigure(model, {});
    ASSERT_EQ(f.lines.size(), 1u);
    EXPECT_EQ(f.lines[0].points.size(), 3u);  // round the loop once, closed at its first corner
    EXPECT_TRUE(f.lines[0].closed);
    EXPECT_TRUE(f.arrowheads.empty());
}

}  // namespace
}  // namespace zeb
