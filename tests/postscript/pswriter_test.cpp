/*
 * Builds small in-memory models, runs them through the PostScript writer and compares the emitted
 * text lines with literal expectations. Elements and wires go into a Model, write() turns it into
 * a scene and collects the lines, and body() cuts off prolog and closing line where only the
 * drawing operators matter. The tests that add wires call derive() after the last addWire and
 * before write(). Many expected lines are themselves padded with fillTo14, so those comparisons
 * rest on the padding rule that has its own test.
 */
#include "postscript/pswriter.h"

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
using L = std::vector<std::string>;

// With supflag off a caret passes through as typed, as the (s^2) expected in BlockModes shows.
ConverterSettings noSuperscripts() {
    ConverterSettings s;
    s.supflag = false;
    return s;
}

// The settings come by value because the element count is filled in here from the model, so a
// caller's own lastElementRead is overwritten.
L write(Model& model, ConverterSettings settings = noSuperscripts(), PictureLayout layout = {}) {
    // Must precede buildScene: the scene and the writer both take the number from these settings.
    settings.lastElementRead = model.highestElement();
    StringOutput out;
    writePostScript(buildScene(model, {settings.blockmode, settings.lastElementRead, {}}), settings, layout, out,
                    nullptr);
    return out.lines();
}

// The lines after the prolog and before the closing line.
L body(const L& lines) {
    // Needs a prolog with a defaultoptions line. The overridden prolog has none, so
    // OverriddenProlog compares the whole output instead.
    auto from = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("defaultoptions") == 0;
    });
    // Skips the defaultoptions line itself and drops the last line, afterpicture.
    return {from + 1, lines.end() - 1};
}

TEST(PostScriptWriter, WorkedExample) {
    Model model(50);
    testing::exampleModel(model);
    ConverterSettings s;
    s.blockmode = BlockMode::NumDen;
    s.supflag = true;
    // The vectors end at the block's edges, not its centre: the box runs from x = -8 to 8, so the
    // wire from -40 is 32 long, and the one from 8 to 40 is too.
    const L expected = {
        "(Zebpage output Ver 1.0         =>  ) print",
        "(zebdefns.ps) run           % Execute macro definitions",
        " 10            defpointsize",
        "defaultoptions              % Use defaults in zebdefns.ps",
        "-40  0         putinput",
        "-8 -5  16  10  ( ) (c)       putbox",
        " 0  0 (K) (s+1)              putnumden",
        "tiny",
        " 8  8  ( 1)  (c)             putlab",
        "todefsize",
        " 40  0         putoutput",
        "-40  0  0 32   putvec",
        " 8  0  0 32    putvec",
        "todefsize",
        "-40  0 (1)     putinno",
        " 40  0 (1)     putoutno",
        "afterpicture",
    };
    EXPECT_EQ(write(model, s), expected);
}

TEST(PostScriptWriter, FillReachesTheNextMultipleOf14) {
    // The next multiple is strictly greater: a text of exactly 14 characters grows to 28, so at
    // least one blank separates the operands from the operator.
    EXPECT_EQ(fillTo14("defaultoptions"), "defaultoptions" + std::string(14, ' '));
    EXPECT_EQ(fillTo14("-40  0"), "-40  0        ");
    EXPECT_EQ(fillTo14(""), std::string(14, ' '));
    EXPECT_EQ(fillTo14("1234567890123").size(), 14u);
}

TEST(PostScriptWriter, WireAngles) {
    struct Case {
        int bx, by;
        const char* operands;
    };
    // Operands are start x, start y, angle in degrees and length. Angles count counterclockwise
    // from 0 up to 360, so straight down is 270, not -90. The offset (-8, -8) gives 225 and
    // sqrt(128) = 11.3137, written as 11.31.
    const Case cases[] = {
        {-16, 0, " 0  0  180 16"},  {0, 10, " 0  0  90 10"},    {0, -10, " 0  0  270 10"},
        {-8, -8, " 0  0  225 11.31"}, {8, 8, " 0  0  45 11.31"}, {8, -8, " 0  0  315 11.31"},
    };
    for (const Case& c : cases) {
        Model model(50);
        addElement(model, 1, KindCorner, 0, 0, 0, 0);
        addElement(model, 2, KindCorner, c.bx, c.by, 0, 0);
        addWire(model, 1, 1, 1, 2, 1);
        testing::derive(model);
        EXPECT_EQ(body(write(model)), L{fillTo14(c.operands) + " putline"}) << c.bx << "," << c.by;
    }
}

