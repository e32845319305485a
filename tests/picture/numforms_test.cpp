/*
 * Checks how numbers become text: a full form, the same cut to at most five or six characters, a
 * form with a trailing blank and an unsigned one. Values written as double(...f) show the extra
 * digits that single precision brings along.
 */
#include "picture/numforms.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

// The sign column counts towards the width of a cut: " 12345" fits six characters but becomes "
// 1234" in five.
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
    // The sign is dropped, not replaced by a blank.
    EXPECT_EQ(formT(-5), "5");
}

TEST(NumberForms, FixedNotationLeavesOtherFormsAlone) {
    // A value this large keeps its exponent even in fixed notation.
    EXPECT_EQ(fixedStringForm(1e16), " 1E+016");
    EXPECT_EQ(fixedStringForm(0.5), " .5");
    EXPECT_EQ(fixedStringForm(0.05), " .05");
}

}  // namespace
}  // namespace zeb
