// A figure fitted to its printed scale: blocks grown around their texts by
// stretching the drawing's columns and rows, wires kept straight, aligned
// and attached, the marks of a printed size at their size, and the scale
// found for a width.
#include "scene/figure_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "tests/common/writer_fixture.h"

namespace zeb {
namespace {

using testing::addElement;
using testing::addWire;
using testing::derive;

// An input, a summer, a block with a long title, a second block in the same
// column below it (centres aligned), an output; a feedback path through
// corners into the summer's bottom, sign-inverted, through a junction.
class FitModel : public ::testing::Test {
protected:
    Model model{50};
    void SetUp() override {
        addElement(model, 1, KindInput, -64, 0, 0, 1);
        addElement(model, 2, KindSummer, -32, 0, 4, 4);
        addElement(model, 3, KindBlock, 8, 0, 8, 5);
        model.item(3).itemtxt = "a plant with a long title";
        addElement(model, 4, KindJunction, 32, 0, 0, 0, 0);
        addElement(model, 5, KindOutput, 48, 0, 0, 1);
        addElement(model, 6, KindCorner, 32, -32, 0, 0, 0);
        addElement(model, 7, KindCorner, -32, -32, 0, 0, 0);
        addElement(model, 8, KindBlock, 8, -32, 8, 5, 3);  // West, in the feedback path
        model.item(8).itemtxt = "H";
        addWire(model, 1, 1, 1, 2, 3);
        addWire(model, 2, 2, 1, 3, 2);
        addWire(model, 3, 3, 1, 4, 1);
        addWire(model, 4, 4, 1, 5, 1);
        addWire(model, 5, -4, 1, 6, 1);
        addWire(model, 6, 6, 1, 8, 2);
        addWire(model, 7, 8, 1, 7, 1);
        addWire(model, 8, -7, 1, 2, 4);
        derive(model);
    }
    Figure drawn() const { return buildFigure(model, {}); }
};

const FigureText& blockText(const Figure& f, int rectangle) {
    for (const FigureText& t : f.texts) {
        if (t.block == rectangle && t.role == TextRole::BlockTitle) return t;
    }
    ADD_FAILURE() << "no text for block " << rectangle;
    return f.texts.front();
}

// True when a wire ends on the side x = `x` of the box, between its corners.
bool wireEndsOnSide(const Figure& f, const FigureRectangle& box, double x) {
    for (const FigureLine& l : f.lines) {
        for (const Point& q : {l.points.front(), l.points.back()}) {
            if (std::fabs(q.x - x) < 1e-6 && q.y > box.y1 && q.y < box.y2) return true;
        }
    }
    return false;
}

TEST_F(FitModel, BlocksGrowAroundTheirTextsAndWiresStayOnThem) {
    const Figure before = drawn();
    for (const double scale : {0.2, 0.31, 0.7, 2.0}) {
        SCOPED_TRACE(scale);
        const Figure f = fitFigure(before, scale);
        ASSERT_EQ(f.rectangles.size(), 2u);
        for (int r = 0; r < 2; ++r) {
            const FigureRectangle& box = f.rectangles[size_t(r)];
            const FigureText& t = blockText(f, r);
            const Bounds ink = textBounds(t, scale);
            // The text inside with its padding on every side.
            EXPECT_LE(box.x1 + BlockTextPaddingMm / scale, ink.left + 1e-9);
            EXPECT_GE(box.x2 - BlockTextPaddingMm / scale, ink.right - 1e-9);
            EXPECT_LE(box.y1 + BlockTextPaddingMm / scale, ink.bottom + 1e-9);
            EXPECT_GE(box.y2 - BlockTextPaddingMm / scale, ink.top - 1e-9);
            // At the middle of the outline, and the outline never shrinks.
            EXPECT_NEAR(t.anchor.x, (box.x1 + box.x2) / 2, 1e-9);
            EXPECT_GE(box.x2 - box.x1, before.rectangles[size_t(r)].x2 - before.rectangles[size_t(r)].x1 - 1e-9);
            // Wires end on the outline's sides, in and out.
            EXPECT_TRUE(wireEndsOnSide(f, box, box.x1));
            EXPECT_TRUE(wireEndsOnSide(f, box, box.x2));
        }
        // The column keeps its alignment: both blocks centred on one x.
        EXPECT_NEAR(f.rectangles[0].x1 + f.rectangles[0].x2, f.rectangles[1].x1 + f.rectangles[1].x2, 1e-9);
        // Horizontal and vertical wires stay so; every wire's corners line up.
        for (size_t i = 0; i < f.lines.size(); ++i) {
            const FigureLine& was = before.lines[i];
            const FigureLine& is = f.lines[i];
            if (was.minusOf >= 0) continue;
            for (size_t k = 1; k < was.points.size(); ++k) {
                if (was.points[k].y == was.points[k - 1].y) {
                    EXPECT_NEAR(is.points[k].y, is.points[k - 1].y, 1e-9);
                }
                if (was.points[k].x == was.points[k - 1].x) {
                    EXPECT_NEAR(is.points[k].x, is.points[k - 1].x, 1e-9);
                }
            }
        }
        // The summer: its wires still end on its outline.
        ASSERT_EQ(f.circles.size(), 1u);
        const FigureCircle& summer = f.circles[0];
        int onSummer = 0;
        for (const FigureLine& l : f.lines) {
            for (const Point& p : {l.points.front(), l.points.back()}) {
                if (std::fabs(std::hypot(p.x - summer.centre.x, p.y - summer.centre.y) - summer.radius) < 1e-6) ++onSummer;
            }
        }
        EXPECT_EQ(onSummer, 3);  // in from the input, out to the block, in from the feedback
    }
}

TEST_F(FitModel, WhatFitsStaysWhereTheModelPutsIt) {
    model.item(3).itemtxt = "G";
    const Figure before = drawn();
    const Figure f = fitFigure(before, DefaultMillimetresPerUnit);
    ASSERT_EQ(f.rectangles.size(), before.rectangles.size());
    for (size_t i = 0; i < f.rectangles.size(); ++i) {
        EXPECT_DOUBLE_EQ(f.rectangles[i].x1, before.rectangles[i].x1);
        EXPECT_DOUBLE_EQ(f.rectangles[i].x2, before.rectangles[i].x2);
        EXPECT_DOUBLE_EQ(f.rectangles[i].y1, before.rectangles[i].y1);
    }
    for (size_t i = 0; i < f.lines.size(); ++i) {
        ASSERT_EQ(f.lines[i].points.size(), before.lines[i].points.size());
        for (size_t k = 0; k < f.lines[i].points.size(); ++k) {
            EXPECT_NEAR(f.lines[i].points[k].x, before.lines[i].points[k].x, 1e-9);
            EXPECT_NEAR(f.lines[i].points[k].y, before.lines[i].points[k].y, 1e-9);
        }
    }
}

TEST_F(FitModel, BlockNumbersStandClearOverTheirOutlines) {
    FigureOptions options;
    options.numbers = true;
    const Figure before = buildFigure(model, options);
    for (const double scale : {0.2, 0.3, 0.45, 0.7}) {
        const Figure f = fitFigure(before, scale);
        int numbers = 0;
        for (const FigureText& t : f.texts) {
            if (t.role != TextRole::Superscript) continue;
            ++numbers;
            const FigureRectangle& r = f.rectangles[size_t(t.block)];
            EXPECT_GT(textBounds(t, scale).bottom, r.y2) << t.content.text << " at " << scale;
        }
        EXPECT_EQ(numbers, 2);
    }
    // Where the number already stands clear, it stays where the model puts it.
    const Figure f = fitFigure(before, DefaultMillimetresPerUnit);
    for (size_t i = 0; i < f.texts.size(); ++i) {
        if (f.texts[i].role == TextRole::Superscript) {
            EXPECT_NEAR(f.texts[i].anchor.y, before.texts[i].anchor.y, 1e-9);
        }
    }
}

TEST_F(FitModel, MarksKeepTheirPrintedSize) {
    for (const double scale : {0.25, 0.7, 3.0}) {
        const Figure f = fitFigure(drawn(), scale);
        int bars = 0;
        for (const FigureLine& l : f.lines) {
            if (l.minusOf < 0) continue;
            ++bars;
            EXPECT_NEAR((l.points[1].x - l.points[0].x) * scale, MinusBarLengthMm, 1e-9);
            // Beside its arrowhead: within 3 mm of the tip.
            const Point tip = f.arrowheads[size_t(l.minusOf)].tip;
            EXPECT_LT(std::hypot(l.points[0].x - tip.x, l.points[0].y - tip.y) * scale, 3.0);
        }
        EXPECT_EQ(bars, 1);
        ASSERT_EQ(f.dots.size(), 1u);
        EXPECT_NEAR(f.dots[0].radius * scale, JunctionDotRadiusMm, 1e-9);
    }
}

TEST_F(FitModel, TextsAreNeverSmallerThanSevenPoints) {
    model.item(3).itemtxt = "\\ttiny";
    const Figure f = buildFigure(model, {});
    for (const FigureText& t : f.texts) EXPECT_GE(t.points(), 7.0) << t.content.text;
}

TEST_F(FitModel, TheScaleForAWidthMeetsIt) {
    const Figure before = drawn();
    for (const double width : {60.0, 84.0, 180.0, 1000.0}) {
        const std::optional<double> scale = fittedScaleForWidth(before, width);
        ASSERT_TRUE(scale) << width;
        EXPECT_NEAR(fittedWidthMm(before, *scale), width, 1e-6 * width);
    }
    // Narrower than the texts allow: no scale; the smallest width is the
    // figure at the smallest scale.
    EXPECT_FALSE(fittedScaleForWidth(before, 10));
    const double smallest = fittedWidthMm(before, SmallestMillimetresPerUnit);
    EXPECT_GT(smallest, 10);
    EXPECT_TRUE(fittedScaleForWidth(before, smallest + 1e-6));
}

}  // namespace
}  // namespace zeb

