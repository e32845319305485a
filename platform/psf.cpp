/*
 * Loads PSF1 console fonts and finds the glyph for a PC character by way of Unicode. A load reads
 * the file whole, copies the glyph bitmaps, builds a map from code point to glyph, and from that
 * settles one glyph for each of the 256 PC characters, so drawing needs just an array lookup.
 * Standard fonts are cached by path and shared for the life of the program. Failures surface as
 * FontError with advice on getting the fonts.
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

// Code page 437: the control-character symbols 1..31, then 127..255.
constexpr uint16_t kLow[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
constexpr uint16_t kHigh[129] = {
    0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8,
    0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2,
    0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1,
    0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD,
    0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562,
    0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534,
    0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
    0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393,
    0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
    0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0,
    0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

constexpr uint8_t kPsf1Magic0 = 0x36, kPsf1Magic1 = 0x04;
constexpr uint8_t kMode512 = 0x01, kModeHasTab = 0x02, kModeHasSeq = 0x04;

// What to do about a standard font that cannot be read.
const char* const kFontRemedy =
    "install the Debian package console-setup-linux, or set ZEB_FONT_DIR to a folder that "
    "holds Lat15-VGA8.psf.gz, Lat15-VGA14.psf.gz and Lat15-VGA16.psf.gz";

std::vector<uint8_t> readWholeFile(const std::string& path) {
    std::error_code ec;
    // Checked before opening, because a folder can be opened for reading on some systems and would
    // then fail later with a misleading message about damage.
    if (!std::filesystem::is_regular_file(path, ec)) {
        throw FontError("cannot open the screen font " + path + ": " +
                        (std::filesystem::exists(path, ec) ? "it is not a file" : "no such file") +
                        "; " + kFontRemedy);
    }
    // gzopen can fail without setting errno, for instance when memory runs out; clearing it keeps
    // an older error out of the message.
    errno = 0;
    gzFile in = gzopen(path.c_str(), "rb");
    if (!in) {
        const std::string why = errno ? std::strerror(errno) : "cannot open it";
        throw FontError("cannot open the screen font " + path + ": " + why + "; " + kFontRemedy);
    }
    // gzread passes a file without a gzip header through unchanged, so plain PSF files take the
    // same path.
    std::vector<uint8_t> data;
    uint8_t buffer[16384];
    int n;
    while ((n = gzread(in, buffer, sizeof buffer)) > 0) data.insert(data.end(), buffer, buffer + n);
    bool failed = n < 0;
    gzclose(in);
    if (failed) {
        throw FontError("the screen font " + path + " is damaged (it does not decompress); " +
                        kFontRemedy);
    }
    return data;
}

}  // namespace

uint32_t pcCharToUnicode(unsigned char c) {
    if (c < 32) return kLow[c];
    if (c < 127) return c;
    // The table starts at 127, so 128 reads entry 1 (0x00C7) and 255 reads the last entry, 128.
    return kHigh[c - 127];
}

unsigned char unicodeToPcChar(uint32_t codePoint) {
    if (codePoint >= 32 && codePoint < 127) return static_cast<unsigned char>(codePoint);
    // Code points outside printable ASCII are searched in the upper table: 0x00C7 is found at
    // entry 1 and gives 128.
    for (int c = 127; c < 256; ++c) {
        if (kHigh[c - 127] == codePoint) return static_cast<unsigned char>(c);
    }
    return 0;
}

PsfFont PsfFont::load(const std::string& path) {
    std::vector<uint8_t> data = readWholeFile(path);
    if (data.size() < 4 || data[0] != kPsf1Magic0 || data[1] != kPsf1Magic1) {
        throw FontError("the screen font " + path + " is not a PSF1 font; " + kFontRemedy);
    }
    PsfFont font;
    const uint8_t mode = data[2];
    font.height_ = data[3];
    const int count = (mode & kMode512) ? 512 : 256;
    const size_t glyphBytes = static_cast<size_t>(count) * font.height_;
    // With 256 glyphs of 16 rows, glyphBytes is 4096 and the file needs at least 4100 bytes,
    // header included. The zero check also protects glyphCount, which divides by the height.
    if (font.height_ == 0 || data.size() < 4 + glyphBytes) {
        throw FontError("the screen font " + path + " is truncated; " + kFontRemedy);
    }
    font.glyphs_.assign(data.begin() + 4, data.begin() + 4 + glyphBytes);
    // There is one entry for every 16-bit value, so code points read from the table can index it
    // unchecked; -1 means no glyph.
    font.unicodeToGlyph_.assign(0x10000, -1);

    if (mode & (kModeHasTab | kModeHasSeq)) {
        // Per glyph: 16-bit code points, then optional 0xFFFE-led sequences
        // (combining forms, not needed here), ended by 0xFFFF.
        size_t pos = 4 + glyphBytes;
        // Both loops need two bytes left to read, so a table that breaks off early ends the
        // parsing and the glyphs not reached get no code points.
        for (int g = 0; g < count && pos + 1 < data.size(); ++g) {
            bool inSequence = false;
            while (pos + 1 < data.size()) {
                // Code points are stored low byte first: bytes 0x3A 0x26 make 0x263A.
                uint16_t u = static_cast<uint16_t>(data[pos] | (data[pos + 1] << 8));
                pos += 2;
                if (u == 0xFFFF) break;
                if (u == 0xFFFE) { inSequence = true; continue; }
                // The first glyph to claim a code point keeps it. Members of sequences are
                // skipped, or a letter that is part of a combination would be mapped to the
                // combined glyph.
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

    // Missing characters show the font's replacement glyph, or a question mark if it has none.
    int fallback = font.glyphIndex(0xFFFD);
    if (fallback < 0) fallback = font.glyphIndex('?');
    int blank = font.glyphIndex(' ');
    for (int c = 0; c < 256; ++c) {
        int g = font.glyphIndex(pcCharToUnicode(static_cast<unsigned char>(c)));
        // Characters 0 and 255 stand for blanks here, so they fall back to the space rather than
        // to a visible mark.
        if (g < 0) g = (c == 0 || c == 255) ? blank : fallback;
        // Index 0 as the last resort keeps every entry a valid glyph number, which glyph() relies
        // on as it does no check.
        font.pcToGlyph_[c] = g < 0 ? 0 : g;
    }
    return font;
}

int PsfFont::glyphIndex(uint32_t codePoint) const {
    if (codePoint >= unicodeToGlyph_.size()) return -1;
    return unicodeToGlyph_[codePoint];
}

const uint8_t* PsfFont::glyph(unsigned char pcChar) const {
    // The pointer leads to height_ bytes, one per row, owned by the font and valid only while the
    // font lives.
    return glyphs_.data() + static_cast<size_t>(pcToGlyph_[pcChar]) * height_;
}

std::string fontDirectory() {
    // An empty variable counts as unset. The name returned below is a macro that the build must
    // define as a string.
    if (const char* dir = std::getenv("ZEB_FONT_DIR"); dir && *dir) return dir;
    return ZEB_FONT_DIR;
}

const PsfFont& screenFont(int rows) {
    // Keyed by the whole path, so a changed ZEB_FONT_DIR is honoured.
    static std::map<std::string, std::unique_ptr<PsfFont>> loaded;
    // Other heights are rounded up to the next font, so 10 rows load the 14-row file; anything
    // above 14 gets the 16-row one.
    const char* file = rows <= 8 ? "Lat15-VGA8.psf.gz" : rows <= 14 ? "Lat15-VGA14.psf.gz"
                                                                    : "Lat15-VGA16.psf.gz";
    const std::string path = fontDirectory() + "/" + file;
    // Entries are never removed and each font sits in its own allocation, so returned references
    // stay valid as the map grows.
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
