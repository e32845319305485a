/*
 * Builds small models by hand, runs them through buildScene and writeLatex and compares the LaTeX
 * text they give line by line. Each test fills a Model, write() turns it into output lines, and
 * body() strips the preamble and the picture's end so that an expectation can list drawing
 * commands alone. wireLines() sits on top of both and leaves the output of a single wire. Blanks
 * in the expected strings count: numbers carry a sign column, so 8 is written " 8" and -8 is
 * written "-8".
 */
#include "latex/latexwriter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/common/writer_fixture.h"
#include "converter/converter.h"
#include "scene/scene.h"

namespace zeb {
namespace {

using testing::addElement;
using testing::addWire;
using testing::StringOutput;

// The settings come in by value, so the change made here stays out of the caller's copy.
std::vector<std::string> write(Model& model, ConverterSettings settings = {},
                               PictureLayout layout = {}) {
    // The scene and the writer must agree on the last element, so both get the number taken from
    // the model; a value the caller put in this field is overwritten.
    settings.lastElementRead = model.highestElement();
    StringOutput out;
    writeLatex(buildScene(model, {settings.blockmode, settings.lastElementRead, {}}), settings, layout, out, nullptr);
    return out.lines();
}

// The lines between the preamble (ends with \inpicture) and \end{picture}.
std::vector<std::string> body(const std::vector<std::string>& lines) {
    // Compares the start of the line only, because the \inpicture line goes on with a TeX comment
    // after the command.
    auto from = std::find_if(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.rfind("\\inpicture", 0) == 0; });
    auto to = std::find(lines.begin(), lines.end(), "\\end{picture}");
    // The range is half open: it starts after the \inpicture line and stops before \end{picture}.
    // A model that draws nothing gives an empty vector, provided both marker lines are there.
    return {from + 1, to};
}

// Two corners and a wire between them from a to b: what the line writer makes of it.
std::vector<std::string> wireLines(int ax, int ay, int bx, int by, int endKind = KindCorner,
                                   bool negative = false) {
    Model model(50);
    addElement(model, 1, KindCorner, ax, ay, 0, 0);
    // The 8 and 5 are half the width and half the height: the box of such a block is written 16
    // wide and 10 high. That is why a block's centre is moved 8 to the right below, which puts its
    // left edge, where the wire enters, on b.
    addElement(model, 2, endKind, bx, by, 8, 5);
    // A block is entered at its input, pin 2: put its centre so that pin 2 is at b.
    if (endKind == KindBlock) model.item(2).itemx = int16_t(bx + 8);
    // The sign of the third argument is what makes the wire negative. The last argument is the pin
    // the wire ends at: 2 for a block, 1 for the other kinds.
    addWire(model, 1, negative ? -1 : 1, 1, 2, endKind == KindBlock ? 2 : 1);
    testing::derive(model);
    ConverterSettings s;
    // With supflag on, a block also gets its number as a \putlab line. The filter below removes
    // \putbox lines only, so that label would be counted among the wire's lines.
    s.supflag = false;
    std::vector<std::string> lines = body(write(model, s));
    // Only the wire's lines.
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const std::string& l) {
                                   // A minus sign is a \putlab and a junction's dot is no \putbox
                                   // either, so both stay in the result and the tests can count
                                   // them.
                                   return l.rfind("\\putbox", 0) == 0;
                               }),
                lines.end());
    return lines;
}

TEST(LatexWriter, WorkedExampleBody) {
    Model model(50);
    testing::exampleModel(model);
    ConverterSettings s;
    s.blockmode = BlockMode::NumDen;
    // The order is checked as well as the text: elements first, then wires, then the input and
    // output numbers. The first wire runs from -40 to the block's left edge at -8, hence its
    // length of 32.
    const std::vector<std::string> expected = {
        "\\put(-40, 0){\\diaginput}",
        "\\putbox{-8}{-5}{ 16}{ 10}{\\tiny $\\frac{\\mbox{K}}{\\mbox{s+1}}$}{c}",
        "\\putlab{ 8}{ 8}{\\tiny 1}{c}",
        "\\put( 40, 0){\\diagoutput}",
        "\\putvec{-40}{ 0}{ 1}{ 0}{ 32}",
        "\\putvec{ 8}{ 0}{ 1}{ 0}{ 32}",
        "\\putinno{-40}{ 0}{ 1}",
        "\\putoutno{ 40}{ 0}{ 1}",
    };
    EXPECT_EQ(body(write(model, s)), expected);
}

