/*
 * Checks that formatFor picks a format by the text after the path's last dot, in either case.
 */
#include "fig/formats.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

TEST(ZebfigFormats, ExtensionsChooseTheFormat) {
    EXPECT_EQ(formatFor("out/loop.tikz")->extension, "tikz");
    EXPECT_EQ(formatFor("LOOP.PDF")->extension, "pdf");
    EXPECT_EQ(formatFor("a.b/loop.eps")->extension, "eps");
    EXPECT_EQ(formatFor("loop.tex")->extension, "tex");
    EXPECT_EQ(formatFor("loop.ps")->extension, "ps");
    EXPECT_EQ(formatFor("loop.hpg")->extension, "hpg");
    // Only the last extension counts: bak names no format, though tikz precedes it.
    EXPECT_EQ(formatFor("loop.tikz.bak"), nullptr);
    EXPECT_EQ(formatFor("a.pdf/loop"), nullptr);  // the dot of a folder is no extension
}

}  // namespace
}  // namespace zeb
