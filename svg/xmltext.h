// Model texts as XML character data. Model texts are bytes: what the editor
// stores is the PC character set (code page 437, as typed keys are mapped),
// while a file edited elsewhere may hold UTF-8. An SVG file is UTF-8 and may
// not contain control characters at all (not even as character references).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zeb {

// Appends the UTF-8 bytes of one code point.
void appendUtf8(std::string& out, uint32_t codePoint);

// A model text as UTF-8: well-formed UTF-8 sequences stay as they are, every
// other byte above 127 is a PC character; a tab or line end is a blank; other
// control characters (below 32, 127, the C1 range) become "?", and so do code
// points XML does not allow.
std::string modelTextUtf8(std::string_view bytes);

// UTF-8 text escaped for XML content and attribute values: & < > " become
// entity references. The text must already be clean (see modelTextUtf8).
std::string xmlEscaped(std::string_view utf8);

}  // namespace zeb
