// The integer forms of the number formatter, for writers whose every number
// is a table's integer: the same texts as pictureForm with `places` '#' and no
// point, compactForm and stringForm, laid out at `at` (room for
// IntegerFormRoom characters); each returns the end of what it wrote.
#pragma once

#include <charconv>
#include <climits>
#include <cstring>

namespace zeb {

inline constexpr int IntegerFormRoom = 24;

// The longest compact form: a sign and the 19 digits of a long long.
inline constexpr int CompactIntegerRoom = 20;

inline char* putCompactInteger(char* at, long long v) {
    // Most of a table's values are one digit (pins, directions, kinds) and
    // the rest fit an int, whose digits come cheaper.
    if (v >= 0 && v <= 9) {
        *at = static_cast<char>('0' + v);
        return at + 1;
    }
    if (v >= INT_MIN && v <= INT_MAX) return std::to_chars(at, at + CompactIntegerRoom, static_cast<int>(v)).ptr;
    return std::to_chars(at, at + CompactIntegerRoom, v).ptr;
}

inline char* putStringInteger(char* at, long long v) {
    if (v >= 0) *at++ = ' ';
    return putCompactInteger(at, v);
}

// Right-aligned in `places` columns. A value too wide for its places gives
// the overflow form: "%" and the free format without its leading blank.
inline char* putPictureInteger(char* at, int places, long long v) {
    // The digits are laid out after as many blanks as the widest column
    // takes, and the column is the last `places` characters of that.
    constexpr int Widest = 8;
    char laid[Widest + CompactIntegerRoom];
    std::memset(laid, ' ', Widest);
    char* const end = putCompactInteger(laid + Widest, v);
    const int width = static_cast<int>(end - (laid + Widest));
    if (width > places) {
        *at++ = '%';
        std::memcpy(at, laid + Widest, static_cast<size_t>(width));
        at += width;
        *at++ = ' ';
        return at;
    }
    if (places > Widest) {
        std::memset(at, ' ', static_cast<size_t>(places - width));
        std::memcpy(at + (places - width), laid + Widest, static_cast<size_t>(width));
        return at + places;
    }
    std::memcpy(at, end - places, static_cast<size_t>(places));
    return at + places;
}

}  // namespace zeb
