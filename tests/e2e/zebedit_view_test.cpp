// zebedit's two views headless: the classic 640x350 frame stays the default
// of headless runs and screenshots; --view modern (and F5) paints the drawing
// at 1280x960 with anti-aliased lines, typeset texts and crisp text screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/common/png_pixels.h"
#include "tests/e2e/zebedit_run.h"

namespace zebedit_test {
namespace {

using zeb::testkit::RgbaImage;

// A failed read is recorded with EXPECT_TRUE because the ASSERT macros need a void function. The
// test therefore goes on with whatever readPng left in the image, and callers that assert the
// width stop there.
RgbaImage screenshot(const fs::path& png) {
    RgbaImage image;
    std::string error;
    EXPECT_TRUE(zeb::testkit::readPng(png.string(), image, error)) << png << ": " << error;
    return image;
}

// Packs red, green and blue into one 24-bit number, so (1, 2, 3) becomes 0x010203, and lets the
// set drop repeats. Alpha is left out: two pixels differing only in alpha count as one colour.
size_t distinctColours(const RgbaImage& image) {
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4)
        colours.insert(uint32_t(image.rgba[i]) << 16 | uint32_t(image.rgba[i + 1]) << 8 | image.rgba[i + 2]);
    return colours.size();
}

// Runs the loop example with a script and returns its screenshot.
RgbaImage loopShot(const std::string& name, const std::string& keys, const std::vector<std::string>& flags,
                   const std::string& model = {}) {
    // The name becomes part of the folder's name, so two shots compared within one test are given
    // different names.
    const fs::path dir = freshDir("view-" + name);
    // An empty model stands for the example. Other text is saved under the same file name, so the
    // command line is alike for both.
    if (model.empty()) fs::copy_file(sourceFile("examples/loop.zem"), dir / "loop.zem");
    else writeFile(dir / "loop.zem", model);
    // The screenshot item is appended directly, so non-empty keys must end with a newline; "key
    // F5" without one would run into it as "key F5screenshot shot.png".
    writeFile(dir / "k.keys", keys + "screenshot shot.png\n");
    std::vector<std::string> args = {"--script", "k.keys"};
    args.insert(args.end(), flags.begin(), flags.end());
    args.insert(args.end(), {"loop.zem", "-ec"});
    const RunResult r = runZebedit(dir, args);
    EXPECT_EQ(r.status, 0) << name << ": " << r.output;
    return screenshot(dir / "shot.png");
}

TEST(ZebeditView, HeadlessRunsKeepTheClassicFrameUnlessTheModernViewIsAsked) {
    struct Case {
        const char* name;
        std::string keys;
        std::vector<std::string> flags;
        int width, height;
    };
    // Each F5 switches to the other view, whichever one the flags chose, so two presses end at the
    // starting size.
    const Case cases[] = {
        {"default", "", {}, 640, 350},
        {"classic", "", {"--view", "classic"}, 640, 350},
        {"modern", "", {"--view=modern"}, 1280, 960},
        {"F5 from classic", "key F5\n", {}, 1280, 960},
        {"F5 from modern", "key F5\n", {"--view", "modern"}, 640, 350},
        {"F5 twice", "key F5\nkey F5\n", {}, 640, 350},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RgbaImage shot = loopShot(c.name, c.keys, c.flags);
        EXPECT_EQ(shot.width, c.width);
        EXPECT_EQ(shot.height, c.height);
    }
}

TEST(ZebeditView, TheModernViewIsAWhiteSheetWithAntiAliasedInk) {
    const RgbaImage modern = loopShot("sheet", "", {"--view", "modern"});
    ASSERT_EQ(modern.width, 1280);
    size_t white = 0, black = 0;
    for (int y = 0; y < modern.height; ++y) {
        for (int x = 0; x < modern.width; ++x) {
            const int d = modern.darkness(x, y);
            if (d == 0) ++white;
            if (d > 200) ++black;
        }
    }
    // The cast makes the whole product size_t, and multiplying by 8 before dividing by 10 matters,
    // as 8 / 10 alone is 0 in integers. For 1280 x 960 the bound is 983040 pixels.
    EXPECT_GT(white, size_t(modern.width) * modern.height * 8 / 10) << "mostly white";
    EXPECT_GT(black, 500u) << "the drawing's lines and the message line";
    // Smooth edges and type: far more shades than the classic frame's 16 colours.
    EXPECT_GT(distinctColours(modern), 40u);
    EXPECT_LE(distinctColours(loopShot("sheet-classic", "", {})), 16u);
}

TEST(ZebeditView, TextScreensAreDrawnInCrispTypeKeepingTheirRows) {
    // The help's first page: a text screen.
    const RgbaImage modern = loopShot("help-modern", "type h\n", {"--view", "modern"});
    const RgbaImage classic = loopShot("help-classic", "type h\n", {});
    ASSERT_EQ(modern.width, 1280);
    EXPECT_GT(distinctColours(modern), 16u) << "anti-aliased type";
    // The same rows hold text in both: a row of 1/25 of the height has ink
    // in the modern view exactly when its row in the classic frame has.
    auto rowsWithInk = [](const RgbaImage& image) {
        std::vector<bool> rows;
        const double rowHeight = image.height / 25.0;
        // The top left pixel serves as the background, which lets one test work on light and dark
        // screens alike. It holds only while no ink reaches that corner.
        const uint8_t* corner = &image.rgba[0];
        for (int r = 0; r < 25; ++r) {
            bool ink = false;
            for (int y = int(r * rowHeight); y < int((r + 1) * rowHeight) && !ink; ++y) {
                for (int x = 0; x < image.width && !ink; ++x) {
                    const uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
                    ink = p[0] != corner[0] || p[1] != corner[1] || p[2] != corner[2];
                }
            }
            rows.push_back(ink);
        }
        return rows;
    };
    const std::vector<bool> inModern = rowsWithInk(modern), inClassic = rowsWithInk(classic);
    // Two blank pictures would also have equal rows, so the classic page must first show text in
    // more than 10 of its 25.
    EXPECT_GT(std::count(inClassic.begin(), inClassic.end(), true), 10);
    EXPECT_EQ(inModern, inClassic);
}

TEST(ZebeditView, ABlocksTypesetSetTextStandsInsideTheBlock) {
    const std::string loop = readFile(sourceFile("examples/loop.zem"));
    std::string greek = loop;
    const size_t at = greek.find("\n s G\r\n");
    ASSERT_NE(at, std::string::npos);
    // Replaces the five characters from the newline to the G; the line's own \r\n stays in place.
    greek.replace(at, 5, "\n s $\\alpha_1$");
    const RgbaImage plain = loopShot("title-G", "", {"--view", "modern"});
    const RgbaImage alpha = loopShot("title-alpha", "", {"--view", "modern"}, greek);
    ASSERT_EQ(plain.width, alpha.width);
    // Only the title differs, and only inside the block (16 x 10 units, some
    // 70 x 45 pixels at the view's scale).
    int x1 = plain.width, y1 = plain.height, x2 = -1, y2 = -1, differing = 0;
    for (int y = 0; y < plain.height; ++y) {
        for (int x = 0; x < plain.width; ++x) {
            // Small shifts in shade, below 40, don't count as a difference.
            if (std::abs(plain.darkness(x, y) - alpha.darkness(x, y)) < 40) continue;
            ++differing;
            // The box starts inside out (x1 at the width, x2 at -1), so the first differing pixel
            // sets all four sides.
            x1 = std::min(x1, x);
            y1 = std::min(y1, y);
            x2 = std::max(x2, x);
            y2 = std::max(y2, y);
        }
    }
    // Has to come before the size checks: with no differing pixel x2 - x1 would be -1 - 1280 =
    // -1281 and pass them.
    ASSERT_GT(differing, 20) << "the Set text was not drawn";
    EXPECT_LT(x2 - x1, 60);
    EXPECT_LT(y2 - y1, 40);
}

TEST(ZebeditView, BlocksShowNumAndDenAsAFractionWhenAsked) {
    const RgbaImage titles = loopShot("blocks-titles", "", {"--view", "modern"});
    const RgbaImage fraction = loopShot("blocks-fraction", "", {"--view", "modern", "--blocks", "fraction"});
    int differing = 0;
    // Any difference in darkness adds one, with no threshold as in the Set text's test.
    for (int y = 0; y < titles.height; ++y)
        for (int x = 0; x < titles.width; ++x) differing += titles.darkness(x, y) != fraction.darkness(x, y);
    EXPECT_GT(differing, 50);
}

TEST(ZebeditView, AnUnknownViewOrBlocksModeIsAUsageError) {
    for (const std::vector<std::string>& flags :
         {std::vector<std::string>{"--view", "fancy"}, std::vector<std::string>{"--blocks", "pie"},
          std::vector<std::string>{"--view"}}) {
        // The flags are the whole command line here, with neither script nor model. The last case
        // ends right after --view, its value missing.
        const fs::path dir = freshDir("view-usage");
        const RunResult r = runZebedit(dir, flags);
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find("usage:"), std::string::npos) << r.output;
    }
}

}  // namespace
}  // namespace zebedit_test
