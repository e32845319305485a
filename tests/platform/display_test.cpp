// Pixel-level checks of the display: modes, window mapping, line styles,
// circles, flood fill, exclusive-or images, text cells, zones and scrolling.
#include <gtest/gtest.h>

#include "tests/common/files.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>

#include "base/error.h"
#include "platform/display.h"
#include "platform/psf.h"

namespace zeb {
namespace {

// Pixels of row y from x0 to x1 as a string of palette digits.
std::string rowPixels(const Display& d, int y, int x0, int x1) {
    // Attributes above 9 run past the digits, 15 for instance giving '?'. The tests that use this
    // draw in mode 2, where a pixel is 0 or 1.
    std::string s;
    for (int x = x0; x <= x1; ++x) s += static_cast<char>('0' + d.pixel(x, y));
    return s;
}

// Counts palette attributes, not visible colours: two attributes set to the same RGB value are
// still counted apart.
int countColour(const Display& d, int colour) {
    int n = 0;
    for (uint8_t p : d.pixels()) n += p == colour;
    return n;
}

TEST(DisplayModes, SizesCellsAndColoursPerMode) {
    struct Case { int mode, width, height, rows, cols, cellW, cellH, colours; };
    // Rows and cell height are listed separately because one does not always follow from the
    // other: in mode 3, 25 rows of 14 lines need 350 lines, two more than the screen's 348.
    const Case cases[] = {
        {0, 640, 400, 25, 80, 8, 16, 16}, {2, 640, 200, 25, 80, 8, 8, 2},
        {3, 720, 348, 25, 80, 9, 14, 16}, {9, 640, 350, 25, 80, 8, 14, 16},
        {10, 640, 350, 25, 80, 8, 14, 4},
    };
    // One display goes through the modes in turn, so a size left over from the previous mode would
    // show up here.
    Display d;
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        d.setMode(c.mode);
        EXPECT_EQ(d.width(), c.width);
        EXPECT_EQ(d.height(), c.height);
        EXPECT_EQ(d.rows(), c.rows);
        EXPECT_EQ(d.columns(), c.cols);
        EXPECT_EQ(d.cellWidth(), c.cellW);
        EXPECT_EQ(d.cellHeight(), c.cellH);
        EXPECT_EQ(d.colourCount(), c.colours);
        // The cast comes first so that the product is computed as size_t, the type it is compared
        // with.
        EXPECT_EQ(d.pixels().size(), static_cast<size_t>(c.width) * c.height);
        EXPECT_EQ(d.isTextMode(), c.mode == 0);
    }
}

TEST(DisplayModes, UnknownModeIsAnIllegalFunctionCallAndKeepsTheScreen) {
    Display d;
    d.setMode(9);
    d.setPixel(3, 3, 15);
    for (int bad : {1, 4, 7, 11, 12, 13, -1, 99}) {
        // Written out instead of using EXPECT_THROW because the error's number is checked too.
        // ADD_FAILURE records the accepted mode and lets the loop go on.
        try {
            d.setMode(bad);
            ADD_FAILURE() << "mode " << bad << " accepted";
        } catch (const ZebError& e) {
            EXPECT_EQ(e.number(), err::IllegalFunctionCall);
        }
    }
    // The refused calls must leave both the mode and the pixel drawn earlier as they were.
    EXPECT_EQ(d.mode(), 9);
    EXPECT_EQ(d.pixel(3, 3), 15);
}

TEST(DisplayColours, EgaColourValues) {
    struct Case { int value; uint32_t rgb; };
    // An EGA value has six bits: the low three add AA to red, green and blue, the high three add
    // 55. So 20, binary 010100, is red AA plus green 55, which gives AA5500.
    for (Case c : {Case{0, 0x000000}, {1, 0x0000AA}, {2, 0x00AA00}, {4, 0xAA0000}, {7, 0xAAAAAA},
                   {20, 0xAA5500}, {56, 0x555555}, {57, 0x5555FF}, {63, 0xFFFFFF}}) {
        EXPECT_EQ(egaColour(c.value), c.rgb) << "EGA value " << c.value;
    }
}

TEST(DisplayColours, PaletteRedefinesAnAttributeAndRejectsNonEgaValues) {
    Display d;
    d.setMode(9);
    EXPECT_EQ(d.rgb(1), 0x0000AAu);
    // The palette calls change no pixel, yet the picture looks different afterwards, so the
    // generation must rise for them too.
    const uint64_t before = d.generation();
    d.palette(0, 1);
    d.palette(15, 63);
    EXPECT_GT(d.generation(), before);
    EXPECT_EQ(d.rgb(0), 0x0000AAu);
    EXPECT_EQ(d.rgb(15), 0xFFFFFFu);
    // 63 is the highest six-bit value, so 64 is refused; the next line refuses an attribute below
    // zero.
    EXPECT_THROW(d.palette(1, 64), ZebError);
    EXPECT_THROW(d.palette(-1, 3), ZebError);
    d.setMode(9);
    EXPECT_EQ(d.rgb(0), 0u) << "a mode switch restores the palette";
}

TEST(DisplayColours, ColoursBeyondTheModeWrapLikeBitPlanes) {
    Display d;
    d.setMode(2);
    // Only the bits the mode has are kept. With two colours that is the lowest bit: 7 becomes 1
    // and 6 becomes 0. In mode 9 four bits remain, so 63 becomes 15.
    d.setPixel(0, 0, 7);   // the CGA foreground on a two-colour screen
    d.setPixel(1, 0, 6);
    EXPECT_EQ(d.pixel(0, 0), 1);
    EXPECT_EQ(d.pixel(1, 0), 0);
    d.setMode(9);
    d.color(63, 1);        // foreground 63 of the EGA colour row
    d.pset(5, 5, -1);      // -1: the current foreground
    EXPECT_EQ(d.pixel(5, 5), 15);
    EXPECT_EQ(d.rgb(0), 0x0000AAu) << "the background colour becomes attribute 0";
}

TEST(DisplayWindow, LogicalWindowHasYUpAndCoversTheScreen) {
    Display d;
    d.setMode(9);
    // The window's edges fall on the outermost pixels, so 200 units span 639 steps across and 100
    // units span 349 steps down. The centre is then at 319.5 and 174.5, rounded up to 320 and 175.
    d.window(-100, -50, 100, 50);
    int px, py;
    d.toDevice(-100, 50, px, py);
    EXPECT_EQ(px, 0);
    EXPECT_EQ(py, 0);
    d.toDevice(100, -50, px, py);
    EXPECT_EQ(px, 639);
    EXPECT_EQ(py, 349);
    d.toDevice(0, 0, px, py);
    EXPECT_EQ(px, 320);   // 319.5 rounds up
    EXPECT_EQ(py, 175);
    double x, y;
    // The way back must give the corner exactly; device y = 0 is the window's top, 50.
    d.toLogical(639, 0, x, y);
    EXPECT_DOUBLE_EQ(x, 100);
    EXPECT_DOUBLE_EQ(y, 50);
    d.pset(0, 40, 15);
    d.pset(0, -40, 15);
    int upper = -1, lower = -1;
    for (int row = 0; row < 350; ++row) {
        // The conditional picks the variable to assign: the first row hit goes to upper, later
        // ones to lower. If just one point was drawn, lower stays -1 and the check below fails.
        if (d.pixel(320, row) == 15) (upper < 0 ? upper : lower) = row;
    }
    EXPECT_LT(upper, 175) << "positive y is drawn above the centre";
    EXPECT_GT(lower, 175);
    // Both x values are 1, and a window without width cannot be mapped.
    EXPECT_THROW(d.window(1, 1, 1, 5), ZebError);
    // Corners whose sum cancels out still have to be finite, and so does the
    // window's width.
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_THROW(d.window(-inf, -1, inf, 1), ZebError);
    // Both corners are finite, but their distance of 3e308 is beyond the largest double, about
    // 1.8e308, and becomes infinite.
    EXPECT_THROW(d.window(-1.5e308, -1, 1.5e308, 1), ZebError);
    EXPECT_TRUE(d.windowSet()) << "the window before the refusals stays";
}

TEST(DisplayLines, StyleWordPatternsFromTheHighBit) {
    struct Case { uint16_t style; const char* pixels; };
    // Pixel n takes bit 15 - n % 16 of the style word. 0x8000 has just the top bit set, so pixels
    // 0 and 16 are drawn. Twenty pixels are enough to show the pattern starting again.
    const Case cases[] = {
        {0xFFFF, "11111111111111111111"},
        {0xCCCC, "11001100110011001100"},
        {0x8000, "10000000000000001000"},
        {0xF0F0, "11110000111100001111"},
        {0x0000, "00000000000000000000"},
    };
    for (const Case& c : cases) {
        Display d;
        d.setMode(2);
        d.lineDevice(0, 10, 19, 10, 1, c.style);
        EXPECT_EQ(rowPixels(d, 10, 0, 19), c.pixels) << std::hex << c.style;
    }
}

TEST(DisplayLines, DashedLineDrawnTwiceInColourZeroErasesItself) {
    Display d;
    d.setMode(9);
    d.window(-10, -10, 10, 10);
    d.line(-8, -3, 7, 6, 15, 0xCCCC);
    const int drawn = countColour(d, 15);
    EXPECT_GT(drawn, 100);
    // Erasing works only if the second line takes the same steps and starts its dashes at the same
    // bit. One pixel off in either would leave colour 15 behind.
    d.line(-8, -3, 7, 6, 0, 0xCCCC);
    EXPECT_EQ(countColour(d, 15), 0);
}

TEST(DisplayLines, DiagonalAndSteepLinesAreConnectedAndHitBothEnds) {
    Display d;
    d.setMode(9);
    d.lineDevice(10, 10, 13, 300, 15);
    d.lineDevice(100, 20, 400, 25, 15);
    EXPECT_EQ(d.pixel(10, 10), 15);
    EXPECT_EQ(d.pixel(13, 300), 15);
    EXPECT_EQ(d.pixel(400, 25), 15);
    int rowsHit = 0;
    for (int y = 10; y <= 300; ++y) {
        bool any = false;
        // The columns 9 to 14 reach one pixel beyond the line on both sides. The flag makes a row
        // count once however many pixels are set in it, and rows 10 to 300 are 291 rows.
        for (int x = 9; x <= 14; ++x) any |= d.pixel(x, y) == 15;
        rowsHit += any;
    }
    EXPECT_EQ(rowsHit, 291) << "one pixel on every row of a steep line";
}

TEST(DisplayLines, LinesFarOutsideAreClippedToTheVisiblePart) {
    Display d;
    d.setMode(2);
    // The ends are 4,000,000,000 apart, more than a 32-bit int holds, and walking that far step by
    // step would take very long.
    d.lineDevice(-2000000000, 100, 2000000000, 100, 1);
    EXPECT_EQ(rowPixels(d, 100, 0, 639), std::string(640, '1'));
    EXPECT_EQ(countColour(d, 1), 640);
    d.window(-1, -1, 1, 1);
    // Colour 0 makes a wrongly placed line visible in the count: drawn over row 100, it would
    // bring the 640 down.
    d.line(-1e30, 1e30, 1e30, 1e30, 0);   // nowhere near: nothing, and no hang
    EXPECT_EQ(countColour(d, 1), 640);
}

TEST(DisplayBox, OutlineOnlyWithTheCornersSet) {
    Display d;
    d.setMode(9);
    d.box(10, 20, 30, 40, 14);   // device coordinates: no window set
    EXPECT_EQ(d.pixel(10, 20), 14);
    EXPECT_EQ(d.pixel(30, 40), 14);
    EXPECT_EQ(d.pixel(10, 40), 14);
    EXPECT_EQ(d.pixel(30, 20), 14);
    EXPECT_EQ(d.pixel(20, 20), 14);
    EXPECT_EQ(d.pixel(20, 30), 0) << "not filled";
    // The two horizontal sides have 21 pixels each, corners included, which leaves 19 for each
    // vertical side: 80 in all.
    EXPECT_EQ(countColour(d, 14), 2 * 21 + 2 * 19);
}

// Extent of a colour on the screen as a physical size on a 4:3 monitor.
void physicalExtent(const Display& d, int colour, double& width, double& height) {
    // The limits start out reversed so that the first hit sets all four. If the colour is absent
    // they stay reversed and give a width of -4 and a height of -3, which the callers' checks
    // reject.
    int minX = d.width(), maxX = -1, minY = d.height(), maxY = -1;
    for (int y = 0; y < d.height(); ++y) {
        for (int x = 0; x < d.width(); ++x) {
            if (d.pixel(x, y) != colour) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    // The screen counts as 4 units wide and 3 high in every mode, so pixels that are not square,
    // as in the 640 by 200 mode, are allowed for.
    width = (maxX - minX + 1) * 4.0 / d.width();
    height = (maxY - minY + 1) * 3.0 / d.height();
}

TEST(DisplayCircle, RoundOnAFourByThreeScreenInEveryMode) {
    for (int mode : {0, 2, 3, 9, 10}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        Display d;
        d.setMode(mode);
        // A window that is not 4:3 on purpose: roundness must not depend on it.
        d.window(-160, -100, 160, 100);
        d.circle(0, 0, 60, 1);
        double w, h;
        physicalExtent(d, 1, w, h);
        EXPECT_NEAR(w / h, 1.0, 0.04);
        // A radius of 60 is a diameter of 120 in a window 320 wide, so 0.375 of the screen's 4
        // units, or 1.5.
        EXPECT_NEAR(w, 4.0 * (120.0 / 320.0), 0.05) << "the radius is measured in x units";
        // Closed: a fill from the centre stays inside.
        d.paint(0, 0, 1, 1);
        // paint() takes window coordinates, where (0, 0) is the centre, while pixel() takes device
        // coordinates, where it is the top left corner. The corners must stay blank and the middle
        // must be filled.
        EXPECT_EQ(d.pixel(0, 0), 0);
        EXPECT_EQ(d.pixel(d.width() - 1, d.height() - 1), 0);
        EXPECT_EQ(d.pixel(d.width() / 2, d.height() / 2), 1);
    }
}

TEST(DisplayCircle, SmallAndZeroRadius) {
    Display d;
    d.setMode(2);
    // A circle without radius is a single dot, not nothing. No window is set, so the centre is
    // given in pixels.
    d.circle(100, 100, 0, 1);
    EXPECT_EQ(d.pixel(100, 100), 1);
    EXPECT_EQ(countColour(d, 1), 1);
    // The count stays at the one pixel of the dot above.
    d.circle(300, 100, 1e300, 1);   // absurd radius: no hang, nothing to see
    EXPECT_EQ(countColour(d, 1), 1);
}

TEST(DisplayPaint, FillsTheEnclosedAreaUpToTheBorderOnly) {
    Display d;
    d.setMode(9);
    d.box(10, 10, 50, 40, 15);
    d.setPixel(30, 25, 4);         // another colour inside is painted over
    d.box(100, 10, 140, 40, 15);
    d.setPixel(100, 25, 0);        // a gap in the second box lets the fill out
    // The arguments are the starting point, the fill colour and the colour that stops the fill.
    d.paint(20, 20, 2, 15);
    EXPECT_EQ(d.pixel(11, 11), 2);
    EXPECT_EQ(d.pixel(49, 39), 2);
    EXPECT_EQ(d.pixel(30, 25), 2);
    EXPECT_EQ(d.pixel(10, 10), 15) << "border kept";
    EXPECT_EQ(d.pixel(9, 9), 0) << "outside kept";
    // The interior runs from 11 to 49 and from 11 to 39, so 39 by 29 pixels; the odd pixel of
    // colour 4 is among them.
    EXPECT_EQ(countColour(d, 2), 39 * 29);

    d.paint(10, 10, 3, 15);        // starting on the border does nothing
    EXPECT_EQ(countColour(d, 3), 0);

    d.paint(120, 20, 5, 15);       // leaks through the gap to the whole screen
    // Both far corners are reached through the single pixel opened at (100, 25), so the fill must
    // also work its way round the boxes.
    EXPECT_EQ(d.pixel(0, 0), 5);
    EXPECT_EQ(d.pixel(639, 349), 5);
    EXPECT_EQ(d.pixel(20, 20), 2) << "the closed box stays as it was";

    d.paint(20, 20, 6, 15);        // the same area again: nothing of the last fills is left in the way
    EXPECT_EQ(countColour(d, 6), 39 * 29);
}

TEST(DisplayPaint, FillWithTheBorderColourItselfTerminates) {
    Display d;
    d.setMode(2);
    d.box(5, 5, 20, 20, 1);
    // Filled pixels look like the border here, so the fill must not mistake its own work for the
    // box's edge and stop early, or leave the box.
    d.paint(10, 10, 1, 1);
    EXPECT_EQ(d.pixel(10, 10), 1);
    EXPECT_EQ(d.pixel(30, 30), 0);
    Display e;
    e.setMode(2);
    e.paint(10, 10, 0, 1);   // fill colour equals the area's colour: must end
    EXPECT_EQ(countColour(e, 0), 640 * 200);
}

TEST(DisplayImage, XorPutTwiceRestoresThePicture) {
    Display d;
    d.setMode(9);
    d.lineDevice(0, 0, 2, 2, 15);
    d.lineDevice(2, 0, 0, 2, 15);
    // The two diagonals form an X of 3 by 3 pixels, stored row by row. The arguments are the
    // corner and then the size, not a second corner.
    const Image cursor = d.getImage(0, 0, 3, 3);
    EXPECT_EQ(cursor.pixels, (std::vector<uint8_t>{15, 0, 15, 0, 15, 0, 15, 0, 15}));
    d.clear();
    d.box(100, 100, 110, 110, 9);
    const std::vector<uint8_t> before = d.pixels();
    d.putXor(99, 99, cursor);
    EXPECT_NE(d.pixels(), before);
    EXPECT_EQ(d.pixel(99, 99), 15);
    // The attributes are combined bit by bit, 9 ^ 15 = 6, and putting the image again gives 6 ^ 15
    // = 9. That is how the second put removes the cursor without a saved background.
    EXPECT_EQ(d.pixel(100, 100), 9 ^ 15);
    d.putXor(99, 99, cursor);
    EXPECT_EQ(d.pixels(), before);
    // Partly off the screen: clipped, and still undone by a second put.
    const std::vector<uint8_t> again = d.pixels();
    // Only columns 0 and 1 and rows 348 and 349 are on the screen. A put that wrapped to the next
    // row instead of clipping could also undo itself, but this test looks only at the undoing.
    d.putXor(-1, 348, cursor);
    d.putXor(-1, 348, cursor);
    EXPECT_EQ(d.pixels(), again);
    // Pixels off the screen read as 0, and the image keeps its full nine entries.
    const Image outside = d.getImage(-5, -5, 3, 3);
    EXPECT_EQ(outside.pixels, std::vector<uint8_t>(9, 0));
}

TEST(DisplayText, PrintedCellsAreOpaqueAndRecordedInTheGrid) {
    Display d;
    d.setMode(9);
    // Paint the area of row 3, columns 5..6 first: printing must cover it.
    for (int y = 28; y < 42; ++y)
        for (int x = 32; x < 48; ++x) d.setPixel(x, y, 4);
    // Rows and columns count from 1: row 3 begins at y = 2 * 14 = 28 and column 5 at x = 4 * 8 =
    // 32, the corner of the area painted above.
    d.locate(3, 5);
    d.print("H ");
    EXPECT_EQ(d.column(), 7);
    EXPECT_EQ(d.textRow(3).substr(0, 8), "    H   ");
    EXPECT_EQ(d.textRow(3).size(), 80u);
    int fg = 0, red = 0;
    for (int y = 28; y < 42; ++y) {
        for (int x = 32; x < 48; ++x) {
            fg += d.pixel(x, y) == 15;
            red += d.pixel(x, y) == 4;
        }
    }
    EXPECT_GT(fg, 10) << "the H is drawn in the foreground";
    EXPECT_EQ(red, 0) << "cells are opaque";
    for (int y = 28; y < 42; ++y)
        for (int x = 40; x < 48; ++x) EXPECT_EQ(d.pixel(x, y), 0) << "a blank cell is background";
}

TEST(DisplayText, FontGlyphsComeThroughTheUnicodeTable) {
    const PsfFont& font = screenFont(14);
    ASSERT_EQ(font.height(), 14);
    // Copies one byte per glyph row, enough for the eight-pixel-wide glyphs of this font, so that
    // glyphs are compared by shape and not by address.
    auto bitsOf = [&](unsigned char c) {
        return std::vector<uint8_t>(font.glyph(c), font.glyph(c) + font.height());
    };
    EXPECT_EQ(bitsOf(' '), std::vector<uint8_t>(14, 0));
    EXPECT_NE(bitsOf('A'), std::vector<uint8_t>(14, 0));
    // PC character 0x82 is e-acute: its glyph is found by code point, and it
    // differs from a plain e.
    const int eAcute = font.glyphIndex(0x00E9);
    ASSERT_GE(eAcute, 0);
    // Compares addresses, not shapes. Glyphs lie one after another at 14 bytes each, so the
    // distance from 'A' in glyph numbers, times 14, must lead to the same glyph.
    EXPECT_EQ(font.glyph(0x82), font.glyph('A') + (eAcute - font.glyphIndex('A')) * 14);
    EXPECT_NE(bitsOf(0x82), bitsOf('e'));
    EXPECT_EQ(pcCharToUnicode(0xC4), 0x2500u);
    EXPECT_EQ(unicodeToPcChar(0x00E9), 0x82);
    // 0 is the answer for a code point that has no PC character.
    EXPECT_EQ(unicodeToPcChar(0x4E00), 0);
}

// ZEB_FONT_DIR pointed at an empty folder of its own for one test.
class FontFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("ZEB_FONT_DIR");
        hadOld_ = old != nullptr;
        // The text is copied before setenv runs, since changing the variable may invalidate what
        // getenv returned.
        if (old) old_ = old;
        // The folder carries the test's name, so tests of this fixture that run at the same time
        // do not share one.
        dir_ = testkit::freshFolder(std::string("zeb-fonts-") +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        ::setenv("ZEB_FONT_DIR", dir_.c_str(), 1);
    }
    void TearDown() override {
        // The variable is restored before the folder goes, so it does not name a deleted folder.
        // TearDown also runs after a failed assertion.
        useTheUsualFolder();
        std::filesystem::remove_all(dir_);
    }
    void useTheUsualFolder() const {
        // A variable that was unset is removed again and not set to an empty text, which would be
        // a different state; hadOld_ tells the two apart.
        if (hadOld_) ::setenv("ZEB_FONT_DIR", old_.c_str(), 1);
        else ::unsetenv("ZEB_FONT_DIR");
    }
    std::string path(const std::string& file) const { return (dir_ / file).string(); }
    void write(const std::string& file, const std::string& bytes) const {
        // The stream is a temporary that closes at the end of the statement, so the bytes are in
        // the file when the test loads it.
        std::ofstream(path(file), std::ios::binary) << bytes;
    }
    // The message of the FontError `f` throws ("" when it throws none).
    template <class F>
    static std::string fontError(F f) {
        // Only FontError is turned into text. An exception of another type passes through and
        // fails the test.
        try {
            f();
        } catch (const FontError& e) {
            return e.what();
        }
        return {};
    }

    std::filesystem::path dir_;
    std::string old_;
    bool hadOld_ = false;
};

TEST_F(FontFolder, BadFontFilesNameTheFileTheFaultAndTheRemedy) {
    // Built from a list of characters because the zero byte would end a string literal. The last
    // byte, 0x0e, is the glyph height 14; the 100 bytes added below make little more than seven
    // such glyphs.
    const std::string psfHeader14{'\x36', '\x04', '\x00', '\x0e'};
    struct Case {
        const char* name;
        std::string bytes;        // written to the file unless `directory`
        bool directory;
        const char* fault;
    };
    const Case cases[] = {
        {"missing", {}, false, "no such file"},
        {"folder", {}, true, "not a file"},
        {"other format", "%!PS-AdobeFont-1.0 not a console font", false, "not a PSF1 font"},
        {"empty", "", false, "not a PSF1 font"},
        {"truncated", psfHeader14 + std::string(100, '\x7e'), false, "truncated"},
        {"bad compression", std::string("\x1f\x8b\x08\x00", 4) + std::string(40, '\xa5'), false,
         "damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = std::string("f-") + c.name + ".psf.gz";
        // The "missing" case falls through both branches, so its file is not created.
        if (c.directory) std::filesystem::create_directory(path(file));
        else if (std::string(c.name) != "missing") write(file, c.bytes);
        const std::string what = fontError([&] { PsfFont::load(path(file)); });
        // Every message must carry the path, the fault, the package to install and the variable to
        // set, so that it can be acted on without the manual.
        EXPECT_NE(what.find(path(file)), std::string::npos) << what;
        EXPECT_NE(what.find(c.fault), std::string::npos) << what;
        EXPECT_NE(what.find("console-setup-linux"), std::string::npos) << what;
        EXPECT_NE(what.find("ZEB_FONT_DIR"), std::string::npos) << what;
    }
}

TEST_F(FontFolder, MissingStandardFontStopsStartUpAndTextWithAPlainMessage) {
    const std::string atStart = fontError([] { requireScreenFonts(); });
    EXPECT_NE(atStart.find(path("Lat15-VGA8.psf.gz")), std::string::npos) << atStart;
    EXPECT_NE(atStart.find("console-setup-linux"), std::string::npos) << atStart;

    Display d;
    d.setMode(9);   // 8x14 cells
    // setMode stands outside the check on purpose: changing the mode must work without a font, and
    // the error comes with the first text.
    const std::string atPrint = fontError([&] { d.print("Name"); });
    EXPECT_NE(atPrint.find(path("Lat15-VGA14.psf.gz")), std::string::npos) << atPrint;
}

TEST_F(FontFolder, FontsAreReadFromTheFolderNamedNow) {
    // A font once loaded from the standard folder does not hide a folder
    // named later that lacks it.
    useTheUsualFolder();
    // This must succeed first: the second call proves something only once a 16-line font has been
    // loaded from the usual folder.
    ASSERT_EQ(fontError([] { screenFont(16); }), "");
    ::setenv("ZEB_FONT_DIR", dir_.c_str(), 1);
    EXPECT_NE(fontError([] { screenFont(16); }), "");
}

TEST(DisplayText, WrapsAtTheRightEdgeOnlyWhenMoreFollows) {
    Display d;
    d.setMode(2);
    // The 80th character fills the row but leaves the cursor on it; the wrap waits for one more
    // character. Otherwise the line end that follows would leave an empty row.
    d.print(std::string(80, 'x'));
    EXPECT_EQ(d.row(), 1);
    d.newline();
    EXPECT_EQ(d.row(), 2) << "a full row and a line end make one new line";
    // 80 characters fill row 2 and the 81st opens row 3, which leaves the cursor at column 2.
    d.print(std::string(81, 'y'));
    EXPECT_EQ(d.row(), 3);
    EXPECT_EQ(d.column(), 2);
    EXPECT_EQ(d.textRow(3).substr(0, 2), "y ");
}

TEST(DisplayText, PrintZonesOfFourteenColumns) {
    struct Case { int startCol; int row, col; };
    // From column c a comma item goes to the next zone; from 57 on, the next
    // zone (71) is too close to the edge and a new line starts.
    const Case cases[] = {{1, 1, 15}, {2, 1, 15}, {14, 1, 15}, {15, 1, 29}, {30, 1, 43},
                          {43, 1, 57}, {56, 1, 57}, {57, 2, 1}, {70, 2, 1}, {80, 2, 1}};
    // Zones begin at columns 1, 15, 29, 43 and 57. A cursor already at the start of a zone still
    // moves on, so 15 leads to 29.
    for (const Case& c : cases) {
        Display d;
        d.setMode(9);
        d.locate(1, c.startCol);
        d.zone();
        EXPECT_EQ(d.row(), c.row) << "from column " << c.startCol;
        EXPECT_EQ(d.column(), c.col) << "from column " << c.startCol;
    }
    Display d;
    d.setMode(0);
    // Ten characters leave the cursor at column 11, so the next item starts at 15; "Backcolor"
    // ends at 23 and the third starts at 29.
    d.print("Alpha mode");
    d.zone();
    d.print("Backcolor");
    d.zone();
    d.print("Forecolor");
    EXPECT_EQ(d.textRow(1).substr(0, 40), "Alpha mode    Backcolor     Forecolor   ");
}

TEST(DisplayText, TextScreensScrollGraphicsScreensDoNot) {
    Display d;
    d.setMode(0);
    for (int r = 1; r <= 25; ++r) {
        d.locate(r, 1);
        d.print("row " + std::to_string(r));
    }
    const std::vector<uint8_t> before = d.pixels();
    // The cursor is on the last row, so there is no row to move down to and a text screen must
    // scroll. Row 1 is lost and row 25 comes in blank.
    d.newline();
    EXPECT_EQ(d.row(), 25);
    EXPECT_EQ(d.textRow(1).substr(0, 6), "row 2 ");
    EXPECT_EQ(d.textRow(24).substr(0, 6), "row 25");
    EXPECT_EQ(d.textRow(25), std::string(80, ' '));
    // The pixels moved up by one cell row.
    const size_t cellRow = 16 * 640;
    // The upper 24 cell rows must now hold what rows 2 to 25 held before, pixel for pixel.
    EXPECT_TRUE(std::equal(d.pixels().begin(), d.pixels().begin() + 24 * cellRow, before.begin() + cellRow));

    Display g;
    g.setMode(9);
    g.locate(1, 1);
    g.print("top");
    g.locate(25, 1);
    g.print("bottom");
    // Here the bottom row is blanked in place and the cursor stays on it, so a drawing above is
    // not shifted by a message.
    g.newline();
    EXPECT_EQ(g.textRow(1).substr(0, 3), "top");
    EXPECT_EQ(g.row(), 25);
    EXPECT_EQ(g.textRow(25), std::string(80, ' '));
}

TEST(DisplayText, ClearRowAndClearAndLocateLimits) {
    Display d;
    d.setMode(9);
    d.window(-10, -10, 10, 10);
    // Runs from the top left corner of the screen to the bottom right one, so it crosses text row
    // 1 as well as the centre pixel checked below.
    d.line(-10, 10, 10, -10, 15);
    d.locate(1, 1);
    d.print("message");
    d.clearRow(1);
    EXPECT_EQ(d.textRow(1), std::string(80, ' '));
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(d.pixel(x, y), 0);
    EXPECT_EQ(d.pixel(320, 175), 15) << "other rows keep the drawing";
    d.locate(5, 5);
    d.clear();
    EXPECT_EQ(countColour(d, 15), 0);
    EXPECT_EQ(d.row(), 1);
    EXPECT_EQ(d.column(), 1);
    // The grid has 25 rows and 80 columns, both counted from 1, so 26, 81 and 0 lie just outside.
    EXPECT_THROW(d.locate(26, 1), ZebError);
    EXPECT_THROW(d.locate(1, 81), ZebError);
    EXPECT_THROW(d.locate(0, 1), ZebError);
}

TEST(DisplayText, TextScreenUsesTheColourStatement) {
    Display d;
    d.setMode(0);
    d.color(1, 0);
    // Attribute 0, the background, is turned blue and attribute 1, the foreground, white. The
    // checks go through rgb() because the attributes alone do not tell what is seen.
    d.palette(0, 1);
    d.palette(1, 63);
    d.clear();
    EXPECT_EQ(d.rgb(static_cast<uint8_t>(d.pixel(0, 0))), 0x0000AAu) << "blue background";
    d.print("X");
    int white = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) white += d.rgb(static_cast<uint8_t>(d.pixel(x, y))) == 0xFFFFFF;
    EXPECT_GT(white, 5);
}

TEST(DisplayGeneration, ChangesWithPixelsNotWithReads) {
    Display d;
    d.setMode(2);
    uint64_t g = d.generation();
    (void)d.pixel(1, 1);
    (void)d.textRow(1);
    (void)d.getImage(0, 0, 4, 4);
    // Reading must not count as a change, so a generation that has not moved means the pixels are
    // as they were.
    EXPECT_EQ(d.generation(), g);
    d.setPixel(1, 1, 1);
    EXPECT_GT(d.generation(), g);
    g = d.generation();
    d.print("a");
    EXPECT_GT(d.generation(), g);
}


// The line as the plain walk draws it: every step from the first end to the
// other, the style word's bit for each step. The reference the culled
// drawing is held to.
void referenceLine(std::vector<uint8_t>& pixels, int width, int height, int x1, int y1, int x2, int y2,
                   uint8_t colour, uint16_t style) {
    // Widened before the subtraction, so that ends far apart do not overflow an int.
    const long dx = std::labs(static_cast<long>(x2) - x1), dy = std::labs(static_cast<long>(y2) - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    long err = dx - dy;
    int x = x1, y = y1;
    // The phase counts steps off the screen too. The dashes therefore stay tied to the line's
    // first end, whatever part of it is visible.
    for (int phase = 0;; ++phase) {
        if (((style >> (15 - (phase & 15))) & 1) && x >= 0 && y >= 0 && x < width && y < height)
            pixels[static_cast<size_t>(y) * width + x] = colour;
        // Tested after drawing, so the last pixel is set and a line whose ends coincide still
        // gives one pixel.
        if (x == x2 && y == y2) break;
        // Both tests use the error from before either move, so one step can go sideways and down
        // together. From (0,0) to (2,1) the error starts at 1 and the pixels are (0,0), (1,0) and
        // (2,1).
        const long e2 = 2 * err;
        if (e2 > -dy) { err -= dy; x += sx; }
        if (e2 < dx) { err += dx; y += sy; }
    }
}

TEST(DisplayCulling, LinesCrossingMissingAndSkirtingTheScreenDrawEveryPixelOfTheFullWalk) {
    // Ends on the screen, beside it and well off it (the walk is cut short
    // only where it cannot be seen), in every direction, solid and dashed.
    std::mt19937 random(15);
    // One third of the coordinates lie on the screen, one third reach up to a screen's size beyond
    // it and the rest run from -1200 to 1199. The cast comes before the subtraction because the
    // generator's numbers are unsigned. The fixed seed repeats the same lines in each run.
    auto coordinate = [&](int size) {
        switch (random() % 3) {
        case 0: return static_cast<int>(random() % size);
        case 1: return static_cast<int>(random() % (3 * size)) - size;
        default: return static_cast<int>(random() % 2400) - 1200;
        }
    };
    const uint16_t styles[] = {0xFFFF, 0xCCCC, 0x8001, 0xF0F0};
    for (int mode : {2, 9}) {
        // Lines up to twice the screen's size are walked from end to end;
        // longer ones are first cut to the part that can be seen, which the
        // culled drawing must cut the same way.
        Display culled, walked, culledLong, walkedLong;
        for (Display* d : {&culled, &walked, &culledLong, &walkedLong}) d->setMode(mode);
        walked.setCulling(false);
        walkedLong.setCulling(false);
        // For 640 by 200 this is 1680 and for 640 by 350 it is 1980. The coordinates span up to
        // about 2480, so both kinds of line occur.
        const long cut = 2L * (culled.width() + culled.height());
        std::vector<uint8_t> reference(culled.pixels().size(), 0);
        int shortLines = 0;
        for (int i = 0; i < 6000; ++i) {
            const int x1 = coordinate(culled.width()), y1 = coordinate(culled.height());
            const int x2 = coordinate(culled.width()), y2 = coordinate(culled.height());
            const uint16_t style = styles[i % 4];
            // Colour 0 is left out because a line in it would not show on a blank screen.
            // Two-colour modes always get 1.
            const int colour = 1 + i % (culled.colourCount() - 1);
            // Lines cut first may take other steps than the plain walk, so they are compared
            // between the two displays and not with the reference.
            if (std::max(std::abs(x2 - x1), std::abs(y2 - y1)) > cut) {
                culledLong.lineDevice(x1, y1, x2, y2, colour, style);
                walkedLong.lineDevice(x1, y1, x2, y2, colour, style);
                // Comparing the whole screen after each line makes the failure name the line that
                // caused it.
                ASSERT_EQ(culledLong.pixels(), walkedLong.pixels()) << "line " << i;
                continue;
            }
            ++shortLines;
            culled.lineDevice(x1, y1, x2, y2, colour, style);
            walked.lineDevice(x1, y1, x2, y2, colour, style);
            referenceLine(reference, culled.width(), culled.height(), x1, y1, x2, y2,
                          static_cast<uint8_t>(colour), style);
            ASSERT_EQ(culled.pixels(), reference) << "line " << i << ": " << x1 << "," << y1 << " to " << x2
                                                  << "," << y2 << " style " << std::hex << style;
        }
        EXPECT_EQ(walked.pixels(), reference);
        // These checks keep the comparison from passing on empty ground: enough lines were short,
        // the long ones left some pixels blank and they did draw something.
        EXPECT_GT(shortLines, 3000);
        EXPECT_GT(countColour(culledLong, 0), 0);
        EXPECT_LT(countColour(culledLong, 0), culled.width() * culled.height()) << "long lines crossed the screen";
    }
}

TEST(DisplayCulling, DashedBoxesAndCirclesOffAndAcrossTheEdgesAreUnchanged) {
    // A box's dash pattern runs on round its sides, across the sides that
    // are passed over; circles are rejected by their radii.
    std::mt19937 random(7);
    Display culled, walked;
    for (Display* d : {&culled, &walked}) {
        d->setMode(9);
        d->window(-100, -80, 100, 80);
    }
    walked.setCulling(false);
    // Gives half units: value(500) runs from -250 to 249.5, well past the window's 100 on each
    // side. Radii drawn this way can be zero or negative as well.
    auto value = [&](int range) { return static_cast<double>(static_cast<int>(random() % (2 * range)) - range) / 2; };
    for (int i = 0; i < 3000; ++i) {
        // Drawn once per round and used for both displays, which must get the same figures for
        // their pictures to be comparable.
        const double x1 = value(500), y1 = value(400), x2 = value(500), y2 = value(400), r = value(150);
        const int colour = 1 + i % 15;
        const uint16_t style = i % 2 ? 0xCCCC : 0xF00F;
        culled.box(x1, y1, x2, y2, colour, style);
        walked.box(x1, y1, x2, y2, colour, style);
        culled.circle(x1, y2, r, colour);
        walked.circle(x1, y2, r, colour);
        // Times 40 the second end lies up to 10000 units out, so these lines are far longer than
        // the screen.
        culled.line(x1, y1, x2 * 40, y2 * 40, colour, style);
        walked.line(x1, y1, x2 * 40, y2 * 40, colour, style);
    }
    EXPECT_EQ(culled.pixels(), walked.pixels());
    // A screen covered completely would show little of where the figures went, so some blank
    // pixels must remain.
    EXPECT_GT(countColour(culled, 0), 0);
}

}  // namespace
}  // namespace zeb
