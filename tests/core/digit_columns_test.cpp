// Whole numbers in fixed columns: the classes of 32 columns taken at once
// must be those taken one by one, and every field over a small alphabet must
// read as a column-by-column reading reads it.
#include "core/digit_columns.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace zeb {
namespace {

// Blanks, signs, digits at both ends of their range, the characters on
// either side of the digits in ASCII, and bytes above 127 whose low seven
// bits are a digit or a blank.
const std::string Alphabet = std::string(" -0189/:+") + '\xb5' + '\xa0' + '\xb0';

TEST(DigitColumns, ClassesTakenAtOnceAreThoseTakenOneByOne) {
    std::mt19937 random(7);
    std::string text(32, ' ');
    for (int round = 0; round < 20000; ++round) {
        for (char& ch : text)
            ch = round % 2 ? Alphabet[random() % Alphabet.size()] : static_cast<char>(random() % 256);
        ColumnClasses fast, plain;
        classifyColumns(text.data(), fast);
        classifyColumnsOneByOne(text.data(), plain);
        ASSERT_EQ(fast.digits, plain.digits) << text;
        ASSERT_EQ(fast.blanks, plain.blanks) << text;
        ASSERT_EQ(fast.minus, plain.minus) << text;
        ASSERT_EQ(std::memcmp(fast.values, plain.values, 32), 0) << text;
    }
}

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

// Calls visit(text) for every text whose columns First to First + Width - 1
// run over `alphabet`; the other columns are taken from `around`.
template <typename Visit>
void everyField(const std::string& alphabet, int first, int width, const std::string& around, Visit visit) {
    std::string text = around;
    std::vector<size_t> digit(static_cast<size_t>(width), 0);
    for (;;) {
        for (int k = 0; k < width; ++k) text[static_cast<size_t>(first + k)] = alphabet[digit[static_cast<size_t>(k)]];
        visit(text);
        size_t k = 0;
        while (k < digit.size() && ++digit[k] == alphabet.size()) digit[k++] = 0;
        if (k == digit.size()) break;
    }
}

// One field in a layout that looks at nothing else, the columns around it
// filled with characters that would spoil it.
template <int First, int Width>
void checkOneField(const std::string& alphabet) {
    char pattern[33];
    std::memset(pattern, '.', 32);
    std::memset(pattern + First, '#', Width);
    pattern[32] = '\0';
    const ColumnLayout layout = columnLayout(pattern);
    const std::string around = "-9-9-9-9-9-9-9-9-9-9-9-9-9-9-9-9";
    everyField(alphabet, First, Width, around, [&](const std::string& text) {
        long expected = 0;
        const bool ok = referenceRead(text.substr(First, Width), expected);
        ColumnClasses c;
        classifyColumns(text.data(), c);
        ASSERT_EQ(holdsLayout(c, layout), ok) << '"' << text << '"';
        if (ok) {
            ASSERT_EQ((fieldValue<First, Width>(c)), expected) << '"' << text << '"';
        }
    });
}

TEST(DigitColumns, EveryNarrowFieldReadsAsColumnByColumn) {
    checkOneField<0, 1>(Alphabet);
    checkOneField<31, 1>(Alphabet);
    checkOneField<21, 2>(Alphabet);
    checkOneField<2, 4>(Alphabet);
    checkOneField<5, 3>(Alphabet);
}

TEST(DigitColumns, EveryWideFieldOverFewerCharacters) {
    checkOneField<7, 6>(" -0459/:");
    checkOneField<26, 6>(" -7x");
    checkOneField<0, 8>(" -09x");
    checkOneField<24, 8>(" -09x");
}

// The size columns of an element line, three fields with blanks between and
// after: well-formed exactly when each field reads and each blank column
// holds a blank.
TEST(DigitColumns, SeveralFieldsAndTheirSeparators) {
    constexpr ColumnLayout layout = columnLayout(".....................## ## # ...");
    const std::string around(32, 'x');
    everyField(" -07x", 21, 8, around, [&](const std::string& text) {
        long w = 0, h = 0, d = 0;
        const bool ok = referenceRead(text.substr(21, 2), w) && referenceRead(text.substr(24, 2), h) &&
                        referenceRead(text.substr(27, 1), d) && text[23] == ' ' && text[26] == ' ' &&
                        text[28] == ' ';
        ColumnClasses c;
        classifyColumns(text.data(), c);
        ASSERT_EQ(holdsLayout(c, layout), ok) << '"' << text << '"';
        if (ok) {
            ASSERT_EQ((fieldValue<21, 2>(c)), w) << '"' << text << '"';
            ASSERT_EQ((fieldValue<24, 2>(c)), h) << '"' << text << '"';
            ASSERT_EQ((fieldValue<27, 1>(c)), d) << '"' << text << '"';
        }
    });
}

}  // namespace
}  // namespace zeb
