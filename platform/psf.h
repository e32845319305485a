// The PC console fonts: PSF1 files (optionally gzip-compressed) with a Unicode
// table. Characters are looked up through that table, so a byte of the PC
// character set (code page 437) finds its glyph whatever the glyph's position.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/pc_characters.h"

namespace zeb {

// A font file that is missing or damaged. The message names the file, says
// what is wrong with it and how to get the standard fonts (their package, or
// ZEB_FONT_DIR); it reads as a sentence after the program's name.
class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PsfFont {
public:
    // Reads a PSF1 file (plain or .gz). Throws FontError.
    static PsfFont load(const std::string& path);

    int height() const { return height_; }
    int glyphCount() const { return static_cast<int>(glyphs_.size() / height_); }
    // Row bits of the glyph for a PC character (bit 7 is the leftmost pixel).
    const uint8_t* glyph(unsigned char pcChar) const;
    // Glyph index of a Unicode code point, -1 when the font has none.
    int glyphIndex(uint32_t codePoint) const;

private:
    int height_ = 0;
    std::vector<uint8_t> glyphs_;
    std::vector<int32_t> unicodeToGlyph_;   // indexed by code point (BMP)
    std::array<int, 256> pcToGlyph_{};      // resolved once on load
};

// The standard screen fonts (8x8, 8x14, 8x16 cells) from the console font
// folder, loaded on first use. `rows` is 8, 14 or 16. Throws FontError.
const PsfFont& screenFont(int rows);
// Loads all the standard fonts now, so that a program can stop with a plain
// message at start-up, before anything is drawn or typed, rather than at the
// first text of a screen mode. Throws FontError.
void requireScreenFonts();
// Folder the standard fonts are read from: $ZEB_FONT_DIR, else the built-in one.
std::string fontDirectory();

}  // namespace zeb
