// The framebuffer's place in a window: whole factors per axis, the shape
// nearest 4:3, centred; a window too small for 1x1 shrinks it to 4:3.
#include "platform/frame_fit.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

namespace zeb {
namespace {

struct Fit {
    const char* what;
    int windowW, windowH, frameW, frameH;
    int sx, sy;  // 0, 0: the frame is shrunk to 4:3
};

const Fit kFits[] = {
    {"exactly the frame", 640, 350, 640, 350, 1, 1},
    {"the editor's default window under 1280x1024", 1024, 768, 640, 350, 1, 1},
    {"full HD: 2x3 is 1280x1050, nearly 4:3", 1920, 1080, 640, 350, 2, 3},
    {"1280x1024: 2x2 is nearer 4:3 than 1x2", 1280, 1024, 640, 350, 2, 2},
    {"4K: 4x6 beats the square-pixel 6x6", 3840, 2160, 640, 350, 4, 6},
    {"a tall window: 4x6 beats 4x8", 3000, 3000, 640, 350, 4, 6},
    {"a wide, low window", 2000, 400, 640, 350, 1, 1},
    {"the two-colour 640x200 frame doubles its rows", 1024, 768, 640, 200, 1, 2},
    {"the 720x348 frame", 1600, 1200, 720, 348, 2, 3},
    {"narrower than the frame", 600, 800, 640, 350, 0, 0},
    {"lower than the frame", 1280, 300, 640, 350, 0, 0},
};

class FrameFitTest : public ::testing::TestWithParam<Fit> {};

TEST_P(FrameFitTest, WholeFactorsNearestFourByThreeCentred) {
    const Fit& c = GetParam();
    const FrameRect r = fitFrame(c.windowW, c.windowH, c.frameW, c.frameH);
    EXPECT_GE(r.x, 0);
    EXPECT_GE(r.y, 0);
    EXPECT_LE(r.x + r.w, c.windowW);
    EXPECT_LE(r.y + r.h, c.windowH);
    EXPECT_LE(std::abs((c.windowW - r.w) - 2 * r.x), 1) << "centred across";
    EXPECT_LE(std::abs((c.windowH - r.h) - 2 * r.y), 1) << "centred down";
    if (c.sx == 0) {
        EXPECT_LE(std::abs(r.w * 3 - r.h * 4), 4) << "shrunk to 4:3: " << r.w << "x" << r.h;
        EXPECT_TRUE(r.w == c.windowW || r.h == c.windowH) << "as large as the window allows";
        return;
    }
    EXPECT_EQ(r.w, c.sx * c.frameW);
    EXPECT_EQ(r.h, c.sy * c.frameH);
}

INSTANTIATE_TEST_SUITE_P(Windows, FrameFitTest, ::testing::ValuesIn(kFits), [](const auto& info) {
    std::string name;
    for (const char ch : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

// No pair of factors that fits the window has a shape nearer 4:3 and is
// at least as large on both axes: the chosen pair is never beaten outright.
TEST(FrameFit, NoFittingPairIsBothNearerFourByThreeAndNoSmaller) {
    const auto error = [](double w, double h) { return std::abs(std::log(w * 3 / (h * 4))); };
    for (int windowW = 640; windowW <= 4000; windowW += 97) {
        for (int windowH = 350; windowH <= 3000; windowH += 89) {
            const FrameRect r = fitFrame(windowW, windowH, 640, 350);
            ASSERT_EQ(r.w % 640, 0);
            ASSERT_EQ(r.h % 350, 0);
            const double chosen = error(r.w, r.h);
            for (int sx = r.w / 640; sx <= windowW / 640; ++sx) {
                for (int sy = r.h / 350; sy <= windowH / 350; ++sy) {
                    EXPECT_FALSE(error(sx * 640, sy * 350) < chosen - 1e-9)
                        << windowW << "x" << windowH << ": " << sx << "x" << sy << " beats " << r.w / 640 << "x"
                        << r.h / 350;
                }
            }
        }
    }
}

}  // namespace
}  // namespace zeb
