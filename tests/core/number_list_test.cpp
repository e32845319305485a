#include "core/number_list.h"
#include "tests/common/case_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zeb {
namespace {

struct ListCase {
    std::string text;
    std::optional<std::vector<double>> expected;
};

class NumberListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(NumberListTest, ReadsCoefficientsOrRefuses) {
    const ListCase& c = GetParam();
    EXPECT_EQ(parseNumberList(c.text), c.expected) << "text: \"" << c.text << "\"";
}

using List = std::vector<double>;
INSTANTIATE_TEST_SUITE_P(
    Texts, NumberListTest,
    ::testing::Values(
        ListCase{"[1 2 1]", List{1, 2, 1}}, ListCase{"1 2 1", List{1, 2, 1}},
        ListCase{"[1, 0.5]", List{1, 0.5}}, ListCase{"3", List{3}}, ListCase{"-3", List{-3}},
        ListCase{" [ 1  -2.5e1 +.5 ] ", List{1, -25, 0.5}}, ListCase{"[1,2 ,3]", List{1, 2, 3}},
        ListCase{"[1 0 0]", List{1, 0, 0}}, ListCase{"1.", List{1}},
        ListCase{"", std::nullopt}, ListCase{"[]", std::nullopt}, ListCase{"[ ]", std::nullopt},
        ListCase{"[1 2", std::nullopt}, ListCase{"1 2]", std::nullopt}, ListCase{"K", std::nullopt},
        ListCase{"[1 K]", std::nullopt}, ListCase{"conv([1 1],[1 2])", std::nullopt},
        ListCase{"1-2", std::nullopt}, ListCase{"2*3", std::nullopt}, ListCase{"1e", std::nullopt},
        ListCase{"inf", std::nullopt}, ListCase{"nan", std::nullopt}, ListCase{"0x10", std::nullopt},
        ListCase{"[1,,2]", std::nullopt}, ListCase{"[,1]", std::nullopt}, ListCase{".", std::nullopt},
        ListCase{"[[1 2]]", std::nullopt}, ListCase{"-", std::nullopt}), zeb::testkit::CaseName());

}  // namespace
}  // namespace zeb
