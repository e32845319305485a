/*
 * Reads PSF1 console fonts and resolves each PC character to a glyph once, at load time, so that
 * drawing needs only a table lookup. PsfFont::load decompresses the file, checks its header and
 * size, fills the map from Unicode to glyphs, and derives the PC character table from that map.
 * screenFont picks a file by cell height and keeps each loaded font for the life of the program.
 * requireScreenFonts runs the same path early to bring failures forward.
 */
#include "platform/psf.h"

#include <zlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

namespace zeb {

namespace {

constexpr uint8_t kPsf1Magic0 = 0x36, kPsf1Magic1 = 0x04;
constexpr uint8_t kMode512 = 0x01, kModeHasTab = 0x02, kModeHasSeq = 0x04;

// What to do about a standard font that cannot be read.
const char* const kFontRemedy =
    "install the Debian package console-setup-linux, or set ZEB_FONT_DIR to a folder that "
    "holds Lat15-VGA8.psf.gz, Lat15-VGA14.psf.gz and Lat15-VGA16.psf.gz";

std::vector<uint8_t> readWholeFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        throw FontError("cannot open the screen font " + path + ": " +
                        (std::filesystem::exists(path, ec) ? "it is not a file" : "no such file") +
                        "; " + kFontRemedy);
    }
    // gzopen can fail without setting errno, so it is cleared first; a zero afterwards selects the
    // general wording instead of a stale error.
    errno = 0;
    gzFile in = gzopen(path.c_str(), "rb");
    if (!in) {
        const std::string why = errno ? std::strerror(errno) : "cannot open it";
        throw FontError("cannot open the screen font " + path + ": " + why + "; " + kFontRemedy);
    }
    std::vector<uint8_t> data;
    uint8_t buffer[16384];
    int n;
    while ((n = gzread(in, buffer, sizeof buffer)) > 0) data.insert(data.end(), buffer, buffer + n);
    // gzread gives 0 at the end of the data and a negative number on an error. A file that is not
    // compressed is passed through unchanged.
    bool failed = n < 0;
    gzclose(in);
    if (failed) {
        throw FontError("the screen font " + path + " is damaged (it does not decompress); " +
                        kFontRemedy);
    }
    return data;
}

}  // namespace

PsfFont PsfFont::load(const std::string& path) {
    std::vector<uint8_t> data = readWholeFile(path);
    // The header has four bytes: two magic bytes, the mode and the glyph height. The size check
    // comes first so that none is read past the end.
    if (data.size() < 4 || data[0] != kPsf1Magic0 || data[1] != kPsf1Magic1) {
        throw FontError("the screen font " + path + " is not a PSF1 font; " + kFontRemedy);
    }
    PsfFont font;
    const uint8_t mode = data[2];
    font.height_ = data[3];
    const int count = (mode & kMode512) ? 512 : 256;
    // Each glyph row is one byte, so 512 glyphs of height 16 take 8192 bytes and the file needs at
    // least 8196.
    const size_t glyphBytes = static_cast<size_t>(count) * font.height_;
    if (font.height_ == 0 || data.size() < 4 + glyphBytes) {
        throw FontError("the screen font " + path + " is truncated; " + kFontRemedy);
    }
    font.glyphs_.assign(data.begin() + 4, data.begin() + 4 + glyphBytes);
    // There is one entry for each 16-bit value, so a code point read from the table below is
    // always a valid index.
    font.unicodeToGlyph_.assign(0x10000, -1);

    if (mode & (kModeHasTab | kModeHasSeq)) {
        // Per glyph: 16-bit code points, then optional 0xFFFE-led sequences
        // (combining forms, not needed here), ended by 0xFFFF.
        size_t pos = 4 + glyphBytes;
        for (int g = 0; g < count && pos + 1 < data.size(); ++g) {
            bool inSequence = false;
            while (pos + 1 < data.size()) {
                // Code points are stored low byte first: the bytes 0x41 0x00 give 0x0041.
                uint16_t u = static_cast<uint16_t>(data[pos] | (data[pos + 1] << 8));
                pos += 2;
                if (u == 0xFFFF) break;
                if (u == 0xFFFE) { inSequence = true; continue; }
                // When several glyphs claim the same code point, the first one keeps it.
                if (!inSequence && font.unicodeToGlyph_[u] < 0) font.unicodeToGlyph_[u] = g;
            }
        }
    } else {
        // No table: glyph positions are the PC character set.
        for (int c = 0; c < 256; ++c) {
            uint32_t u = pcCharToUnicode(static_cast<unsigned char>(c));
            if (font.unicodeToGlyph_[u] < 0) font.unicodeToGlyph_[u] = c;
        }
    }

    int fallback = font.glyphIndex(0xFFFD);
    // The replacement character is preferred for characters the font lacks, then the question
    // mark.
    if (fallback < 0) fallback = font.glyphIndex('?');
    int blank = font.glyphIndex(' ');
    for (int c = 0; c < 256; ++c) {
        int g = font.glyphIndex(pcCharToUnicode(static_cast<unsigned char>(c)));
        // Characters 0 and 255 look like blanks on a PC, so a missing one shows as a space and not
        // as the fallback.
        if (g < 0) g = (c == 0 || c == 255) ? blank : fallback;
        // If even the substitute is missing, glyph 0 is used, which keeps the offset computed in
        // glyph() inside the data.
        font.pcToGlyph_[c] = g < 0 ? 0 : g;
    }
    return font;
}

int PsfFont::glyphIndex(uint32_t codePoint) const {
    if (codePoint >= unicodeToGlyph_.size()) return -1;
    return unicodeToGlyph_[codePoint];
}

const uint8_t* PsfFont::glyph(unsigned char pcChar) const {
    // The pointer leads to height_ bytes inside this font and is valid only as long as its glyph
    // data stays in place.
    return glyphs_.data() + static_cast<size_t>(pcToGlyph_[pcChar]) * height_;
}

std::string fontDirectory() {
    if (const char* dir = std::getenv("ZEB_FONT_DIR"); dir && *dir) return dir;
    return ZEB_FONT_DIR;
}

const PsfFont& screenFont(int rows) {
    // Keyed by the whole path, so a changed ZEB_FONT_DIR is honoured.
    static std::map<std::string, std::unique_ptr<PsfFont>> loaded;
    const char* file = rows <= 8 ? "Lat15-VGA8.psf.gz" : rows <= 14 ? "Lat15-VGA14.psf.gz"
                                                                    : "Lat15-VGA16.psf.gz";
    const std::string path = fontDirectory() + "/" + file;
    // The map owns the fonts through pointers and no entry is erased, so a returned reference
    // stays good when other fonts are loaded later.
    auto& slot = loaded[path];
    if (!slot) {
        PsfFont font = PsfFont::load(path);   // a failed load leaves the slot empty
        slot = std::make_unique<PsfFont>(std::move(font));
    }
    return *slot;
}

void requireScreenFonts() {
    for (int rows : {8, 14, 16}) screenFont(rows);
}

}  // namespace zeb
