// An independent HPGL interpreter reads zebplot's plot and draws it where the
// diagram is.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "zebplot_run.h"

namespace zebplot_test {
namespace {

// A binary PBM picture: true is ink.
struct Bitmap {
    int width = 0, height = 0;
    std::vector<bool> ink;
    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height &&
               ink[static_cast<size_t>(y) * width + x];
    }
};

Bitmap readPbm(const std::string& data) {
    Bitmap bitmap;
    size_t pos = 0;
    auto token = [&]() {
        while (pos < data.size()) {
            if (data[pos] == '#') {
                while (pos < data.size() && data[pos] != '\n') ++pos;
            } else if (std::isspace(static_cast<unsigned char>(data[pos]))) {
                ++pos;
            } else {
                break;
            }
        }
        const size_t start = pos;
        while (pos < data.size() && !std::isspace(static_cast<unsigned char>(data[pos]))) ++pos;
        return data.substr(start, pos - start);
    };
    if (token() != "P4") return bitmap;
    bitmap.width = std::stoi(token());
    bitmap.height = std::stoi(token());
    ++pos;  // the single blank after the header
    const int rowBytes = (bitmap.width + 7) / 8;
    if (data.size() < pos + static_cast<size_t>(rowBytes) * bitmap.height) return Bitmap{};
    bitmap.ink.resize(static_cast<size_t>(bitmap.width) * bitmap.height);
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            const unsigned char byte =
                static_cast<unsigned char>(data[pos + static_cast<size_t>(y) * rowBytes + x / 8]);
            bitmap.ink[static_cast<size_t>(y) * bitmap.width + x] = (byte >> (7 - x % 8)) & 1;
        }
    }
    return bitmap;
}

// hp2xx is asked to show plotter units 0..3190 x 0..1990 (the plot's scaled
// range) one to one, 200 mm wide at 150 dpi; so a model point maps to a pixel
// by the plot's own mapping and that scale.
constexpr double Dpi = 150, WidthMm = 200;
constexpr double PixelsPerUnit = WidthMm / 3190.0 * Dpi / 25.4;
int pixelX(double modelX) { return static_cast<int>((10 * modelX + 1595) * PixelsPerUnit); }
int pixelY(double modelY) { return static_cast<int>((1990 - (10 * modelY + 995)) * PixelsPerUnit); }

// Ink anywhere within `radius` pixels of the model point.
bool inkNear(const Bitmap& b, double x, double y, int radius = 4) {
    const int px = pixelX(x), py = pixelY(y);
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            if (b.at(px + dx, py + dy)) return true;
        }
    }
    return false;
}

// Pixels of ink inside a model rectangle.
int inkIn(const Bitmap& b, double x1, double y1, double x2, double y2) {
    int count = 0;
    for (int py = pixelY(y2); py <= pixelY(y1); ++py) {
        for (int px = pixelX(x1); px <= pixelX(x2); ++px) count += b.at(px, py);
    }
    return count;
}

class ZebplotHp2xx : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(haveTool("hp2xx")) << "hp2xx is needed (tools/install-deps installs it)";
        dir = freshDir("hp2xx");
        fs::copy_file(fixture("feedback.zem"), dir / "feedback.zem");
        const RunResult run = runZebplot(dir, "feedback\n\n");
        ASSERT_EQ(run.status, 0) << run.output;
        const std::string command = "cd " + quoted(dir) +
                                    " && hp2xx -m pbm -d 150 -w 200 -W 3190 -H 1990 -x 0 -X 3190"
                                    " -y 0 -Y 1990 -f feedback.pbm feedback.hpg > hp2xx.log 2>&1";
        status = std::system(command.c_str());
        log = readFile(dir / "hp2xx.log");
        picture = readPbm(readFile(dir / "feedback.pbm"));
    }
    static fs::path dir;
    static int status;
    static std::string log;
    static Bitmap picture;
};
fs::path ZebplotHp2xx::dir;
int ZebplotHp2xx::status = -1;
std::string ZebplotHp2xx::log;
Bitmap ZebplotHp2xx::picture;

TEST_F(ZebplotHp2xx, ReadsThePlotWithoutComplaint) {
    EXPECT_EQ(status, 0) << log;
    EXPECT_NE(log.find("HPGL command(s) ignored: 0"), std::string::npos) << log;
    EXPECT_NE(log.find("Unexpected event(s):  0"), std::string::npos) << log;
    EXPECT_EQ(log.find("rror"), std::string::npos) << log;
    // hp2xx draws each circle ("CI") starting with a zero-length segment and
    // says so; that is the only warning allowed.
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        const size_t w = line.find("Warning");
        if (w == std::string::npos) continue;
        EXPECT_EQ(line.substr(w), "Warning: Zero line segment length -- skipped") << log;
    }
    // The scaled range is the whole window: nothing drawn lies outside it.
    EXPECT_NE(log.find("Coordinate range: (0, 0) ... (3190, 1990)"), std::string::npos) << log;
}

TEST_F(ZebplotHp2xx, InkWhereTheDiagramIs) {
    ASSERT_GT(picture.width, 1000) << "no picture read";
    struct Point {
        const char* what;
        double x, y;
    };
    const Point drawn[] = {
        {"block top edge", -10, 8},      {"block bottom edge", 10, -8},
        {"block left edge", -16, 3},     {"block right edge", 16, -3},
        {"summer circle top", -60, 4},   {"summer circle left", -64, 0},
        {"input chevron", -101, 1},      {"output chevron", 99, -1},
        {"junction", 50, 1},             {"input wire", -80, 0},
        {"feedback wire", 0, -40},       {"feedback riser", -60, -20},
        {"wire to output", 75, 0},       {"block text", 0, 0},
        {"label text", 0, 40},
    };
    for (const Point& p : drawn) EXPECT_TRUE(inkNear(picture, p.x, p.y)) << p.what;

    // Between the elements, where nothing is drawn.
    EXPECT_EQ(inkIn(picture, -50, 10, -20, 30), 0) << "above the summer";
    EXPECT_EQ(inkIn(picture, 20, -35, 45, -5), 0) << "inside the loop";
}

TEST_F(ZebplotHp2xx, NoInkFarOutsideTheDiagram) {
    ASSERT_GT(picture.width, 1000) << "no picture read";
    EXPECT_GT(inkIn(picture, -159, -99, 160, 100), 500);
    EXPECT_EQ(inkIn(picture, -159, -99, -110, 100), 0) << "left of the input";
    EXPECT_EQ(inkIn(picture, 110, -99, 160, 100), 0) << "right of the output";
    EXPECT_EQ(inkIn(picture, -159, 55, 160, 100), 0) << "above the label";
    EXPECT_EQ(inkIn(picture, -159, -99, 160, -50), 0) << "below the feedback wire";
}

}  // namespace
}  // namespace zebplot_test
