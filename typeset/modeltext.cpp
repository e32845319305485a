#include "typeset/modeltext.h"

#include "core/textcode.h"

namespace zeb {
namespace {

// Characters an XML 1.0 document may hold that also print: no C0 or C1
// controls, no DEL, no U+FFFE/U+FFFF. A screen shows no more than that.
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
    for (const char32_t c : modelTextCharacters(bytes)) {
        if (printableXmlChar(c)) appendUtf8(out, c);
        else if (c == '\t' || c == '\n' || c == '\r') out += ' ';
        else out += '?';
    }
    return out;
}

}  // namespace zeb
