/*
 * Checks how the picture's size is worked out and how elements outside given limits are dropped.
 * The layout steps build on each other: findExtremes() sets the edges, addMargins() moves them
 * outwards, and computeScale() and computeTexts() work from the widened edges. clipModel() is
 * tested apart from these and changes the model itself. Edges are 16-bit values, so several cases
 * use products or results beyond that range.
 */
#include "latex/layout.h"

#include <gtest/gtest.h>

#include "core/error.h"
#include "writer_fixture.h"

namespace zeb {
namespace {

using testing::addElement;
using testing::addWire;

// Sets the edges directly, so that margins and scale can be tested without a model.
PictureLayout withEdges(int xmin, int xmax, int ymin, int ymax, int margin = 10) {
    PictureLayout l;
    l.xmin = int16_t(xmin);
    l.xmax = int16_t(xmax);
    l.ymin = int16_t(ymin);
    l.ymax = int16_t(ymax);
    l.margin = int16_t(margin);
    return l;
}

// Element centres x -40..60, y -20..30; pins x -48..68.
void layoutModel(Model& model) {
    addElement(model, 1, KindBlock, -40, 0, 8, 5);
    addElement(model, 2, KindBlock, 60, 30, 8, 5);
    addElement(model, 3, KindLabel, 0, -20, 0, 0);
    model.item(3).itemset = "x";
    addWire(model, 1, 1, 1, 2, 2);
    testing::derive(model);
}

TEST(PictureLayout, WorkedExample) {
    Model model(50);
    layoutModel(model);
    PictureLayout layout;
    resetLayout(layout);
    findExtremes(model, layout);
    EXPECT_EQ(layout.xmin, -48);
    EXPECT_EQ(layout.xmax, 68);
    EXPECT_EQ(layout.ymin, -20);
    EXPECT_EQ(layout.ymax, 30);

    const Margins m = addMargins(layout);
    // The width is 68 + 48 = 116, and 10 % of it is 11.6, rounded to 12.
    EXPECT_EQ(m.mx, 12);
    EXPECT_EQ(m.my, 8);  // (12 + 5) / 2 = 8.5 goes to the even 8
    EXPECT_EQ(layout.xmin, -60);
    EXPECT_EQ(layout.xmax, 80);
    EXPECT_EQ(layout.ymin, -28);
    EXPECT_EQ(layout.ymax, 38);

    ASSERT_TRUE(computeScale(layout));
    // The widened picture is 140 by 66 units; at 1.07 mm a unit the height is 70.7 mm, given as
    // 71.
    EXPECT_EQ(layout.picheight, 71);
    EXPECT_EQ(layout.unittext, " 1.07");
    computeTexts(layout);
    EXPECT_EQ(layout.wtext, " 140");
    EXPECT_EQ(layout.htext, " 66");
    EXPECT_EQ(layout.x0text, "-60");
    EXPECT_EQ(layout.y0text, "-28");
}

TEST(PictureLayout, VerticalMarginIsTheMeanRoundedToEven) {
    struct Case {
        int width, height, expectMx, expectMy;
    };
    // With 10 %: widths 30 and 50 give mx 3 and 5; height 60 gives my 6.
    const Case cases[] = {{30, 60, 3, 4}, {50, 60, 5, 6}, {116, 50, 12, 8}};
    // The halves show the rounding rule: (3 + 6) / 2 = 4.5 goes down to 4, but (5 + 6) / 2 = 5.5
    // goes up to 6. Rounding halves up would give 5 in the first case.
    for (const Case& c : cases) {
        PictureLayout l = withEdges(0, c.width, 0, c.height);
        const Margins m = addMargins(l);
        EXPECT_EQ(m.mx, c.expectMx) << c.width;
        EXPECT_EQ(m.my, c.expectMy) << c.width;
        EXPECT_EQ(l.ymin, -c.expectMy);
        EXPECT_EQ(l.ymax, c.height + c.expectMy);
    }
}

TEST(PictureLayout, LargePicturesDoNotOverflow) {
    // 300 units tall at 150 mm: the product 300 x 150 is beyond 16 bits.
    PictureLayout l = withEdges(-100, 100, -150, 150);
    l.picwidth = 150;
    // 300 x 150 / 200 gives the height 225, and 150 / 200 gives .75 mm a unit, written without a
    // zero before the point.
    ASSERT_TRUE(computeScale(l));
    EXPECT_EQ(l.picheight, 225);
    EXPECT_EQ(l.unittext, " .75");
    // Extent x margin beyond 16 bits as well.
    PictureLayout wide = withEdges(-2000, 2000, 0, 10, 50);
    // The width 4000 times 50 is 200000, but the margin that results, 2000, fits again.
    EXPECT_EQ(addMargins(wide).mx, 2000);
    // A result that does not fit 16 bits is an overflow for the trap.
    PictureLayout huge = withEdges(-30000, 30000, 0, 10, 50);
    // The margin would be 30000, which puts the left edge at -60000.
    EXPECT_THROW(addMargins(huge), ZebError);
}

TEST(PictureLayout, NoWidthIsReportedNotDivided) {
    // Both x edges are 5, so the width that the scale is divided by is 0.
    PictureLayout l = withEdges(5, 5, 0, 10);
    EXPECT_FALSE(computeScale(l));
}

TEST(PictureLayout, ClippingOnTheLineAndOneBeyond) {
    struct Case {
        int clipright;
        int elements, wires;
    };
    // Element 2 has its centre at x 60. The centre decides, not the box, which reaches to 68: a
    // limit of 60 keeps the element and 59 removes it, together with the wire that ends there.
    const Case cases[] = {{60, 0, 0}, {59, 1, 1}};
    for (const Case& c : cases) {
        // A new model for each case, because clipping clears rows in the model it is given.
        Model model(50);
        layoutModel(model);
        PictureLayout l;
        l.clipright = int16_t(c.clipright);
        const ClipCounts counts = clipModel(model, l);
        EXPECT_EQ(counts.elements, c.elements) << c.clipright;
        EXPECT_EQ(counts.wires, c.wires) << c.clipright;
        EXPECT_EQ(model.item(2).itemt == 0, c.elements == 1);
        EXPECT_EQ(model.link(1).linkfrom == 0, c.wires == 1);
    }
}

TEST(PictureLayout, ClippingCountsACornerOnceAndWiresToFreeRows) {
    Model model(50);
    layoutModel(model);
    // Its start, element 1, stays in the picture; the wire goes because row 9 holds no element.
    addWire(model, 2, 1, 1, 9, 1);  // to a free element row
    PictureLayout l;
    l.clipright = 59;
    // The centre is at 60, 30, so it is past both the right limit 59 and the top limit 29 but must
    // be counted once.
    l.cliptop = 29;  // element 2 lies beyond two sides
    const ClipCounts counts = clipModel(model, l);
    EXPECT_EQ(counts.elements, 1);
    EXPECT_EQ(counts.wires, 2);
}

}  // namespace
}  // namespace zeb