namespace zeb {
namespace {

// The look of summers, inputs and outputs, and the texts of fraction mode.
TEST(FigureLooks, SignsBesideSummerInputsOnRequest) {
    Model model{50};
    addElement(model, 1, KindInput, -40, 0, 0, 1);
    addElement(model, 2, KindSummer, 0, 0, 4, 4);
    addElement(model, 3, KindOutput, 40, 0, 0, 1);
    addElement(model, 4, KindInput, 0, -30, 0, 1, 2);  // North, into the summer's bottom
    addWire(model, 1, 1, 1, 2, 3);
    addWire(model, 2, 2, 1, 3, 1);
    addWire(model, 3, -4, 1, 2, 4);  // sign-inverted
    derive(model);
    FigureOptions options;
    const Figure bars = buildFigure(model, options);
    int barCount = 0;
    for (const FigureLine& l : bars.lines) barCount += l.minusOf >= 0;
    EXPECT_EQ(barCount, 1);
    options.signs = true;
    const Figure signs = buildFigure(model, options);
    for (const FigureLine& l : signs.lines) EXPECT_LT(l.minusOf, 0) << "no minus bar with signs";
    std::vector<std::string> shown;
    for (const FigureText& t : signs.texts) {
        if (t.role == TextRole::Sign) shown.push_back(t.content.text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"+", "$-$"}));
    // Fitted, each sign stands where the minus bar would.
    const Figure fitted = fitFigure(signs, 0.4);
    for (const FigureText& t : fitted.texts) {
        if (t.role != TextRole::Sign) continue;
        const std::vector<Point> bar = minusBarPoints(fitted.arrowheads[size_t(t.beside)], 0.4);
        EXPECT_NEAR(t.anchor.x, (bar[0].x + bar[1].x) / 2, 1e-9);
        EXPECT_NEAR(t.anchor.y, bar[0].y, 1e-9);
    }
}

// True when some point of a drawn wire lies inside the box.
bool wireRunsThrough(const Figure& f, const Bounds& box, double mmPerUnit) {
    for (const FigureLine& l : f.lines) {
        const std::vector<Point> points = drawnPoints(l, mmPerUnit);
        for (size_t i = 1; i < points.size(); ++i) {
            for (double t = 0; t <= 1; t += 0.01) {
                const double x = points[i - 1].x + t * (points[i].x - points[i - 1].x);
                const double y = points[i - 1].y + t * (points[i].y - points[i - 1].y);
                if (x > box.left && x < box.right && y > box.bottom && y < box.top) return true;
            }
        }
    }
    return false;
}

TEST(FigureLooks, SignsStandClearOfWiresThatArriveAslant) {
    // Two inputs reach the summer's left side aslant, from above and below,
    // as in the MIMO example: the minus bar's spot under the lower one lies
    // on its own wire.
    Model model{50};
    addElement(model, 1, KindInput, -60, 20, 0, 1);
    addElement(model, 2, KindSummer, 0, 0, 4, 4);
    addElement(model, 3, KindOutput, 40, 0, 0, 1);
    addElement(model, 4, KindInput, -60, -30, 0, 1);
    addWire(model, 1, 1, 1, 2, 2);
    addWire(model, 2, 2, 1, 3, 1);
    addWire(model, 3, -4, 1, 2, 4);
    derive(model);
    FigureOptions options;
    options.signs = true;
    for (const double scale : {0.25, 0.4, 0.7}) {
        const Figure fitted = fitFigure(buildFigure(model, options), scale);
        int signs = 0;
        for (const FigureText& t : fitted.texts) {
            if (t.role != TextRole::Sign) continue;
            ++signs;
            EXPECT_FALSE(wireRunsThrough(fitted, textBounds(t, scale), scale)) << t.content.text << " at " << scale;
        }
        EXPECT_EQ(signs, 2);
    }
}

TEST(FigureLooks, ConnectorNumbersStandClearOfTheirWires) {
    // A signal flowing westward: the input's number (left of it) and the
    // output's (right of it) would stand on their wires.
    Model model{50};
    addElement(model, 1, KindInput, 64, 0, 0, 1, 3);
    addElement(model, 2, KindBlock, 0, 0, 8, 5, 3);
    addElement(model, 3, KindOutput, -64, 0, 0, 1, 3);
    model.item(1).itemh = 1;
    model.item(3).itemh = 1;
    addWire(model, 1, 1, 1, 2, 2);
    addWire(model, 2, 2, 1, 3, 1);
    derive(model);
    FigureOptions options;
    options.numbers = true;
    for (const double scale : {0.3, 0.7}) {
        const Figure fitted = fitFigure(buildFigure(model, options), scale);
        int numbers = 0;
        for (const FigureText& t : fitted.texts) {
            if (t.role != TextRole::ConnectorNumber) continue;
            ++numbers;
            EXPECT_FALSE(wireRunsThrough(fitted, textBounds(t, scale), scale)) << t.anchor.x << " at " << scale;
        }
        EXPECT_EQ(numbers, 2);
    }
}

TEST(FigureLooks, InputsStartAtTheirSquareOutputsHaveOneArrowhead) {
    Model model{50};
    addElement(model, 1, KindInput, -40, 0, 0, 1);
    addElement(model, 2, KindBlock, 0, 0, 8, 5);
    addElement(model, 3, KindOutput, 30, 30, 0, 1);  // reached by a slanted wire
    addElement(model, 4, KindOutput, 60, -20, 0, 1);  // reached by nothing
    addWire(model, 1, 1, 1, 2, 2);
    addWire(model, 2, 2, 1, 3, 1);
    derive(model);
    const Figure f = buildFigure(model, {});
    ASSERT_GE(f.lines.size(), 2u);
    EXPECT_NEAR(f.lines[0].points[0].x, -40 + ConnectorHalfSize, 1e-9);  // the square's edge
    EXPECT_NEAR(f.lines[0].points[0].y, 0, 1e-9);
    int atOutput = 0, atLoneOutput = 0;
    for (const FigureArrowhead& a : f.arrowheads) {
        atOutput += std::hypot(a.tip.x - 30, a.tip.y - 30) < 1e-6;
        atLoneOutput += std::hypot(a.tip.x - 60, a.tip.y + 20) < 1e-6;
    }
    EXPECT_EQ(atOutput, 1);
    EXPECT_EQ(atLoneOutput, 1);  // an output without a wire keeps its own
}

TEST(FigureLooks, FractionNumbersAndSymbols) {
    const std::tuple<std::vector<double>, std::string, std::string> polynomials[] = {
        {{1e16, 1}, "10^16 s + 1", "10^{16}\\,s + 1"},
        {{1e-20, 1}, "10^-20 s + 1", "10^{-20}\\,s + 1"},
        {{2.5e17}, "2.5*10^17", "2.5\\cdot 10^{17}"},
        {{1, 0.05}, "s + 0.05", "s + 0.05"},
        {{1, 1e-4}, "s + 0.0001", "s + 0.0001"},
        {{-3e20, 0, 0}, "-3*10^20 s^2", "-3\\cdot 10^{20}\\,s^{2}"},
    };
    for (const auto& [coefficients, plain, latex] : polynomials) {
        const TypesetPolynomial p = polynomialFromCoefficients(coefficients);
        EXPECT_EQ(polynomialText(p, PowerStyle::Plain), plain);
        EXPECT_EQ(polynomialText(p, PowerStyle::Latex), latex);
    }

    Model model{50};
    const std::tuple<std::string, std::string> blocks[] = {
        {"K", "[]"}, {"K*(s+1)", "s+2"}, {"1", "[0 0 0]"}, {"a&b", "1"},
    };
    int n = 0;
    for (const auto& [num, den] : blocks) {
        ++n;
        addElement(model, n, KindBlock, 0, 20 * n, 8, 5);
        model.item(n).itemnum = num;
        model.item(n).itemden = den;
        model.item(n).itemtxt = "title";
    }
    derive(model);
    const Figure f = buildFigure(model, {BlockTexts::Fraction, false});
    ASSERT_EQ(f.texts.size(), 4u);
    EXPECT_EQ(f.texts[0].content.text, "$K$");  // math italics
    EXPECT_FALSE(f.texts[0].denominator) << "an empty list is no Den";
    EXPECT_EQ(f.texts[1].content.text, "$K\\,(s+1)$");  // "*" a thin space
    ASSERT_TRUE(f.texts[1].denominator);
    EXPECT_EQ(f.texts[1].denominator->text, "$s+2$");
    EXPECT_EQ(f.texts[2].content.text, "title");  // a zero Den: no transfer function
    EXPECT_EQ(f.texts[3].content.kind, TextPiece::Kind::Plain);  // not a formula: as typed
    ASSERT_EQ(f.warnings.size(), 1u);
    EXPECT_NE(f.warnings[0].find("element 3 (block): its Den [0 0 0] is zero"), std::string::npos) << f.warnings[0];
}

}  // namespace
}  // namespace zeb
