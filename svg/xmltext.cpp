/*
 * Escapes byte by byte, which keeps multi-byte UTF-8 characters whole, since none of their bytes
 * equals an ASCII character.
 */
#include "svg/xmltext.h"

namespace zeb {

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
