// The PC display: a framebuffer of palette indices for one screen mode, drawing
// in a logical window with y up, and text cells with a text grid beside the
// pixels (what was printed where, for tests and for the message line).
//
// Modes: 0 80x25 text; 2 640x200 two colours, 8x8 cells; 3 720x348 Hercules,
// 9x14 cells; 9 640x350 16 of 64 EGA colours, 8x14 cells; 10 640x350
// monochrome, 8x14 cells. An unknown mode throws ZebError (illegal function).
// All drawing clips to the framebuffer. Back ends only show the pixels.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zeb {

// A captured rectangle of pixels, put back by exclusive-or.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// RGB of an EGA palette value 0..63.
uint32_t egaColour(int value);

class Display {
public:
    Display();

    // --- mode and colours ------------------------------------------------
    void setMode(int mode);           // clears the screen, resets window and palette
    int mode() const { return mode_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int rows() const { return rows_; }      // text rows
    int columns() const { return cols_; }   // text columns
    bool isTextMode() const { return mode_ == 0; }
    int cellWidth() const { return cellW_; }
    int cellHeight() const { return cellH_; }
    // Number of colour attributes of the mode (2, 4 or 16); colours are taken
    // modulo this number, as the adapters do with the bit planes they have.
    int colourCount() const { return colours_; }
    // Selects foreground and background colour (colour statement).
    void color(int foreground, int background);
    int foreground() const { return fg_; }
    int background() const { return bg_; }
    // Redefines palette entry `index` as EGA colour `value` (0..63).
    void palette(int index, int value);
    uint32_t rgb(uint8_t index) const;  // colour of a palette index as 0xRRGGBB

    // --- logical window (y up) -----------------------------------------
    // Maps model x1..x2, y1..y2 onto the whole screen, y growing upward.
    void window(double x1, double y1, double x2, double y2);
    // Back to device pixels (y down), the state after setMode.
    void resetWindow() { windowSet_ = false; }
    bool windowSet() const { return windowSet_; }
    // Device pixel of a logical point (rounded), and back.
    void toDevice(double x, double y, int& px, int& py) const;
    void toLogical(int px, int py, double& x, double& y) const;

    // --- drawing in logical coordinates ----------------------------------
    // A colour of -1 means the current foreground.
    void pset(double x, double y, int colour);
    void line(double x1, double y1, double x2, double y2, int colour, uint16_t style = 0xFFFF);
    void box(double x1, double y1, double x2, double y2, int colour, uint16_t style = 0xFFFF);
    // Circle of radius r in x units; round on a 4:3 display whatever the mode.
    void circle(double x, double y, double r, int colour);
    // Flood fill from (x, y) with `colour` up to pixels of colour `border`.
    void paint(double x, double y, int colour, int border);

    // --- drawing only what can be seen ---------------------------------------
    // With culling on (the default), lines and circles that miss the screen
    // are rejected before any pixel is walked, and a line crossing it is
    // walked only where it can be on it; the pixels are the same either way.
    // Off, every shape is walked in full (the reference the tests compare with).
    void setCulling(bool on) { culling_ = on; }
    bool culling() const { return culling_; }
    // The part of the logical plane the screen shows, widened by `margin`
    // pixels on every side.
    void visibleArea(int margin, double& x1, double& y1, double& x2, double& y2) const;

    // --- device pixels ---------------------------------------------------
    void setPixel(int px, int py, int colour);
    int pixel(int px, int py) const;   // -1 outside
    void lineDevice(int x1, int y1, int x2, int y2, int colour, uint16_t style = 0xFFFF);
    Image getImage(int px, int py, int w, int h) const;
    void putXor(int px, int py, const Image& image);
    void clear();                      // whole screen to colour 0 (graphics) or background

    // --- text cells ------------------------------------------------------
    void locate(int row, int col);     // 1-based
    int row() const { return row_; }
    int column() const { return col_; }
    // Prints at the text position, opaque cells, advancing the position; wraps
    // at the right edge; on the last row of a text screen, scrolls.
    void print(std::string_view text);
    void newline();
    void zone();                        // next 14-column print zone
    void clearRow(int row);
    // What was printed on a text row (columns 1..columns()), blanks where empty.
    std::string textRow(int row) const;

    // Whole framebuffer, one palette index per pixel, row-major from the top.
    const std::vector<uint8_t>& pixels() const { return pix_; }
    // Incremented by every change of the pixels or the palette.
    uint64_t generation() const { return generation_; }

private:
    void drawGlyph(int row, int col, unsigned char ch);
    void scrollText();
    void touch() { ++generation_; }
    uint8_t colourIndex(int colour) const;
    void styledLine(int x1, int y1, int x2, int y2, uint8_t colour, uint16_t style, int& phase);
    void walkLine(int x1, int y1, int x2, int y2, long first, long last, uint8_t colour, uint16_t style,
                  int& phase);
    void plot(int px, int py, uint8_t colour);
    double xScale() const;   // device pixels per logical x unit

    int colours_ = 16;
    bool windowSet_ = false;
    bool culling_ = true;

    int mode_ = 0;
    int width_ = 640, height_ = 400;
    int rows_ = 25, cols_ = 80;
    int cellW_ = 8, cellH_ = 16;
    int fg_ = 7, bg_ = 0;
    std::array<int, 16> palette_{};
    double wx1_ = 0, wy1_ = 0, wx2_ = 1, wy2_ = 1;  // logical window
    int row_ = 1, col_ = 1;
    std::vector<uint8_t> pix_;
    // paint()'s marks of the pixels it has filled, all clear between fills:
    // kept, so that a junction's dot does not allocate a whole screen's worth.
    std::vector<uint8_t> paintSeen_;
    std::vector<std::string> text_;
    uint64_t generation_ = 0;
};

}  // namespace zeb
