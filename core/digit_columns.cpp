/*
 * Sorts 32 characters into digit, blank and minus masks and stores the digits' values, which the
 * header's layout check and fieldValue then work on. With SSE2 two halves of sixteen columns are
 * classified and joined; otherwise the plain loop does it all.
 */
#include "core/digit_columns.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zeb {

void classifyColumnsOneByOne(const char* from, ColumnClasses& c) {
    // The loop only sets bits, so the masks must start at zero; values needs no clearing because
    // each entry is written.
    c.digits = c.blanks = c.minus = 0;
    for (int i = 0; i < 32; ++i) {
        const unsigned char ch = static_cast<unsigned char>(from[i]);
        const bool digit = ch >= '0' && ch <= '9';
        c.digits |= static_cast<uint32_t>(digit) << i;
        c.blanks |= static_cast<uint32_t>(ch == ' ') << i;
        c.minus |= static_cast<uint32_t>(ch == '-') << i;
        c.values[i] = digit ? static_cast<uint8_t>(ch - '0') : 0;
    }
}

#if defined(__SSE2__)

namespace {

// Sixteen columns: their masks and the digits' values.
struct Sixteen {
    uint32_t digits, blanks, minus;
};

inline Sixteen classifySixteen(const char* from, uint8_t* values) {
    const __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i value = _mm_sub_epi8(text, _mm_set1_epi8('0'));
    // A digit's value is at most 9 as an unsigned byte; everything else wraps above.
    const __m128i nine = _mm_set1_epi8(9);
    // '7' becomes 7, its maximum with 9 is 9, and it passes; a blank wraps to 240 (32 - 48), stays
    // 240 and fails.
    const __m128i digit = _mm_cmpeq_epi8(_mm_max_epu8(value, nine), nine);
    // This store needs a 16-byte boundary, which alignas(16) on values gives at offsets 0 and 16.
    _mm_store_si128(reinterpret_cast<__m128i*>(values), _mm_and_si128(value, digit));
    return {static_cast<uint32_t>(_mm_movemask_epi8(digit)),
            static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(text, _mm_set1_epi8(' ')))),
            static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(text, _mm_set1_epi8('-'))))};
}

}  // namespace

void classifyColumns(const char* from, ColumnClasses& c) {
    const Sixteen low = classifySixteen(from, c.values);
    const Sixteen high = classifySixteen(from + 16, c.values + 16);
    // Each half fills only its low 16 bits, so column 16, bit 0 of the high half, lands on bit 16.
    c.digits = low.digits | high.digits << 16;
    c.blanks = low.blanks | high.blanks << 16;
    c.minus = low.minus | high.minus << 16;
}

#else

void classifyColumns(const char* from, ColumnClasses& c) { classifyColumnsOneByOne(from, c); }

#endif

}  // namespace zeb
