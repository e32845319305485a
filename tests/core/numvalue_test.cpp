// Reading numbers back from model-file fields and option values.
#include "core/numvalue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zeb {
namespace {

TEST(NumericValue, LongestNumberAtTheStartOfTheText) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* text;
        double value;
    } cases[] = {
        // integers, the usual field
        {"0", 0}, {"48", 48}, {"-48", -48}, {"   -48", -48}, {"+7", 7}, {"007", 7},
        {"123456789012345678", 123456789012345678.0},  // beyond the plain-integer path
        // fractions and exponents, also with D as some programs print it
        {"1.0", 1}, {"-1.0", -1}, {".5", 0.5}, {"5.", 5}, {"-.75", -0.75}, {"12.5", 12.5},
        {"5E-002", 0.05}, {"1E+016", 1e16}, {"2.5e3", 2500}, {"2.5D3", 2500}, {"-1d-1", -0.1},
        // the number ends where the text stops being one
        {"300abc", 300}, {"1.5.3", 1.5}, {"10,20", 10}, {"4 5", 4}, {"1e", 1}, {"1e+", 1}, {"7-", 7},
        // no number at the start
        {"", 0}, {"   ", 0}, {"abc", 0}, {"-", 0}, {"+", 0}, {".", 0}, {"-.", 0}, {"e5", 0}, {"%123", 0},
        // beyond a double
        {"1e400", inf}, {"-1e400", -inf}, {"1e-400", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(numericValue(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace zeb
