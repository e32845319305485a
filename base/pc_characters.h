// The PC character set (code page 437) and Unicode.
#pragma once

#include <cstdint>

namespace zeb {

// Unicode code point of a byte of the PC character set (code page 437).
uint32_t pcCharToUnicode(unsigned char c);
// The PC character for a Unicode code point, 0 when there is none.
unsigned char unicodeToPcChar(uint32_t codePoint);

}  // namespace zeb
