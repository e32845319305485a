// Whole numbers in fixed columns: every word over a small alphabet, read
// eight columns at once, must give what a column-by-column reading gives.
#include "core/digit_columns.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace zeb {
namespace {

// The plain reading of one field: blanks, an optional "-", digits to the end.
bool referenceRead(const std::string& field, long& value) {
    size_t i = 0;
    while (i < field.size() && field[i] == ' ') ++i;
    const bool negative = i < field.size() && field[i] == '-';
    if (negative) ++i;
    if (i == field.size()) return false;
    long n = 0;
    for (; i < field.size(); ++i) {
        if (field[i] < '0' || field[i] > '9') return false;
        n = n * 10 + (field[i] - '0');
    }
    value = negative ? -n : n;
    return true;
}

// Calls visit(word) for every eight-character word whose columns marked '*'
// in `vary` run over `alphabet`; the others are taken from `fixed`.
template <typename Visit>
void everyWord(const std::string& alphabet, const char* vary, const char* fixed, Visit visit) {
    std::string word(fixed, 8);
    std::vector<int> varying;
    for (int i = 0; i < 8; ++i)
        if (vary[i] == '*') varying.push_back(i);
    std::vector<size_t> digit(varying.size(), 0);
    for (;;) {
        for (size_t k = 0; k < varying.size(); ++k) word[static_cast<size_t>(varying[k])] = alphabet[digit[k]];
        visit(word);
        size_t k = 0;
        while (k < digit.size() && ++digit[k] == alphabet.size()) digit[k++] = 0;
        if (k == digit.size()) break;
    }
}

// One field of Width columns from column First, the columns around it
// ignored by the layout and filled with characters that would spoil it.
template <int First, int Width>
void checkOneField(const std::string& alphabet, const char* pattern, const char* vary, const char* fixed) {
    char layoutPattern[9];
    std::memcpy(layoutPattern, pattern, 9);
    const ColumnLayout layout = columnLayout(layoutPattern);
    everyWord(alphabet, vary, fixed, [&](const std::string& word) {
        long expected = 0;
        const bool ok = referenceRead(word.substr(First, Width), expected);
        const ColumnWord columns(word.data());
        ASSERT_EQ(columns.holds(layout), ok) << '"' << word << '"';
        if (ok) {
            ASSERT_EQ((columns.value<First, Width>()), expected) << '"' << word << '"';
        }
    });
}

// Blanks, signs, digits at both ends of their range, the characters on
// either side of the digits in ASCII, and bytes above 127 whose low seven
// bits are a digit or a blank.
const std::string Alphabet = std::string(" -0189/:+") + '\xb5' + '\xa0';

TEST(DigitColumns, EveryNarrowFieldReadsAsColumnByColumn) {
    checkOneField<7, 1>(Alphabet, ".......#", ".......*", "1-34567x");
    checkOneField<0, 2>(Alphabet, "##......", "**......", "xxxxxxxx");
    checkOneField<3, 2>(Alphabet, "...##...", "...**...", "-9 xx9 -");
    checkOneField<2, 4>(Alphabet, "..####..", "..****..", "El    -1");
}

TEST(DigitColumns, EveryWideFieldOverFewerCharacters) {
    checkOneField<0, 6>(" -0459/:", "######..", "******..", "xxxxxx12");
    checkOneField<2, 6>(" -7", "..######", "..******", "--xxxxxx");
    checkOneField<0, 8>(" -09x", "########", "********", "xxxxxxxx");
}

// A word of three fields with blanks between and after (the size columns of
// an element line): well-formed exactly when each field reads and each blank
// column holds a blank.
TEST(DigitColumns, SeveralFieldsAndTheirSeparators) {
    const ColumnLayout layout = columnLayout("## ## # ");
    everyWord(" -07x", "********", "        ", [&](const std::string& word) {
        long w = 0, h = 0, d = 0;
        const bool ok = referenceRead(word.substr(0, 2), w) && referenceRead(word.substr(3, 2), h) &&
                        referenceRead(word.substr(6, 1), d) && word[2] == ' ' && word[5] == ' ' && word[7] == ' ';
        const ColumnWord columns(word.data());
        ASSERT_EQ(columns.holds(layout), ok) << '"' << word << '"';
        if (ok) {
            ASSERT_EQ((columns.value<0, 2>()), w) << '"' << word << '"';
            ASSERT_EQ((columns.value<3, 2>()), h) << '"' << word << '"';
            ASSERT_EQ((columns.value<6, 1>()), d) << '"' << word << '"';
        }
    });
}

}  // namespace
}  // namespace zeb