TEST(LatexWriter, StraightWires) {
    struct Case {
        int ax, ay, bx, by;
        std::vector<std::string> lines;
    };
    // A straight wire is written as start, unit direction and length. From x = 10 to x = -6 that
    // is start 10, direction -1 and length 16: the sign sits in the direction and the length stays
    // positive.
    const Case cases[] = {
        {10, 0, -6, 0, {"\\putline{ 10}{ 0}{-1}{ 0}{ 16}"}},
        {0, 0, 0, 24, {"\\putline{ 0}{ 0}{ 0}{ 1}{ 24}"}},
        {0, 0, 0, -24, {"\\putline{ 0}{ 0}{ 0}{-1}{ 24}"}},
        {0, 0, 5, 0, {"\\putline{ 0}{ 0}{ 1}{ 0}{ 5}"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wireLines(c.ax, c.ay, c.bx, c.by), c.lines) << c.ax << "," << c.ay;
    }
}

TEST(LatexWriter, SlantedWireIsARowOfDotsAndAnArrowheadAtItsEnd) {
    // The dots include both ends, so 24 dots make 23 steps and each step is 8 / 23 = .3478 along x
    // and y. The last two arguments are the wire's end, and the vector of length 0 there adds just
    // the arrowhead.
    EXPECT_EQ(wireLines(0, 0, 8, 8, KindBlock),
              (std::vector<std::string>{"\\slantline{ 0}{ 0}{ .3478}{ .3478}{ 24}{ 8}{ 8}",
                                        "\\putvec{ 8}{ 8}{ 1}{ 1}{ 0}"}));
    // One unit each way is slanted too, with slope (1, 1) rather than (2, 2).
    EXPECT_EQ(wireLines(0, 0, 1, -1)[1], "\\putline{ 1}{-1}{ 1}{-1}{ 0}");
    // A nearly vertical wire: steps below 0.1 are cut from fixed notation.
    const std::string steep = wireLines(0, 0, 1, 100)[0];
    // 201 dots make 200 steps: 100 / 200 = .5 up and 1 / 200 = .005 across. The latter appears as
    // .0049 because a value a shade below .005 is cut, not rounded.
    EXPECT_EQ(steep, "\\slantline{ 0}{ 0}{ .0049}{ .5}{ 201}{ 1}{ 100}");
    // A count of six digits is written whole: cut to six characters it would
    // be 16970 dots, a tenth of the wire.
    EXPECT_EQ(wireLines(-30000, -30000, 30000, 30000)[0],
              "\\slantline{-30000}{-30000}{ .3535}{ .3535}{ 169707}{ 30000}{ 30000}");
}

TEST(LatexWriter, MinusSignOnlyWhereTheWireHasAnArrowhead) {
    // Into a block: arrowhead and minus sign 2 units before and 2.67 below the end.
    const auto toBlock = wireLines(-20, 0, 0, 0, KindBlock, true);
    // Stops the test here on a wrong count, since the next lines index both entries.
    ASSERT_EQ(toBlock.size(), 2u);
    EXPECT_EQ(toBlock[0], "\\putvec{-20}{ 0}{ 1}{ 0}{ 20}");
    // Two thirds are cut after six characters, sign included, so the text ends in 666 and not 667.
    EXPECT_EQ(toBlock[1], "\\putlab{-2}{-2.666}{\\tiny $-$}{c}");
    // Into a corner or a junction: neither.
    EXPECT_EQ(wireLines(-20, 0, 0, 0, KindCorner, true),
              (std::vector<std::string>{"\\putline{-20}{ 0}{ 1}{ 0}{ 20}"}));
    EXPECT_EQ(wireLines(-20, 0, 0, 0, KindJunction, true).size(), 2u);  // the dot and the line
}

TEST(LatexWriter, LabelCodes) {
    struct Case {
        const char* set;
        std::vector<std::string> lines;
    };
    // A size code opens a group on a line of its own, and the extra brace at the end of the next
    // line closes it. A justification code works only ahead of the size code; after it, "\<" is
    // printed as text. With "!" just one further character is kept, so "!Q extra" gives "!Q".
    const Case cases[] = {
        {"\\<\\tInput", {"{\\tiny ", "\\putlab{ 3}{ 4}{Input}{l}}"}},
        {"\\t\\<Input", {"{\\tiny ", "\\putlab{ 3}{ 4}{\\<Input}{c}}"}},
        {"\\>\\Hbig", {"{\\HUGE ", "\\putlab{ 3}{ 4}{big}{r}}"}},
        {"plain", {"\\putlab{ 3}{ 4}{plain}{c}"}},
        {"!Q extra", {"\\put( 3, 4){\\makebox(0,0){!Q}}"}},
        // A brace or "%" after the "!" must not unbalance the picture.
        {"!{", {"\\put( 3, 4){\\makebox(0,0){!\\{}}"}},
        {"!%", {"\\put( 3, 4){\\makebox(0,0){!\\%}}"}},
        {"!\\", {"\\put( 3, 4){\\makebox(0,0){!\\textbackslash{}}}"}},
        {"!", {"\\put( 3, 4){\\makebox(0,0){!}}"}},
    };
    for (const Case& c : cases) {
        Model model(50);
        addElement(model, 1, KindLabel, 3, 4, 0, 0);
        model.item(1).itemset = c.set;
        EXPECT_EQ(body(write(model)), c.lines) << c.set;
    }
}

TEST(LatexWriter, BlockModes) {
    auto blockLines = [](BlockMode mode, const char* set, const char* num, const char* den) {
        Model model(50);
        addElement(model, 1, KindBlock, 0, 0, 8, 5);
        model.item(1).itemset = set;
        // Numerator and denominator pass through latexBlockText before they are stored, so the s^2
        // and x_1 cases cover that conversion together with the writer.
        model.item(1).itemnum = latexBlockText(num);
        model.item(1).itemden = latexBlockText(den);
        ConverterSettings s;
        s.blockmode = mode;
        s.supflag = false;
        return body(write(model, s));
    };
    using L = std::vector<std::string>;
    // A justification code after a size code is text.
    EXPECT_EQ(blockLines(BlockMode::Titles, "\\S\\<G", "", ""),
              (L{"{\\small ", "\\putbox{-8}{-5}{ 16}{ 10}{\\<G}{c}}"}));
    EXPECT_EQ(blockLines(BlockMode::Titles, "\\>\\SG", "", ""),
              (L{"{\\small ", "\\putbox{-8}{-5}{ 16}{ 10}{G}{r}}"}));
    // A leading "!" is dropped and the rest goes unchanged into a plain \framebox instead of
    // \putbox.
    EXPECT_EQ(blockLines(BlockMode::Titles, "!\\shortstack{a}", "", ""),
              L{"\\put(-8,-5){\\framebox( 16, 10){\\shortstack{a}}}"});
    EXPECT_EQ(blockLines(BlockMode::NumDen, "", "s^2", "x_1"),
              L{"\\putbox{-8}{-5}{ 16}{ 10}{\\tiny $\\frac{\\mbox{s\\pwr2}}{\\mbox{x\\_1}}$}{c}"});
    // An empty denominator still gives a fraction, while a denominator of "1" in the next case
    // leaves the numerator alone, without math mode.
    EXPECT_EQ(blockLines(BlockMode::NumDen, "", "K", ""),
              L{"\\putbox{-8}{-5}{ 16}{ 10}{\\tiny $\\frac{\\mbox{K}}{\\mbox{}}$}{c}"});
    EXPECT_EQ(blockLines(BlockMode::NumDen, "", "5", "1"),
              L{"\\putbox{-8}{-5}{ 16}{ 10}{\\tiny 5}{c}"});
    EXPECT_EQ(blockLines(BlockMode::ZebNumbers, "", "K", "s"),
              L{"\\putbox{-8}{-5}{ 16}{ 10}{\\tiny \\normalsize  1}{c}"});
}

TEST(LatexWriter, BlocksAreNumberedInElementOrder) {
    Model model(50);
    // The labels count blocks, not elements: 2, 5 and 9 get 1, 2 and 3, and summer 4 between them
    // uses up no number. Element 2 lies at x = 40, so its label is at 40 + 8 = 48.
    for (int e : {2, 5, 9}) addElement(model, e, KindBlock, e * 20, 0, 8, 5);
    addElement(model, 4, KindSummer, 0, 40, 4, 4);
    const auto lines = body(write(model));
    std::vector<std::string> sup;
    // Drops labels holding Sigma, which leaves the block numbers.
    for (const auto& l : lines)
        if (l.rfind("\\putlab", 0) == 0 && l.find("Sigma") == std::string::npos) sup.push_back(l);
    EXPECT_EQ(sup, (std::vector<std::string>{"\\putlab{ 48}{ 8}{\\tiny 1}{c}",
                                             "\\putlab{ 108}{ 8}{\\tiny 2}{c}",
                                             "\\putlab{ 188}{ 8}{\\tiny 3}{c}"}));
}

TEST(LatexWriter, OverriddenPreamble) {
    Model model(50);
    ConverterSettings s;
    s.override = true;
    s.ptoption = "11pt,";
    s.sizeopt = "\\small";
    // The layout's texts go into the output exactly as given, leading blank included, so " 140"
    // and "-60" turn up unchanged in \begin{picture} and again in the frame. The model is empty,
    // so \end{picture} directly follows \inpicture.
    PictureLayout l;
    l.unittext = " 1.07";
    l.wtext = " 140";
    l.htext = " 66";
    l.x0text = "-60";
    l.y0text = "-28";
    l.frameflag = "y";
    l.topfree = 20;
    const auto lines = write(model, s, l);
    const std::vector<std::string> expected = {
        "%",
        "\\documentstyle[11pt,zeblat,zeblocal]{report}",
        "\\typeout{.................... Version 2.0  Zeblat output}",
        "\\begin{document}",
        "\\small",
        "\\setlength{\\unitlength}{ 1.07mm}",
        "\\rule{0mm}{ 20mm} \\\\",
        "\\hspace*{\\fill}",
        "\\beforepicture % For user to customize in ZEBLOCAL.STY",
        "\\begin{picture}( 140, 66)(-60,-28)",
        "\\put(-60,-28){\\framebox( 140, 66){}}",
        "\\picdefaults   % Set defaults defined  in ZEBLOCAL.STY",
        "\\inpicture      % For user to customize in ZEBLOCAL.STY",
        "\\end{picture}",
        "\\afterpicture %  For user",
        "\\hspace*{\\fill}  \\\\",
        "\\end{document}",
    };
    EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace zeb
