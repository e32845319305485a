/*
 * Turns rows of PC character codes into UTF-8 and paints rows of UTF-8 text on a fixed grid of
 * cells. The conversion yields one character per byte, which is what lets the drawing count
 * characters as columns. Cell size follows from the rectangle, and the font size from the cell.
 */
#include "canvas/text_screen.h"

#include <algorithm>

#include "canvas/fonts.h"
#include "platform/psf.h"
#include "typeset/modeltext.h"

namespace zeb {
namespace {

void setColour(cairo_t* cr, uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

// DejaVu Sans Mono's advance is 0.602 em; its capitals and descenders fit
// in about 1.17 em.
constexpr double AdvanceEm = 0.602;
constexpr double LineEm = 1.17;

}  // namespace

std::string pcTextUtf8(std::string_view row) {
    std::string out;
    out.reserve(row.size());
    for (const char c : row) {
        // Codes below 32 become blanks, so they still take up their column. The cast keeps codes
        // above 127 from turning negative where char is signed.
        const uint32_t u = static_cast<unsigned char>(c) < 32 ? ' ' : pcCharToUnicode(static_cast<unsigned char>(c));
        appendUtf8(out, u);
    }
    return out;
}

void drawTextCells(cairo_t* cr, const TextCells& cells, double x, double y, double width, double height) {
    if (cells.rows.empty() || cells.columns <= 0 || width <= 0 || height <= 0) return;
    cairo_save(cr);
    setColour(cr, cells.background);
    cairo_rectangle(cr, x, y, width, height);
    cairo_fill(cr);

    const double cellW = width / cells.columns;
    const double cellH = height / double(cells.rows.size());
    // The tighter direction sets the size: cells of 10 by 20 give min(16.6, 17.1), so the width
    // decides.
    const double em = std::min(cellW / AdvanceEm, cellH / LineEm);
    cairo_set_font_face(cr, monospaceFace());
    cairo_set_font_size(cr, em);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    setColour(cr, cells.foreground);
    // Each character is placed in its own cell, so a font whose advance is
    // not exactly the cell's cannot drift the columns.
    for (size_t r = 0; r < cells.rows.size(); ++r) {
        const std::string& row = cells.rows[r];
        // Centres the font's ascent plus descent in the cell's height.
        const double baseline = y + r * cellH + (cellH + fe.ascent - fe.descent) / 2;
        int column = 0;
        for (size_t i = 0; i < row.size(); ++column) {
            // The limit keeps a sequence cut short at the row's end from reaching past it.
            const size_t n =
                std::min(size_t(utf8SequenceLength(static_cast<unsigned char>(row[i]))), row.size() - i);
            // Blanks need no glyph, as the background is already filled, but they still advance
            // the column.
            if (row[i] != ' ') {
                const std::string ch = row.substr(i, n);
                cairo_move_to(cr, x + column * cellW + (cellW - AdvanceEm * em) / 2, baseline);
                cairo_show_text(cr, ch.c_str());
            }
            i += n;
        }
    }
    cairo_restore(cr);
}

}  // namespace zeb
