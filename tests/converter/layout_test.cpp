#include "converter/layout.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "base/error.h"
#include "tests/common/writer_fixture.h"

namespace zeb {
namespace {

using testing::addElement;
using testing::addWire;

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
    EXPECT_EQ(m.mx, 12);
    EXPECT_EQ(m.my, 8);  // (12 + 5) / 2 = 8.5 goes to the even 8
    EXPECT_EQ(layout.xmin, -60);
    EXPECT_EQ(layout.xmax, 80);
    EXPECT_EQ(layout.ymin, -28);
    EXPECT_EQ(layout.ymax, 38);

    ASSERT_TRUE(computeScale(layout));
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
    ASSERT_TRUE(computeScale(l));
    EXPECT_EQ(l.picheight, 225);
    EXPECT_EQ(l.unittext, " .75");
    // Extent x margin beyond 16 bits as well.
    PictureLayout wide = withEdges(-2000, 2000, 0, 10, 50);
    EXPECT_EQ(addMargins(wide).mx, 2000);
    // A result that does not fit 16 bits is an overflow for the trap.
    PictureLayout huge = withEdges(-30000, 30000, 0, 10, 50);
    EXPECT_THROW(addMargins(huge), ZebError);
}

TEST(PictureLayout, NoWidthIsReportedNotDivided) {
    PictureLayout l = withEdges(5, 5, 0, 10);
    EXPECT_FALSE(computeScale(l));
}

TEST(PictureLayout, ClippingOnTheLineAndOneBeyond) {
    struct Case {
        int clipright;
        int elements, wires;
    };
    const Case cases[] = {{60, 0, 0}, {59, 1, 1}};
    for (const Case& c : cases) {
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
    addWire(model, 2, 1, 1, 9, 1);  // to a free element row
    PictureLayout l;
    l.clipright = 59;
    l.cliptop = 29;  // element 2 lies beyond two sides
    const ClipCounts counts = clipModel(model, l);
    EXPECT_EQ(counts.elements, 1);
    EXPECT_EQ(counts.wires, 2);
}

// The whole dialog through a console that records it: the answers of one
// pass, the screen it shows, and the record it leaves for the writers.
struct DialogRun {
    testing::RecordingConsole console;
    PictureLayout layout;
    void run(Model& model, std::deque<std::string> answers) {
        console.answers = std::move(answers);
        resetLayout(layout);
        runLayout(model, layout, console);
        EXPECT_TRUE(console.answers.empty()) << "unread answers";
    }
    bool shows(const std::string& text) const { return console.out.find(text) != std::string::npos; }
};

TEST(PictureLayoutDialog, WorkedExampleScreenAndTexts) {
    Model model(50);
    layoutModel(model);
    DialogRun d;
    //      WIDTH MARGINS FRAME TOP LEFT  edges clip  again  RETURN
    d.run(model, {"", "", "y", "12", "", "", "", "", ""});
    for (const char* line : {
             "                 Coordinates at Picture Edge.\n\n"
             "               Left          Right         Bot           Top\n"
             "  Extremes    -48            68           -20            30 \n"
             "+ Margins     -12            12           -8             8 \n"
             "  Edges       -60            80           -28            38 \n\n",
             "\nPicture width   -  mm =  150 \nPicture height  -  mm =  71 \n"
             "\\unitlength     -  mm =  1.07\n\n",
             "\n Elements clipped =  0 \n Wires clipped    =  0 \n\nPress RETURN to continue.\n\n\n"}) {
        EXPECT_TRUE(d.shows(line)) << line << "\n---\n" << d.console.out;
    }
    EXPECT_EQ(d.layout.frameflag, "y");
    EXPECT_EQ(d.layout.topfree, 12);
    EXPECT_EQ(d.layout.wtext, " 140");
    EXPECT_EQ(d.layout.y0text, "-28");
    EXPECT_FALSE(d.layout.clipflag);
}

TEST(PictureLayoutDialog, NewEdgesAndClipTakeYOrCapitalYOnly) {
    struct Case {
        const char* yes;
        bool taken;
    };
    const Case cases[] = {{"y", true}, {"Y", true}, {"yes", false}, {" y", false}};
    for (const Case& c : cases) {
        Model model(50);
        layoutModel(model);
        DialogRun d;
        std::deque<std::string> answers = {"", "", "", "", "", c.yes};
        if (c.taken) answers.insert(answers.end(), {"-100", "100", "-50", "50"});
        answers.push_back(c.yes);
        if (c.taken) answers.insert(answers.end(), {"-40 59 -100 100"});
        answers.insert(answers.end(), {"", ""});
        d.run(model, answers);
        EXPECT_EQ(d.layout.xmin, c.taken ? -100 : -60) << c.yes;
        EXPECT_EQ(d.layout.ymax, c.taken ? 50 : 38) << c.yes;
        EXPECT_EQ(d.layout.clipflag, c.taken) << c.yes;
        EXPECT_EQ(d.layout.clipright, c.taken ? 59 : 10000) << c.yes;
        // Clipping beyond x 59 removes the block at x 60 and its wire.
        EXPECT_EQ(d.shows(" Elements clipped =  1 \n Wires clipped    =  1 "), c.taken) << c.yes;
        EXPECT_EQ(d.layout.unittext, c.taken ? " .75" : " 1.07") << c.yes;
    }
}

// Without elements the extremes stay at their start values, left beyond
// right; laying that out gave a picture -2400 units wide at -0.006 mm a unit.
TEST(PictureLayoutDialog, AModelWithoutElementsStartsFromThePreviewWindow) {
    Model model(50);
    DialogRun d;
    d.run(model, {"", "", "", "", "", "", "", "", ""});
    EXPECT_TRUE(d.shows("The model has no elements to lay out.")) << d.console.out;
    EXPECT_TRUE(d.shows("  Extremes    -159           160          -99            100 ")) << d.console.out;
    // mx = 31.9 -> 32, my = 19.9 -> 20, mean 26.
    EXPECT_EQ(d.layout.xmin, -191);
    EXPECT_EQ(d.layout.xmax, 192);
    EXPECT_EQ(d.layout.ymin, -125);
    EXPECT_EQ(d.layout.ymax, 126);
    EXPECT_EQ(d.layout.wtext, " 383");
    EXPECT_EQ(d.layout.htext, " 251");
    EXPECT_EQ(d.layout.unittext, " .391");
}

// One label and no pins: left and right edges are equal. The questions come
// again and say how to go on; edges typed in the second pass lay it out.
TEST(PictureLayoutDialog, NoWidthAsksAgainForEdges) {
    Model model(50);
    addElement(model, 1, KindLabel, 5, 0, 0, 0);
    model.item(1).itemset = "x";
    testing::derive(model);
    DialogRun d;
    d.run(model, {"", "", "", "", "", "", "",                    // first pass: no width
                  "", "", "", "", "", "y", "-20", "20", "-10", "10", "", "", ""});
    EXPECT_TRUE(d.shows("the picture has no width.\nThe questions start again: answer y to "
                        "\"New  edges  ?\"\nand type a left and a right edge that differ.\n"))
        << d.console.out;
    EXPECT_EQ(d.layout.unittext, " 3.75");
    EXPECT_EQ(d.layout.wtext, " 40");
}

// A negative width would give a negative unit length (a mirrored picture):
// it is asked again, as a number out of 16-bit range is.
TEST(PictureLayoutDialog, NegativeWidthIsAskedAgain) {
    struct Case {
        const char* answer;
        const char* message;
    };
    const Case cases[] = {{"-500", "Please enter a number from 0 to 32767."},
                          {"-1", "Please enter a number from 0 to 32767."},
                          {"40000", "Please enter a number from 0 to 32767."},
                          {"wide", "Please enter a number."}};
    for (const Case& c : cases) {
        Model model(50);
        layoutModel(model);
        DialogRun d;
        d.run(model, {c.answer, "", "", "", "", "", "", "", "", ""});
        EXPECT_TRUE(d.shows(std::string("WIDTH ==> \n") + c.message + "\n")) << c.answer << "\n" << d.console.out;
        EXPECT_EQ(d.layout.picwidth, 150) << c.answer;
        EXPECT_EQ(d.layout.unittext, " 1.07") << c.answer;
    }
}

}  // namespace
}  // namespace zeb