TEST(PostScriptWriter, NegativeWireGetsAMinusWhereItHasAnArrowhead) {
    Model model(50);
    addElement(model, 1, KindCorner, -20, 0, 0, 0);
    addElement(model, 2, KindOutput, 0, 0, 2, 0);
    // The second number, -1, makes the wire negative; the other tests here pass 1.
    addWire(model, 1, -1, 1, 2, 1);
    testing::derive(model);
    ConverterSettings s;
    s.supflag = false;
    const L lines = body(write(model, s));
    ASSERT_EQ(lines.size(), 3u);
    // The output element's own line comes first, so the vector is at index 1 and its minus sign
    // follows at 2.
    EXPECT_EQ(lines[1], fillTo14("-20  0  0 20") + " putvec");
    EXPECT_EQ(lines[2], fillTo14("-2 -2.666") + " putminus");
}

TEST(PostScriptWriter, LabelsAndTheirCodes) {
    struct Case {
        const char* set;
        L lines;
    };
    // The C++ literals halve the backslashes. The first set reads \>\Lx\\y: \> selects (r) instead
    // of (c), \L puts the size word before the label and todefsize after it, and the double
    // backslash becomes !!. Pairs are taken from the left, so three backslashes give !! and then
    // one escaped backslash. After "!" only one character is kept: "!Q extra" gives !Q.
    const Case cases[] = {
        {"\\>\\Lx\\\\y", {"Large ", fillTo14(" 3  4 (x!!y) (r)") + " putlab", " todefsize"}},
        {"plain", {fillTo14(" 3  4 (plain) (c)") + " putlab"}},
        {"!Q extra", {fillTo14(" 3  4") + "!Q"}},
        // Parentheses and single backslashes are escaped: the string shows them.
        {"a(b", {fillTo14(" 3  4 (a\\(b) (c)") + " putlab"}},
        {"x)y\\z", {fillTo14(" 3  4 (x\\)y\\\\z) (c)") + " putlab"}},
        {"a\\\\\\b", {fillTo14(" 3  4 (a!!\\\\b) (c)") + " putlab"}},
        // A "!" label whose second character cannot be part of a name calls
        // the same procedure through a string.
        {"!(", {fillTo14(" 3  4") + "(!\\() cvn cvx exec"}},
        {"!%x", {fillTo14(" 3  4") + "(!%) cvn cvx exec"}},
        {"!{", {fillTo14(" 3  4") + "(!{) cvn cvx exec"}},
        {"!\x01", {fillTo14(" 3  4") + "(!\\001) cvn cvx exec"}},
        {"!\xe9", {fillTo14(" 3  4") + "(!\\351) cvn cvx exec"}},
        {"!\\", {fillTo14(" 3  4") + "!\\"}},
        {"!", {fillTo14(" 3  4") + "!"}},
        // Texts go out in ISO Latin-1, from UTF-8 or as single bytes.
        {"caf\xc3\xa9", {fillTo14(" 3  4 (caf\xe9) (c)") + " putlab"}},
        {"caf\xe9", {fillTo14(" 3  4 (caf\xe9) (c)") + " putlab"}},
        {"gr\x81n", {fillTo14(" 3  4 (gr\xfcn) (c)") + " putlab"}},  // the editor's PC "ü"
        {"5 \xe2\x82\xac", {fillTo14(" 3  4 (5 ?) (c)") + " putlab"}},  // no euro in Latin-1
    };
    for (const Case& c : cases) {
        Model model(50);
        addElement(model, 1, KindLabel, 3, 4, 0, 0);
        model.item(1).itemset = c.set;
        EXPECT_EQ(body(write(model)), c.lines) << c.set;
    }
}

