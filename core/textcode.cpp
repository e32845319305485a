/*
 * Reads a text strictly as UTF-8 first; one malformed sequence anywhere sends the whole text
 * through the byte-by-byte reading, so the two never mix within a text. The Latin-1 form is built
 * from the result, whichever reading gave it.
 */
#include "core/textcode.h"

#include <cstdint>

#include "base/pc_characters.h"

namespace zeb {
namespace {

// Length of the UTF-8 sequence at `at` and its code point; 0 when the bytes
// there are not a well-formed sequence (overlong forms and surrogates
// included).
size_t utf8Sequence(std::string_view text, size_t at, char32_t& cp) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    size_t length;
    char32_t least;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, least = 0x80, cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, least = 0x800, cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, least = 0x10000, cp = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (at + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        const unsigned char c = static_cast<unsigned char>(text[at + k]);
        if ((c & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        cp = (cp << 6) | (c & 0x3F);
    }
    // C1 81 would give 0x41, below the 0x80 two bytes must reach, so it is refused as overlong.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

bool decodeUtf8(std::string_view text, std::u32string& out) {
    for (size_t at = 0; at < text.size();) {
        char32_t cp = 0;
        const size_t length = utf8Sequence(text, at, cp);
        if (length == 0) return false;
        out.push_back(cp);
        at += length;
    }
    return true;
}

}  // namespace

std::u32string modelTextCharacters(std::string_view text) {
    std::u32string chars;
    if (decodeUtf8(text, chars)) return chars;
    // The failed decode left the characters before the bad sequence here; kept, they would appear
    // twice.
    chars.clear();
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        chars.push_back(c >= 0x80 && c < 0xA0 ? char32_t{pcCharToUnicode(c)} : char32_t{c});
    }
    return chars;
}

std::string latin1Text(std::string_view text) {
    std::string out;
    for (char32_t cp : modelTextCharacters(text)) out += cp <= 0xFF ? static_cast<char>(cp) : '?';
    return out;
}

}  // namespace zeb
