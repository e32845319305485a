/*
 * Passes texts to parseNumberList and compares the outcome with an exact vector of doubles or with
 * std::nullopt. The rows at the end become the parameters of one suite, so the single test body
 * runs once per row and reports each row separately. Blanks, commas or a mix may separate the
 * numbers, and the brackets may be left out, but only as a pair. A text with one bad element is
 * refused whole, with no partial list.
 */
#include "core/number_list.h"
#include "tests/common/case_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zeb {
namespace {

using zeb::testkit::PrintTo;

struct ListCase {
    const char* name;
    std::string text;
    // An empty optional means refusal. Even "[]" expects it, so no row expects an empty vector.
    std::optional<std::vector<double>> expected;
};

class NumberListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(NumberListTest, ReadsCoefficientsOrRefuses) {
    const ListCase& c = GetParam();
    // Optionals match when both are empty or both hold equal vectors. The doubles are compared
    // exactly, without a tolerance.
    EXPECT_EQ(parseNumberList(c.text), c.expected) << "text: \"" << c.text << "\"";
}

using List = std::vector<double>;
INSTANTIATE_TEST_SUITE_P(
    Texts, NumberListTest,
    ::testing::Values(
        ListCase{"BracketedWithBlanks", "[1 2 1]", List{1, 2, 1}},
        ListCase{"BlanksWithoutBrackets", "1 2 1", List{1, 2, 1}},
        ListCase{"Commas", "[1, 0.5]", List{1, 0.5}},
        ListCase{"OneNumber", "3", List{3}},
        ListCase{"OneNegativeNumber", "-3", List{-3}},
        ListCase{"BlanksAroundAnExponentAndSigns", " [ 1  -2.5e1 +.5 ] ", List{1, -25, 0.5}},
        ListCase{"CommasAndBlanksMixed", "[1,2 ,3]", List{1, 2, 3}},
        ListCase{"TrailingZeros", "[1 0 0]", List{1, 0, 0}},
        ListCase{"TrailingDot", "1.", List{1}},
        ListCase{"Empty", "", std::nullopt},
        ListCase{"EmptyBrackets", "[]", std::nullopt},
        ListCase{"BlankInBrackets", "[ ]", std::nullopt},
        ListCase{"UnclosedBracket", "[1 2", std::nullopt},
        ListCase{"ClosingBracketOnly", "1 2]", std::nullopt},
        ListCase{"AName", "K", std::nullopt},
        ListCase{"ANameInTheList", "[1 K]", std::nullopt},
        ListCase{"AFunctionCall", "conv([1 1],[1 2])", std::nullopt},
        ListCase{"ADifference", "1-2", std::nullopt},
        ListCase{"AProduct", "2*3", std::nullopt},
        ListCase{"ExponentWithoutDigits", "1e", std::nullopt},
        ListCase{"Infinity", "inf", std::nullopt},
        ListCase{"NotANumber", "nan", std::nullopt},
        ListCase{"Hexadecimal", "0x10", std::nullopt},
        ListCase{"TwoCommas", "[1,,2]", std::nullopt},
        ListCase{"LeadingComma", "[,1]", std::nullopt},
        ListCase{"ALoneDot", ".", std::nullopt},
        ListCase{"NestedBrackets", "[[1 2]]", std::nullopt},
        ListCase{"ALoneMinus", "-", std::nullopt}), zeb::testkit::CaseName());

}  // namespace
}  // namespace zeb
