// Names for the cases of parameterised tests, so that a list or a failure
// shows "Move/MoveCases.Run/EscLeavesElement" and the case's name rather
// than a number and the raw bytes of the case.
//
//   INSTANTIATE_TEST_SUITE_P(Move, MoveCases, ::testing::Values(...), zeb::testkit::CaseName());
//
// and, in the test file's namespace, `using zeb::testkit::PrintTo;`.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace zeb::testkit {

template <typename Case>
concept NamedCase = requires(const Case& c) { std::string_view(c.name); };

// A case's own name (its `name` member, or the text of a string case) with
// every character a test name may not hold made "_"; the case's number for
// any other case.
struct CaseName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        std::string name;
        if constexpr (NamedCase<Case>) {
            name = std::string(std::string_view(info.param.name));
        } else if constexpr (std::is_convertible_v<Case, std::string_view>) {
            name = std::string(std::string_view(info.param));
        }
        if (name.empty()) return std::to_string(info.index);
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    }
};

// How GoogleTest prints a named case: its name.
template <NamedCase Case>
void PrintTo(const Case& c, std::ostream* out) {
    *out << std::string_view(c.name);
}

}  // namespace zeb::testkit