TEST(PostScriptWriter, BlockModes) {
    // Writes three blocks and returns the lines of the third. Its centre (80, 0) and half sizes 8
    // and 5 give the corner 72 -5 and the size 16 by 10 that the search looks for.
    auto blockLines = [](BlockMode mode, const char* set, const char* num, const char* den) {
        Model model(50);
        addElement(model, 1, KindBlock, 0, 0, 8, 5);
        addElement(model, 2, KindBlock, 40, 0, 8, 5);
        addElement(model, 3, KindBlock, 80, 0, 8, 5);
        model.item(3).itemset = set;
        model.item(3).itemnum = num;
        model.item(3).itemden = den;
        ConverterSettings s;
        s.blockmode = mode;
        s.supflag = false;
        L lines = body(write(model, s));
        // Only block 3's lines.
        auto at = std::find_if(lines.begin(), lines.end(),
                               [](const std::string& l) { return l.rfind(" 72 -5", 0) == 0; });
        // Gives an empty list when block 3 has no box line, so the comparison fails with a
        // readable difference.
        if (mode != BlockMode::Titles && at == lines.end()) return L{};
        // A title's size word precedes its box line, so the search must also stop at "large ".
        // Blocks 1 and 2 have no title and cannot match it.
        if (mode == BlockMode::Titles) {
            at = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
                return l.find(" 72 -5") != std::string::npos || l == "large ";
            });
        }
        // Block 3 is the last element and there are no wires, so everything up to the end belongs
        // to it.
        return L(at, lines.end());
    };
    EXPECT_EQ(blockLines(BlockMode::Titles, "\\lG(s)", "", ""),
              (L{"large ", fillTo14(" 72 -5  16  10 (G\\(s\\))  (c)") + " putbox", "todefsize"}));
    // A title starting with "!" replaces the string and putbox: its text follows the four box
    // numbers without escaping or padding.
    EXPECT_EQ(blockLines(BlockMode::Titles, "!(x) mybox", "", ""), L{" 72 -5  16  10 (x) mybox"});
    // A denominator of 1 is left out, and the numerator alone is put at the block's centre as a
    // label.
    EXPECT_EQ(blockLines(BlockMode::NumDen, "", "5", "1"),
              (L{fillTo14(" 72 -5  16  10  ( ) (c)") + " putbox", "tiny",
                 fillTo14(" 80  0 (5)  (c) ") + " putlab", "todefsize"}));
    EXPECT_EQ(blockLines(BlockMode::NumDen, "", "s^2", "s(s+1)"),
              (L{fillTo14(" 72 -5  16  10  ( ) (c)") + " putbox",
                 fillTo14(" 80  0 (s^2) (s\\(s+1\\)) ") + " putnumden"}));
    // The block's number, 3, is shown in place of K and s.
    EXPECT_EQ(blockLines(BlockMode::ZebNumbers, "", "K", "s"),
              (L{fillTo14(" 72 -5  16  10  ( ) (c)") + " putbox", "normalsize ",
                 fillTo14(" 80  0 (3)  (c) ") + " putlab", "todefsize",
                 "todefsize"}));  // the second one before the (absent) connector numbers
}

TEST(PostScriptWriter, OverriddenProlog) {
    Model model(50);
    ConverterSettings s;
    s.override = true;
    s.pointsize = 12;
    s.sizeopt = "small";
    PictureLayout l;
    // The layout's texts go out as given, so the leading blank belongs to the value, whereas the
    // numbers such as leftfree get theirs from the writer.
    l.unittext = " 1.07";
    l.wtext = " 140";
    l.htext = " 66";
    l.x0text = "-60";
    l.y0text = "-28";
    l.frameflag = "y";
    l.leftfree = 30;
    l.clipflag = true;
    l.clipleft = -50;
    l.clipright = 60;
    l.clipbot = -10;
    l.cliptop = 20;
    const L lines = write(model, s, l);
    // The single defaultoptions line gives way to separate settings. The clip operands run left,
    // right, bottom, top, and with an empty model nothing stands between todefsize and
    // afterpicture.
    const L expected = {
        "(Zebpage output Ver 1.0         =>  ) print",
        "(zebdefns.ps) run           % Execute macro definitions",
        " 12            defpointsize",
        fillTo14(" 1.07") + " defunitlength",
        "/todefsize{ small } def",
        fillTo14(" 30") + " leftmm",
        "beforescaling % For user to customize in zebdefns.ps",
        fillTo14(" 140  66 -60 -28 ") + " beginpicture",
        "frame",
        "afterscaling   % For user to customize in zebdefns.ps",
        fillTo14("-50  60 -10  20 ") + " clipsize",
        "todefsize",
        "afterpicture",
    };
    EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace zeb
