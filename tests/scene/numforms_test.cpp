/*
 * Pins the text forms of numbers, first against literal strings and then against each other. The
 * early tests fix what the form functions return for chosen values. A later one takes those
 * functions as the reference for appendNumber and putNumber, which get a value paired with a cut.
 * The last expects a ZebError for infinities and NaN.
 */
#include "scene/numforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "base/error.h"

namespace zeb {
namespace {

// One value and its expected texts: s is the whole form, f5 and f6 keep at most five and six
// characters, counting the sign place. The cut drops digits without rounding, so .3478260934352875
// gives " .347" and " .3478", and 12345 loses its last digit in f5.
struct FormCase {
    double value;
    const char* s;
    const char* f5;
    const char* f6;
};

TEST(NumberForms, StringFormAndItsCuts) {
    const FormCase cases[] = {
        {40, " 40", " 40", " 40"},
        {-8, "-8", "-8", "-8"},
        {12.5, " 12.5", " 12.5", " 12.5"},
        {0.75, " .75", " .75", " .75"},
        {double(1.0714285f), " 1.071428537368774", " 1.07", " 1.071"},
        {double(0.3478261f), " .3478260934352875", " .347", " .3478"},
        {12345, " 12345", " 1234", " 12345"},
        {-60, "-60", "-60", "-60"},
        {0, " 0", " 0", " 0"},
        // Below 0.1 the cuts come from fixed notation, not from " 7.500000298023224E-002".
        {double(0.075f), " 7.500000298023224E-002", " .075", " .0750"},
        {double(0.09756f), " 9.756000339984894E-002", " .097", " .0975"},
        {double(-0.075f), "-7.500000298023224E-002", "-.075", "-.0750"},
        {0.001, " 1E-003", " .001", " .001"},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(formS(c.value), c.s);
        EXPECT_EQ(formF5(c.value), c.f5);
        EXPECT_EQ(formF6(c.value), c.f6);
    }
}

TEST(NumberForms, PrintFormAndUnsignedText) {
    EXPECT_EQ(formN(10), " 10 ");
    EXPECT_EQ(formN(-3), "-3 ");
    EXPECT_EQ(formT(1), "1");
    EXPECT_EQ(formT(123), "123");
    // The sign is dropped, not replaced by a space.
    EXPECT_EQ(formT(-5), "5");
}

TEST(NumberForms, FixedNotationLeavesOtherFormsAlone) {
    // Large values keep their exponent here; only the small ones differ from formS, which gives "
    // 1E-003" for 0.001.
    EXPECT_EQ(fixedStringForm(1e16), " 1E+016");
    EXPECT_EQ(fixedStringForm(0.5), " .5");
    EXPECT_EQ(fixedStringForm(0.05), " .05");
}

// Writers append the forms to the line they build or lay them out in a
// buffer; the text must be the one the form functions give, over every path
// of the formatter (integers, fixed form, exponent forms either way, rounding
// at 16 digits, cuts that end at the point or inside the exponent).
TEST(NumberForms, AppendedFormsAreTheFormTexts) {
    // Neighbours sit on both sides of a change of form, such as 9999999999999998 and 1e16, or
    // 0.09999999999999999 and 0.1.
    const double values[] = {0, -0.0, 1, -1, 4, 40, -8, 99999, 100000, -123456, 12345.5,
                             1e15 - 1, 1e15, -1e15, 9999999999999998.0, 1e16, -1e16, 1e20, 1e300,
                             0.5, -0.5, 0.1, -0.1, 0.09999999999999999, 0.075f, -0.075f, 0.001,
                             -0.00012345, 1e-5, 1e-300, 5e-324, double(1.0714285f), double(0.3478261f),
                             double(-359.99f), 2.0 / 3.0, -1234.5678, 0.25, 1.5e-7};
    const std::string prefix = "\\put(";
    for (double v : values) {
        SCOPED_TRACE(v);
        const struct {
            NumberText n;
            std::string form;
        } forms[] = {{numS(v), formS(v)}, {numF5(v), formF5(v)}, {numF6(v), formF6(v)},
                     {numN(v), formN(v)}, {numT(v), formT(v)}};
        for (const auto& f : forms) {
            // Starting from a non-empty line shows that appending keeps the text already there.
            std::string line = prefix;
            appendNumber(line, f.n);
            EXPECT_EQ(line, prefix + f.form) << "cut " << static_cast<int>(f.n.cut);
            char room[NumberRoom];
            const char* end = putNumber(room, f.n);
            // The length comes from the returned end pointer, so the check does not rely on a
            // terminating zero.
            EXPECT_EQ(std::string(room, static_cast<size_t>(end - room)), f.form) << "cut " << static_cast<int>(f.n.cut);
        }
    }
}

TEST(NumberForms, AppendingANumberThatIsNotFiniteFailsAsTheFormsDo) {
    // NaN compares false with every number, so a plain range check that stops the infinities could
    // let it through.
    for (double v : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
        for (NumberCut cut : {NumberCut::S, NumberCut::F5, NumberCut::F6, NumberCut::N, NumberCut::T}) {
            std::string line;
            EXPECT_THROW(appendNumber(line, {v, cut}), ZebError);
            char room[NumberRoom];
            EXPECT_THROW(putNumber(room, {v, cut}), ZebError);
        }
        EXPECT_THROW(formS(v), ZebError);
    }
}

}  // namespace
}  // namespace zeb
