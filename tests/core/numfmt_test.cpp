// Number forms: free format, print/string/compact forms, pictures, zones.
#include "core/numfmt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "base/error.h"

namespace zeb {
namespace {

struct FreeCase {
    double value;
    // The whole output, outer blanks included: a blank or a minus sign comes first and a blank
    // comes last.
    const char* text;
};

// The rows pin the switch between plain and exponent form: from 0.1 up to just below 10^16 a value
// prints plainly, and outside that range a nonzero value gets an exponent with a sign and three
// digits. Thus 0.1 gives " .1 " but 0.05 gives " 5E-002 ". Negative zero loses its sign.
TEST(FreeFormat, DoublesTable) {
    const FreeCase cases[] = {
        {0.0, " 0 "},
        {-0.0, " 0 "},
        {7, " 7 "},
        {-32768, "-32768 "},
        {32767, " 32767 "},
        {1000000, " 1000000 "},
        {12.5, " 12.5 "},
        {0.5, " .5 "},
        {-0.75, "-.75 "},
        {0.1, " .1 "},
        {0.05, " 5E-002 "},
        {-0.05, "-5E-002 "},
        {0.0123, " 1.23E-002 "},
        {1e16, " 1E+016 "},
        {1.5e20, " 1.5E+020 "},
        {9999999999999998.0, " 9999999999999998 "},  // largest double below 10^16 kept exactly
        {1e-300, " 1E-300 "},
        {2.0 / 3.0, " .6666666666666666 "},           // 16 digits, rounded (…6|63 -> 6)
        {1.0 / 3.0, " .3333333333333333 "},
        {100.25, " 100.25 "},
        {-1234.5, "-1234.5 "},
        {0.09999999999999999, " 9.999999999999999E-002 "},  // below 0.1: exponent form
        {1e23, " 9.999999999999999E+022 "},               // the double nearest 10^23 lies below it
    };
    for (const auto& c : cases) EXPECT_EQ(freeFormat(c.value), c.text) << "value " << c.value;
}

// Converting a float to double is exact, so the output shows the digits of the nearest single, not
// those typed in the source. 12.3f is 12.30000019073486328125, which 16 digits cut to
// 12.30000019073486. -2.5f is exact in binary and gains no extra digits.
TEST(FreeFormat, SinglesAreWidenedExactly) {
    EXPECT_EQ(freeFormat(12.3f), " 12.30000019073486 ");
    EXPECT_EQ(freeFormat(0.1f), " .1000000014901161 ");
    EXPECT_EQ(freeFormat(-2.5f), "-2.5 ");
    EXPECT_EQ(stringForm(12.3f), " 12.30000019073486");
}

TEST(FreeFormat, RoundsHalfToEvenAtTheSixteenthDigit) {
    // Both are exact binary values whose 17th significant digit is a 5 followed
    // by zeros: ties go to the even neighbour.
    EXPECT_EQ(freeFormat(1234567890123456.5), " 1234567890123456 ");
    // The sixteenth digit here is an odd 7, so the tie moves up to 8, while the even 6 in the line
    // above stays. Rounding halves away from zero would have turned that 6 into a 7.
    EXPECT_EQ(freeFormat(1234567890123457.5), " 1234567890123458 ");
    EXPECT_EQ(freeFormat(0.1234567890123456), " .1234567890123456 ");
}

TEST(FreeFormat, AgreesWithCorrectlyRoundedDigitsOnRandomValues) {
    // The free format must carry the correctly rounded 16 digits for any
    // magnitude; compare the digits against the C library's %.15e.
    std::mt19937_64 rng(12345);
    // The generator has a fixed seed, so a failing value comes back on the next run with the same
    // standard library.
    std::uniform_real_distribution<double> mant(-10.0, 10.0);
    std::uniform_int_distribution<int> expo(-40, 40);
    for (int i = 0; i < 20000; ++i) {
        double v = mant(rng) * std::pow(10.0, expo(rng));
        // Skips whole values, zero included. Doubles from 2^52 upward are all whole, so the
        // comparison below runs on values with a fractional part.
        if (v == std::trunc(v)) continue;
        char ref[64];
        std::snprintf(ref, sizeof ref, "%.15e", std::fabs(v));
        // "%.15e" prints one digit, the point and 15 more digits, so ref[0] and the 15 characters
        // from ref + 2 make the 16 digits without the point. 12.5 gives 1250000000000000, then 125
        // once the zeros are stripped.
        std::string refDigits = std::string(1, ref[0]) + std::string(ref + 2, 15);
        while (refDigits.size() > 1 && refDigits.back() == '0') refDigits.pop_back();
        std::string text = freeFormat(v);
        std::string digits;
        // Collects the digits before any exponent, passing over sign, point and blanks. " 12.5 "
        // gives 125, the same as the reference.
        for (char ch : text) {
            if (ch == 'E') break;
            if (ch >= '0' && ch <= '9') digits += ch;
        }
        while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
        ASSERT_EQ(digits, refDigits) << text;
        // The digit comparison ignores the sign, the place of the point and the exponent. Reading
        // both texts back covers these; the reference was printed from the absolute value, so its
        // sign is put back here.
        ASSERT_EQ(std::strtod(text.c_str(), nullptr), std::strtod(ref, nullptr) * (v < 0 ? -1 : 1))
            << text;
    }
}

TEST(FreeFormat, NonFiniteValuesAreAnOverflowError) {
    for (double v : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
        try {
            (void)freeFormat(v);
            // Reached only if freeFormat returns. The failure is not fatal, so the remaining
            // values are still tried.
            ADD_FAILURE() << "no error for " << v;
        } catch (const ZebError& e) {
            EXPECT_EQ(e.number(), err::Overflow);
        }
        EXPECT_THROW((void)pictureForm("####", v), ZebError);
        // One non-finite element makes the whole list throw, even though 1.0 before it could be
        // printed.
        EXPECT_THROW((void)compactList({1.0, v}), ZebError);
    }
}

// The forms differ in their blanks: printForm has the sign column and a trailing blank, stringForm
// drops the trailing one, and compactForm drops both. compactList joins compact forms with bare
// commas.
TEST(NumberForms, PrintStringAndCompact) {
    EXPECT_EQ(printForm(42.0), " 42 ");
    EXPECT_EQ(stringForm(42.0), " 42");
    EXPECT_EQ(stringForm(-42.0), "-42");
    EXPECT_EQ(compactForm(0.0), "0");
    EXPECT_EQ(compactForm(-3.0), "-3");
    EXPECT_EQ(compactForm(0.5), ".5");
    EXPECT_EQ(compactList({3, 1, 5, 2}), "3,1,5,2");
    EXPECT_EQ(compactList({-4, 1, 6, 3}), "-4,1,6,3");
    EXPECT_EQ(compactList({}), "");
}

struct PictureCase {
    const char* picture;
    double value;
    const char* text;
};

// The picture's length is the field width, and a minus sign uses up one of its places: -9 fits
// "##" but -5 does not fit "#". A value that is too wide comes out as '%' followed by its free
// format without the leading blank, showing the unrounded value. Fit is judged after rounding:
// 99.9996 becomes 100.000 and fills "###.###", while 999.9996 would need a fourth place before the
// point.
TEST(PictureForm, Table) {
    const PictureCase cases[] = {
        {"####", 1, "   1"},
        {"######", -40, "   -40"},
        {"##", 8, " 8"},
        {"#", 4, "4"},
        {"#", 0, "0"},
        {"###.###", 0.5, "  0.500"},
        {"###.###", -0.5, " -0.500"},
        {"###.###", 2.5, "  2.500"},
        {"#####", 2.5, "    3"},       // halves round away from zero
        {"#####", -2.5, "   -3"},
        {"#####", 3.5, "    4"},
        {"###.###", 0.0005, "  0.001"},
        {"###.###", 0.0004999, "  0.000"},
        {"###.###", 1.9999, "  2.000"},
        {"###.###", 999.9996, "%999.9996 "},  // carry adds a digit, which does not fit
        {"###.###", 99.9996, "100.000"},
        {"###.###", 12.3456789, " 12.346"},
        {"###.###", 0.05, "  0.050"},
        {"###.###", 1234.5, "%1234.5 "},
        {"##", 123, "%123 "},
        {"##", -10, "%-10 "},
        {"##", -9, "-9"},
        {"#", -5, "%-5 "},
        {"####", 10000, "%10000 "},
        {"####", 9999, "9999"},
        {"######", -32768, "-32768"},
        {"######", 1e20, "%1E+020 "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pictureForm(c.picture, c.value), c.text) << c.picture << " of " << c.value;
}

TEST(PictureForm, WorksOnTheFreeFormatDigitsOfASingle) {
    // 2.675f is 2.6749999523162842 exactly; its free format has 16 digits
    // (2.674999952316284), so the picture rounds down.
    EXPECT_EQ(pictureForm("###.##", 2.675f), "  2.67");
    EXPECT_EQ(pictureForm("###.###", 12.3f), " 12.300");
}

// The integer forms the model writer lays out in place must be the very
// texts of the general forms, overflow form included.
TEST(IntegerForms, AgreeWithTheGeneralForms) {
    // The values sit around changes in digit count and around the 16-bit and 32-bit limits. All
    // are below 2^53, so the conversion to double loses nothing.
    const long long values[] = {0, 1, -1, 9, -9, 10, 99, -99, 100, -100, 999, -999, 1000, 9999, 10000, -10000,
                                99999, -99999, 9999999, -9999999, 99999999, -99999999, 100000000,
                                32767, -32768, 123456, -999999, 1000000, 4294967295LL, 4294967296LL,
                                -4294967296LL, 999999999999999LL};
    for (long long v : values) {
        char buf[IntegerFormRoom];
        const double d = static_cast<double>(v);
        // The put functions return the length they wrote, and the string is built from that count
        // after the call has filled buf. Leftovers from an earlier, longer text therefore do not
        // show.
        EXPECT_EQ(std::string(buf, putCompactInteger(buf, v)), compactForm(d)) << v;
        EXPECT_EQ(std::string(buf, putStringInteger(buf, v)), stringForm(d)) << v;
        // Narrow pictures force the overflow form, which is longer than the picture:
        // 999999999999999 needs 17 characters with its '%' and trailing blank, and buf must hold
        // them.
        for (int places = 1; places <= 10; ++places)
            EXPECT_EQ(std::string(buf, putPictureInteger(buf, places, v)),
                      pictureForm(std::string(static_cast<size_t>(places), '#'), d))
                << v << " in " << places << " places";
    }
}

// Zones are 14 columns wide and start at 1, 15, 29, 43 and 57. A zone counts only if it fits
// entirely: at width 80 the one starting at 71 would end at 84, so column 57 already yields 0.
TEST(PrintZones, NextZoneAndLineBreak) {
    const int cases[][3] = {
        // col, width, expected next zone (0: new line)
        {1, 80, 15}, {2, 80, 15}, {14, 80, 15}, {15, 80, 29}, {30, 80, 43},
        {56, 80, 57}, {57, 80, 0}, {70, 80, 0}, {79, 80, 0}, {1, 40, 15}, {15, 40, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(nextPrintZone(c[0], c[1]), c[2]) << c[0] << "/" << c[1];
}

}  // namespace
// Unlike the free format, this form writes a zero before the point and a lower-case exponent of at
// least two digits. 999999999999 still prints plainly, while 123456789012345 has too many digits
// and is rounded to twelve with an exponent.
TEST(ReadableForm, TwelveDigitsAsAnEngineerWritesThem) {
    struct Case {
        double v;
        const char* text;
    } cases[] = {
        {0.5, "0.5"},          {-2, "-2"},           {1e-6, "1e-06"},       {1e6, "1000000"},
        {0.0444444444444444, "0.0444444444444"},     {2.0 / 3.0, "0.666666666667"},
        {1.5e12, "1.5e+12"},   {999999999999.0, "999999999999"},            {1e-4, "0.0001"},
        {1.25e-5, "1.25e-05"}, {0.0, "0"},           {-1000000.0000001, "-1000000"},
        {123456789012345.0, "1.23456789012e+14"},
    };
    for (const Case& c : cases) EXPECT_EQ(readableForm(c.v), c.text) << c.v;
}

// The exponent belongs to the first digit, not to the digit string read as an integer: "15" with
// -1 is 1.5e-1, hence 0.15. Empty digits mean zero whatever the exponent.
TEST(ReadableForm, DecimalsBeyondTheRangeOfDoubles) {
    EXPECT_EQ(readableForm(ReadableDecimal{false, "1", 600}), "1e+600");
    EXPECT_EQ(readableForm(ReadableDecimal{true, "250000000000", -500}), "-2.5e-500");
    EXPECT_EQ(readableForm(ReadableDecimal{false, "", 7}), "0");
    EXPECT_EQ(readableValue(ReadableDecimal{false, "15", -1}), 0.15);
}

}  // namespace zeb
