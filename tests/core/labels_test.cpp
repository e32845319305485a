// Label codes: the split of justification and size codes, and the check of
// drawable characters.
#include "core/labels.h"

#include <gtest/gtest.h>

#include <string>

#include "base/error.h"

namespace zeb {
namespace {


// One label text and its expected split. A justify of -3 stands for no justification code, a size
// of 0 for no size code, and rest is what remains to be drawn.
struct SplitCase {
    const char* text;
    int justify;
    char size;
    const char* rest;
};

// At most one justification code is taken, then at most one size code, and the remainder stays
// untouched. "\>\LOut" gives -6, then 'L', then "Out"; in "\L\>x" the size code ends the search,
// so "\>x" stays in the text.
TEST(LabelCodes, JustificationThenSizeOnlyInThatOrder) {
    const SplitCase cases[] = {
        {"\\>\\LOut", -6, 'L', "Out"},
        {"\\<\\tx", 0, 't', "x"},
        {"\\L\\>x", -3, 'L', "\\>x"},      // a justification code after a size code is text
        {"\\q abc", -3, 0, "\\q abc"},     // not a code at all
        {"plain", -3, 0, "plain"},
        {"", -3, 0, ""},
        {"\\<\\S", 0, 'S', ""},            // codes only
        {"\\>", -6, 0, ""},
        {"\\", -3, 0, "\\"},               // a lone backslash
        {"\\<\\<x", 0, 0, "\\<x"},         // only one justification code
        {"\\H\\tx", -3, 'H', "\\tx"},      // only one size code
        {"a\\<b", -3, 0, "a\\<b"},         // codes count only at the start
        {"\\s", -3, 's', ""},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.text);
        const LabelCodes codes = splitLabel(c.text);
        EXPECT_EQ(codes.justify, c.justify);
        EXPECT_EQ(codes.size, c.size);
        EXPECT_EQ(codes.text, c.rest);
    }
}

// Case matters: "\s" is scriptsize at 0.561, "\S" is small at 0.649. A text without a code keeps
// size 0, and sizeScale and sizeName must map that 0 to the same values as 's'.
TEST(LabelCodes, EachSizeCodeHasItsScaleAndName) {
    struct SizeCase {
        const char* text;
        double scale;
        const char* name;
    };
    const SizeCase cases[] = {
        {"\\tx", 0.474, "tiny"},        {"\\sx", 0.561, "scriptsize"}, {"\\fx", 0.592, "footnotesize"},
        {"\\Sx", 0.649, "small"},       {"\\nx", 0.691, "normalsize"}, {"\\lx", 0.76, "large"},
        {"\\Lx", 0.862, "Large"},       {"\\hx", 1.296, "huge"},       {"\\Hx", 1.833, "Huge"},
        {"x", 0.561, "scriptsize"},  // no code: the default
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.text);
        const LabelCodes codes = splitLabel(c.text);
        EXPECT_EQ(codes.text, "x");
        // The scale is compared with a tolerance of a few rounding units, the name by its
        // characters rather than by its address.
        EXPECT_DOUBLE_EQ(sizeScale(codes.size), c.scale);
        EXPECT_STREQ(sizeName(codes.size), c.name);
    }
}

TEST(CharacterCheck, PrintableRangeIsDrawn) {
    for (int code : {32, 65, 48, 122}) EXPECT_TRUE(drawableCharacter(code)) << code;
}

TEST(CharacterCheck, OthersAreReplacedByQuestionMarkWithAWarningLine) {
    const struct {
        int code;
        const char* warning;
    } cases[] = {
        {123, "ASCII character #  123  being replaced by  ? "},
        {31, "ASCII character #  31  being replaced by  ? "},
        {0, "ASCII character #  0  being replaced by  ? "},
        {233, "ASCII character #  233  being replaced by  ? "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_FALSE(drawableCharacter(c.code));
        EXPECT_EQ(replacedCharacterMessage(c.code), c.warning);
    }
}

}  // namespace
}  // namespace zeb
