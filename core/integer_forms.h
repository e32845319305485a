// The integer forms of the number formatter, for writers whose every number
// is a table's integer: the same texts as pictureForm with `places` '#' and no
// point, compactForm and stringForm, laid out at `at` (room for
// IntegerFormRoom characters); each returns the end of what it wrote. They
// are inline because a large save or figure calls them hundreds of thousands
// of times, where a call costs as much as the digits.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace zeb {

inline constexpr int IntegerFormRoom = 24;

namespace integer_forms {

inline constexpr char DigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The decimal digits of n, two at a time from the last, ending at `end`;
// returns where they start.
template <typename Unsigned>
inline char* putDigitsBefore(char* end, Unsigned n) {
    while (n >= 100) {
        const Unsigned q = n / 100;
        const unsigned pair = static_cast<unsigned>(n - q * 100) * 2;
        n = q;
        *--end = DigitPairs[pair + 1];
        *--end = DigitPairs[pair];
    }
    if (n >= 10) {
        const unsigned pair = static_cast<unsigned>(n) * 2;
        *--end = DigitPairs[pair + 1];
        *--end = DigitPairs[pair];
    } else {
        *--end = static_cast<char>('0' + n);
    }
    return end;
}

inline int digitCount(unsigned long long n) {
    if (n <= 0xFFFFFFFFULL) {
        // The bit length times log10(2) (1233 / 4096) is the count or one
        // more; one comparison tells which.
        static constexpr uint32_t Powers[] = {1,      10,      100,      1000,      10000,
                                              100000, 1000000, 10000000, 100000000, 1000000000};
        const uint32_t m = static_cast<uint32_t>(n) | 1;
        const int t = (std::bit_width(m) * 1233) >> 12;
        return t + 1 - (m < Powers[t] ? 1 : 0);
    }
    int count = 1;
    for (; n >= 10000; n /= 10000) count += 4;
    return count + (n >= 10) + (n >= 100) + (n >= 1000);
}

inline unsigned long long magnitudeOf(long long v) {
    return v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
}

// The digits of n at `at`, `count` of them; returns their end. Table values
// fit 32 bits, whose division is cheaper.
inline char* putDigits(char* at, unsigned long long n, int count) {
    char* end = at + count;
    if (n <= 0xFFFFFFFFULL)
        putDigitsBefore(end, static_cast<uint32_t>(n));
    else
        putDigitsBefore(end, n);
    return end;
}

}  // namespace integer_forms

inline char* putCompactInteger(char* at, long long v) {
    using namespace integer_forms;
    const unsigned long long n = magnitudeOf(v);
    if (v < 0) *at++ = '-';
    // Pin numbers and the like: one or two digits, without counting them.
    if (n < 10) {
        *at = static_cast<char>('0' + n);
        return at + 1;
    }
    if (n < 100) {
        std::memcpy(at, DigitPairs + 2 * n, 2);
        return at + 2;
    }
    return putDigits(at, n, digitCount(n));
}

inline char* putStringInteger(char* at, long long v) {
    if (v >= 0) *at++ = ' ';
    return putCompactInteger(at, v);
}

// The picture form of a value that does not fit the narrow fast case below.
char* putPictureIntegerWide(char* at, int places, long long v);

// A value too wide for its places gives the overflow form: "%" and the free
// format without its leading blank.
inline char* putPictureInteger(char* at, int places, long long v) {
    // A table's columns are narrow and its values fit them: the blanks go
    // down in one store and the digits are written from the column's end.
    constexpr int Narrow = 8;
    static_assert(Narrow <= IntegerFormRoom);
    constexpr long long Fits[Narrow + 1] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
    if (places < 1 || places > Narrow) return putPictureIntegerWide(at, places, v);
    if (v >= Fits[places] || v <= -Fits[places - 1]) {
        // Too wide for its places: the overflow form.
        *at++ = '%';
        at = putCompactInteger(at, v);
        *at++ = ' ';
        return at;
    }
    std::memset(at, ' ', Narrow);
    char* start = integer_forms::putDigitsBefore(at + places, static_cast<uint32_t>(integer_forms::magnitudeOf(v)));
    if (v < 0) start[-1] = '-';
    return at + places;
}

}  // namespace zeb
