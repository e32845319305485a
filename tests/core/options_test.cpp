// Options: substring search, values, the adapter table and its overrides,
// modsize limits, and the dialog of an empty command line.
#include "core/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "core/model.h"

namespace zeb {
namespace {


TEST(Options, PresentAndValueBySubstringSearch) {
    const Options o = parseOptions("-#300 -X10 model-Y7.zem -TTx");
    // The text is padded with a blank on both sides, so the last value also ends at a blank.
    EXPECT_EQ(o.optionString, " -#300 -X10 model-Y7.zem -TTx ");
    EXPECT_EQ(o.value("-#", 200), 300);
    EXPECT_EQ(o.value("-X", 8), 10);
    EXPECT_EQ(o.value("-Y", 5), 7);  // found inside another word, value up to the next blank
    EXPECT_EQ(o.value("-Q", 42), 42);
    EXPECT_TRUE(o.present("-TT"));
    EXPECT_FALSE(o.present("-tt"));  // case-sensitive
    // "-TTx" contains "-TT", and that is enough to switch typesetting off.
    EXPECT_FALSE(o.typesetting);
    EXPECT_EQ(o.defaultHalfHeight, 7);

    // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. An option that is
    // present without a readable number gives 0, not the default; in "-X 9" the blank ends the
    // value before the 9. Huge numbers stop at the largest 32-bit int.
    const struct {
        const char* tail;
        int value;
    } values[] = {{"-X2.5", 2}, {"-X3.5", 4}, {"-X-4", -4}, {"-Xabc", 0}, {"-X", 0}, {"-X 9", 0}, {"-X1e2", 100},
                  {"-X99999999999999", 2147483647}};
    // The fallback 8 is not among the expected results, so a row that wrongly used it would fail.
    for (const auto& v : values) EXPECT_EQ(parseOptions(v.tail).value("-X", 8), v.value) << v.tail;
}

// Without the option the size is 200; otherwise it is held between 50 and Model::MaxModsize.
// "-#abc" reads as 0 and is therefore raised to 50.
TEST(Options, ModsizeLimits) {
    const struct {
        const char* tail;
        int modsize;
    } cases[] = {{"", 200}, {"-#20", 50}, {"-#abc", 50}, {"-#0", 50}, {"-#-300", 50}, {"-#50", 50},
                 {"-#1000", 1000}, {"-#32000", 32000}, {"-#32001", Model::MaxModsize}, {"-#1e9", Model::MaxModsize}};
    for (const auto& c : cases) EXPECT_EQ(parseOptions(c.tail).modsize, c.modsize) << c.tail;

    // The message appears only above the limit; exactly 32000 yields none.
    EXPECT_EQ(capMessages(parseOptions("-#40000")),
              std::vector<std::string>{"Modsize above 32000 does not fit the tables. Using 32000 "});
    EXPECT_TRUE(capMessages(parseOptions("-#32000")).empty());
}

TEST(Options, BlockHalfSizesBeyondSixteenBitsAreCappedWithAMessage) {
    // itemw and itemh are 16-bit columns: a larger -X or -Y must not wrap
    // round to some other size when a block is placed.
    const struct {
        const char* tail;
        // An option that is not given keeps its default, 8 for the width and 5 for the height.
        int halfWidth, halfHeight;
        // The X message comes before the Y message. A negative number has its sign where a
        // positive one has a blank, hence "value-99999". 1e12 is first limited to 2147483647, and
        // the message shows that number.
        std::vector<std::string> messages;
    } cases[] = {
        {"-X32767 -Y-32768", 32767, -32768, {}},
        {"-X40000", 32767, 5, {"-X value 40000 does not fit the tables. Using 32767 "}},
        {"-Y-99999", 8, -32768, {"-Y value-99999 does not fit the tables. Using-32768 "}},
        {"-X1e12 -Y70000", 32767, 32767,
         {"-X value 2147483647 does not fit the tables. Using 32767 ",
          "-Y value 70000 does not fit the tables. Using 32767 "}},
    };
    for (const auto& c : cases) {
        const Options o = parseOptions(c.tail);
        EXPECT_EQ(o.defaultHalfWidth, c.halfWidth) << c.tail;
        EXPECT_EQ(o.defaultHalfHeight, c.halfHeight) << c.tail;
        EXPECT_EQ(capMessages(o), c.messages) << c.tail;
    }
}

// The adapter options are tested in a fixed order, so their order in the text does not matter:
// "-em -hc" still gives the em row. Overrides then replace single fields of the chosen row, and a
// given 0 counts, as "-GB0" shows.
TEST(Options, AdapterRowsAndOverrides) {
    const struct {
        const char* tail;
        // Filled by position, with each background before its foreground: -AF14 -AB2 appears as 2,
        // 14.
        DisplaySettings d;
    } cases[] = {
        {"", {0, 0, 7, 2, 0, 7, 0, 0}},
        {"-cg", {0, 0, 7, 2, 0, 7, 0, 0}},
        {"-hc", {0, 0, 7, 3, 0, 7, 0, 0}},
        {"-em", {0, 0, 7, 10, 0, 7, 0, 0}},
        {"-ec", {0, 1, 63, 9, 1, 63, 1, 0}},
        {"-ec -em", {0, 1, 63, 9, 1, 63, 1, 0}},  // ec is tested last and wins
        {"-em -hc", {0, 0, 7, 10, 0, 7, 0, 0}},
        {"-ec -CC", {0, 1, 63, 9, 1, 63, 1, 1}},
        {"-em -AM3 -AF14 -AB2 -GM9 -GF12 -GB4", {3, 2, 14, 9, 4, 12, 0, 0}},
        {"-ec -GB0", {0, 1, 63, 9, 0, 63, 1, 0}},
    };
    // The fields are compared one by one, so a new field needs its own line here.
    for (const auto& c : cases) {
        const DisplaySettings d = parseOptions(c.tail).display;
        EXPECT_EQ(d.alphaMode, c.d.alphaMode) << c.tail;
        EXPECT_EQ(d.alphaBack, c.d.alphaBack) << c.tail;
        EXPECT_EQ(d.alphaFore, c.d.alphaFore) << c.tail;
        EXPECT_EQ(d.graphicsMode, c.d.graphicsMode) << c.tail;
        EXPECT_EQ(d.graphicsBack, c.d.graphicsBack) << c.tail;
        EXPECT_EQ(d.graphicsFore, c.d.graphicsFore) << c.tail;
        EXPECT_EQ(d.paletteFlag, c.d.paletteFlag) << c.tail;
        EXPECT_EQ(d.colourFlag, c.d.colourFlag) << c.tail;
    }
}

TEST(Options, OtherFlagsAndDefaults) {
    // An adapter option alone keeps emptyCommandLine false and leaves the settings below at their
    // defaults.
    const Options none = parseOptions("-cg");
    EXPECT_TRUE(none.typesetting);
    EXPECT_EQ(none.textDisplay, 1);
    EXPECT_EQ(none.defaultHalfWidth, 8);
    EXPECT_EQ(none.defaultHalfHeight, 5);
    EXPECT_FALSE(none.emptyCommandLine);
    const Options all = parseOptions("-OO -TT -X12 -Y3");
    EXPECT_FALSE(all.typesetting);
    EXPECT_EQ(all.textDisplay, -1);
    EXPECT_EQ(all.defaultHalfWidth, 12);
    EXPECT_EQ(all.defaultHalfHeight, 3);
}

}  // namespace
}  // namespace zeb
