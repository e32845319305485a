#include "svg/xmltext.h"

#include "platform/psf.h"

namespace zeb {
namespace {

// The length of the well-formed UTF-8 sequence at `at` (2..4, shortest form,
// no surrogates, at most U+10FFFF) and its code point; 0 when there is none.
int utf8Sequence(std::string_view s, size_t at, uint32_t& codePoint) {
    const unsigned char lead = static_cast<unsigned char>(s[at]);
    int length;
    uint32_t min;
    if ((lead & 0xE0) == 0xC0) { length = 2; codePoint = lead & 0x1F; min = 0x80; }
    else if ((lead & 0xF0) == 0xE0) { length = 3; codePoint = lead & 0x0F; min = 0x800; }
    else if ((lead & 0xF8) == 0xF0) { length = 4; codePoint = lead & 0x07; min = 0x10000; }
    else return 0;
    if (at + static_cast<size_t>(length) > s.size()) return 0;
    for (int k = 1; k < length; ++k) {
        const unsigned char c = static_cast<unsigned char>(s[at + static_cast<size_t>(k)]);
        if ((c & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (c & 0x3F);
    }
    if (codePoint < min || codePoint > 0x10FFFF) return 0;
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return 0;
    return length;
}

// Characters an XML 1.0 document may hold that also print: no C0 or C1
// controls, no DEL, no U+FFFE/U+FFFF.
bool printableXmlChar(uint32_t c) {
    if (c < 0x20 || c == 0x7F) return false;
    if (c >= 0x80 && c <= 0x9F) return false;
    if (c == 0xFFFE || c == 0xFFFF) return false;
    return true;
}

}  // namespace

void appendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string modelTextUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        uint32_t c = b;
        int length = 1;
        if (b >= 0x80) {
            length = utf8Sequence(bytes, i, c);
            if (length == 0) {
                length = 1;
                c = b == 0x7F ? 0 : pcCharToUnicode(b);
            }
        }
        if (printableXmlChar(c)) appendUtf8(out, c);
        else if (c == '\t' || c == '\n' || c == '\r') out += ' ';
        else out += '?';
        i += static_cast<size_t>(length);
    }
    return out;
}

std::string xmlEscaped(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() + 8);
    for (char ch : utf8) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += ch;
        }
    }
    return out;
}

}  // namespace zeb
