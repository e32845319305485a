// Model texts as clean UTF-8 for the outputs that show characters (an SVG
// file, the modern view). A model text's bytes are read as the other outputs
// read them (core/textcode.h: UTF-8 when the whole text is UTF-8, else
// Latin-1 with the editor's PC characters in 0x80..0x9F); an SVG file is
// UTF-8 and may not contain control characters at all (not even as
// character references).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zeb {

// Appends the UTF-8 bytes of one code point.
void appendUtf8(std::string& out, uint32_t codePoint);

// The bytes of the UTF-8 sequence a byte starts (1 for a stray continuation byte).
inline int utf8SequenceLength(unsigned char lead) {
    if (lead < 0xC0) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    return 4;
}

// A model text as UTF-8; a tab or line end is a blank; other control
// characters (below 32, 127, the C1 range) become "?", and so do the code
// points XML does not allow.
std::string modelTextUtf8(std::string_view bytes);

}  // namespace zeb
