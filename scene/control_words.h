// TeX's control sequences as the markup of Set texts holds them: a backslash
// and letters is a control word, a backslash and any other character a
// control symbol. The letters are ASCII: TeX reads a byte above 127 as a
// character, never as a letter of a name.
#pragma once

#include <cstddef>
#include <string_view>

namespace zeb {

constexpr bool isTexLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The end of the control sequence whose backslash is at `at` (a character
// follows it): past the letters of a control word, or past the one
// character of a control symbol.
constexpr size_t controlSequenceEnd(std::string_view s, size_t at) {
    size_t end = at + 2;
    if (isTexLetter(static_cast<unsigned char>(s[at + 1]))) {
        while (end < s.size() && isTexLetter(static_cast<unsigned char>(s[end]))) ++end;
    }
    return end;
}

}  // namespace zeb
