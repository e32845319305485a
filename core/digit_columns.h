// Whole numbers in fixed columns of text, as the model file's element lines
// hold them: each right-aligned in a field of its own, blanks, an optional
// "-", then digits to the field's last column. A large load reads some
// 200,000 such fields; read a character at a time with a branch for each,
// they cost most of the load. Here 32 columns are classified at once (digit,
// blank, sign), every field and separator of a layout is checked with a few
// operations on the resulting bit masks, and the values are taken eight
// digits at a time.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace zeb {

// Bit i of each mask stands for column i of the 32.
struct ColumnClasses {
    uint32_t digits = 0;
    uint32_t blanks = 0;
    uint32_t minus = 0;
    alignas(16) uint8_t values[32] = {};  // each digit's value, 0 in every other column
};

// The 32 characters from `from` on, which must be readable.
void classifyColumns(const char* from, ColumnClasses& classes);
// The same, a character at a time (what the fast form must agree with).
void classifyColumnsOneByOne(const char* from, ColumnClasses& classes);

// Which of the 32 columns hold fields and which must be blank.
struct ColumnLayout {
    uint32_t fields = 0;       // every column of a field
    uint32_t lastColumns = 0;  // the last column of each field
    uint32_t blanks = 0;       // columns that must hold a blank
};

// The layout drawn by 32 characters: '#' a field's column (a run of them one
// field), ' ' a required blank, any other character a column not looked at.
constexpr ColumnLayout columnLayout(const char (&pattern)[33]) {
    ColumnLayout layout;
    for (int i = 0; i < 32; ++i) {
        const uint32_t bit = uint32_t{1} << i;
        if (pattern[i] == '#') {
            layout.fields |= bit;
            if (pattern[i + 1] != '#') layout.lastColumns |= bit;
        } else if (pattern[i] == ' ') {
            layout.blanks |= bit;
        }
    }
    return layout;
}

// True when each field of the layout holds blanks, an optional "-" and at
// least one digit, the digits reaching its last column, and each of its
// blank columns a blank.
inline bool holdsLayout(const ColumnClasses& c, const ColumnLayout& layout) {
    const uint32_t nextIsDigit = c.digits >> 1;  // bit i: is column i + 1 a digit?
    const bool separated = (c.blanks & layout.blanks) == layout.blanks;
    const bool endInDigits = (c.digits & layout.lastColumns) == layout.lastColumns;
    const bool digitsRunToTheEnd = (c.digits & ~layout.lastColumns & ~nextIsDigit & layout.fields) == 0;
    const bool signJustBeforeDigits = (c.minus & ~nextIsDigit & layout.fields) == 0;
    const bool nothingElse = ((c.digits | c.blanks | c.minus) & layout.fields) == layout.fields;
    return separated & endInDigits & digitsRunToTheEnd & signJustBeforeDigits & nothingElse;
}

namespace digit_columns {

// The value of eight digit bytes, the first (lowest) byte the most
// significant.
inline uint32_t eightDigitsValue(uint64_t v) {
    v = v * 10 + (v >> 8);
    v = (((v & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
         (((v >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >>
        32;
    return static_cast<uint32_t>(v);
}

inline uint64_t eightValues(const uint8_t* from) {
    uint64_t x;
    std::memcpy(&x, from, 8);
    if constexpr (std::endian::native == std::endian::big) x = __builtin_bswap64(x);
    return x;
}

}  // namespace digit_columns

// The value of the field in columns First to First + Width - 1 (at most
// eight), which holdsLayout() has found well-formed.
template <int First, int Width>
long fieldValue(const ColumnClasses& c) {
    static_assert(First >= 0 && Width >= 1 && Width <= 8 && First + Width <= 32);
    constexpr int End = First + Width;
    long n;
    if constexpr (Width == 1) {
        n = c.values[First];
    } else if constexpr (Width == 2) {
        n = 10 * c.values[First] + c.values[First + 1];
    } else {
        using namespace digit_columns;
        // Eight columns that end with the field's last, those before the
        // field cleared.
        uint64_t w;
        if constexpr (End >= 8) {
            w = eightValues(c.values + End - 8);
        } else {
            w = eightValues(c.values) << (8 * (8 - End));
        }
        if constexpr (Width < 8) w &= ~0ULL << (8 * (8 - Width));
        n = eightDigitsValue(w);
    }
    constexpr uint32_t Field = ((uint32_t{1} << Width) - 1) << First;
    return (c.minus & Field) != 0 ? -n : n;
}

}  // namespace zeb
