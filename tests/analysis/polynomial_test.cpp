// Polynomials for the transfer functions: exact products and quotients, roots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "analysis/polynomial.h"

namespace zeb {
namespace {

TEST(Polynomial, ProductsAndExactQuotientsOfSmallIntegersAreExact) {
    const Polynomial a = fromDescending({1, 3});       // s + 3
    const Polynomial b = fromDescending({2, -1, 5});   // 2 s^2 - s + 5
    const Polynomial ab = a * b;
    // Coefficients are stored lowest power first: (s + 3)(2 s^2 - s + 5) = 2 s^3 + 5 s^2 + 2 s +
    // 15.
    EXPECT_EQ(ab.c, (std::vector<double>{15, 2, 5, 2}));
    EXPECT_EQ(exactQuotient(ab, a).c, b.c);
    EXPECT_EQ(exactQuotient(ab, b).c, a.c);
    EXPECT_TRUE((a - a).isZero());
    // Leading zeros must not count: this is 4 s + 1, of degree 1.
    EXPECT_EQ(fromDescending({0, 0, 4, 1}).degree(), 1);
    EXPECT_TRUE(fromDescending({0, 0}).isZero());
}

TEST(Polynomial, RootsOfWidelySpreadFactorsAreFoundToRoundingAccuracy) {
    // (s + 1e-3)(s - 2)(s + 1e4)(s^2 + 2 s + 5), and two roots at 0
    const std::vector<Complex> expected = {{-1e-3, 0}, {2, 0}, {-1e4, 0}, {-1, 2}, {-1, -2}, {0, 0}, {0, 0}};
    const Polynomial p = fromRoots(expected, 3.0);
    const std::vector<Complex> found = roots(p);
    ASSERT_EQ(found.size(), expected.size());
    for (const Complex& r : expected) {
        const auto near = std::find_if(found.begin(), found.end(), [&](Complex f) {
            // Roots may come in any order. The tolerance is relative above magnitude 1 and
            // absolute below it: 1e-8 for -1e4, 1e-12 for -1e-3.
            return std::abs(f - r) <= 1e-12 * std::max(1.0, std::abs(r));
        });
        EXPECT_NE(near, found.end()) << r;
    }
    EXPECT_DOUBLE_EQ(p.lead(), 3.0);
    // Two roots at 0 make s^2 a factor, so the two lowest coefficients must be exactly zero.
    EXPECT_EQ(p.c[0], 0.0);
    EXPECT_EQ(p.c[1], 0.0);
}

}  // namespace
}  // namespace zeb
