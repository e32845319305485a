// The editor's text on the modern view: the 80-column text screens (help,
// listings, the transfer functions) and the message line, drawn from the
// display's text grid in DejaVu Sans Mono, each character in its cell, so the
// layout stays the layout of the text screen.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zeb {

struct TextCells {
    int columns = 80;
    std::vector<std::string> rows;   // UTF-8, one character a cell
    uint32_t foreground = 0x000000;  // 0xRRGGBB
    uint32_t background = 0xFFFFFF;
};

// A row of the display's text grid (bytes of the PC character set) as UTF-8.
std::string pcTextUtf8(std::string_view row);

// Draws the rows in the rectangle, its width cut into `columns` cells and its
// height into one cell per row; the background fills the rectangle.
void drawTextCells(cairo_t* cr, const TextCells& cells, double x, double y, double width, double height);

}  // namespace zeb
