// Whole numbers in fixed columns of text, as the model file's element lines
// hold them: each right-aligned in a field of its own, blanks, an optional
// "-", then digits to the field's last column. A large load reads some
// 200,000 such fields; read a character at a time with a branch for each,
// they cost most of the load. Here eight columns at a time are tested in one
// 64-bit word (each byte a column), every field and separator of them at
// once, without a branch that depends on the digits.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace zeb {

namespace digit_columns {

inline constexpr uint64_t Ones = 0x0101010101010101ULL;
inline constexpr uint64_t Highs = 0x8080808080808080ULL;

// The high bit of each byte of x that equals c, nothing else.
inline uint64_t bytesEqual(uint64_t x, unsigned char c) {
    const uint64_t y = x ^ (Ones * c);  // a zero byte where x holds c
    return ~(((y & ~Highs) + ~Highs) | y) & Highs;
}

// The high bit of each byte of x that is a decimal digit.
inline uint64_t digitBytes(uint64_t x) {
    const uint64_t low = x & ~Highs;
    const uint64_t atLeastZero = low + Ones * (0x80 - '0');
    const uint64_t aboveNine = low + Ones * (0x80 - '9' - 1);
    return atLeastZero & ~aboveNine & ~x & Highs;
}

// The value of eight digit bytes, each already less '0', the first (lowest)
// byte the most significant.
inline uint32_t eightDigitsValue(uint64_t v) {
    v = v * 10 + (v >> 8);
    v = (((v & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
         (((v >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >>
        32;
    return static_cast<uint32_t>(v);
}

}  // namespace digit_columns

// Which of eight columns hold fields and which must be blank, as the high bit
// of each byte (the first column the lowest byte).
struct ColumnLayout {
    uint64_t fields = 0;      // every column of a field
    uint64_t lastColumns = 0;  // the last column of each field
    uint64_t blanks = 0;       // columns that must hold a blank
};

// The layout drawn by eight characters: '#' a field's column (a run of them
// one field), ' ' a required blank, '.' a column not looked at.
constexpr ColumnLayout columnLayout(const char (&pattern)[9]) {
    ColumnLayout layout;
    for (int i = 0; i < 8; ++i) {
        const uint64_t high = uint64_t{0x80} << (8 * i);
        if (pattern[i] == '#') {
            layout.fields |= high;
            if (pattern[i + 1] != '#') layout.lastColumns |= high;
        } else if (pattern[i] == ' ') {
            layout.blanks |= high;
        }
    }
    return layout;
}

// Eight columns of a line, read at once.
class ColumnWord {
public:
    // The eight characters from `from` on, which must be readable.
    explicit ColumnWord(const char* from) {
        std::memcpy(&x_, from, 8);
        if constexpr (std::endian::native == std::endian::big) x_ = __builtin_bswap64(x_);
        digits_ = digit_columns::digitBytes(x_);
        minus_ = digit_columns::bytesEqual(x_, '-');
        blanks_ = digit_columns::bytesEqual(x_, ' ');
    }

    // True when each field of the layout holds blanks, an optional "-" and
    // at least one digit, the digits reaching its last column, and each of
    // its blank columns a blank.
    bool holds(const ColumnLayout& layout) const {
        const uint64_t nextIsDigit = digits_ >> 8;  // byte i: is column i + 1 a digit?
        const bool separated = (blanks_ & layout.blanks) == layout.blanks;
        const bool endInDigits = (digits_ & layout.lastColumns) == layout.lastColumns;
        const bool digitsRunToTheEnd = (digits_ & ~layout.lastColumns & ~nextIsDigit & layout.fields) == 0;
        const bool signJustBeforeDigits = (minus_ & ~nextIsDigit & layout.fields) == 0;
        const bool nothingElse = ((digits_ | blanks_ | minus_) & layout.fields) == layout.fields;
        return separated & endInDigits & digitsRunToTheEnd & signJustBeforeDigits & nothingElse;
    }

    // The value of the field in columns First to First + Width - 1, which
    // holds() has found well-formed.
    template <int First, int Width>
    long value() const {
        static_assert(First >= 0 && Width >= 1 && First + Width <= 8);
        using namespace digit_columns;
        constexpr uint64_t Field = (Width == 8 ? ~0ULL : ((uint64_t{1} << (8 * Width)) - 1)) << (8 * First);
        const uint64_t digitMask = ((digits_ & Field) >> 7) * 0xFF;
        const uint64_t digits = (x_ & digitMask) - (Ones * '0' & digitMask);  // values; 0 in other columns
        long n;
        if constexpr (Width <= 2) {
            n = static_cast<long>((digits >> (8 * (First + Width - 1))) & 0xFF);
            if constexpr (Width == 2) n += 10 * static_cast<long>((digits >> (8 * First)) & 0xFF);
        } else {
            // Moved up so that the field's last column is the word's last byte.
            n = eightDigitsValue(digits << (8 * (8 - First - Width)));
        }
        return (minus_ & Field) != 0 ? -n : n;
    }

private:
    uint64_t x_;
    uint64_t digits_, minus_, blanks_;  // the high bit of each byte that is one
};

}  // namespace zeb
