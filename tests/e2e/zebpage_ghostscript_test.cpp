// ZEBPAGE's output through the real Ghostscript, with support/zebdefns.ps.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "zeblat_run.h"

namespace zeb::e2e {
namespace {

// A grey page from Ghostscript's pgmraw device, one point a pixel.
struct Page {
    int width = 0, height = 0;
    std::string pixels;
    bool ink(int px, int py) const {
        if (px < 0 || py < 0 || px >= width || py >= height) return false;
        return static_cast<unsigned char>(pixels[static_cast<size_t>(py * width + px)]) < 128;
    }
};

Page readPgm(const std::string& data) {
    Page page;
    size_t at = 0;
    auto token = [&]() {
        for (;;) {
            while (at < data.size() && std::isspace(static_cast<unsigned char>(data[at]))) ++at;
            if (at >= data.size() || data[at] != '#') break;
            while (at < data.size() && data[at] != '\n') ++at;  // a comment line
        }
        size_t start = at;
        while (at < data.size() && !std::isspace(static_cast<unsigned char>(data[at]))) ++at;
        return data.substr(start, at - start);
    };
    if (token() != "P5") return page;
    page.width = std::atoi(token().c_str());
    page.height = std::atoi(token().c_str());
    token();  // maximum value
    ++at;     // the single blank before the pixels
    page.pixels = data.substr(at);
    if (page.pixels.size() < static_cast<size_t>(page.width * page.height)) page.width = page.height = 0;
    return page;
}

std::string ghostscript(const fs::path& dir, const std::string& device, const std::string& ps,
                        const std::string& output, int& status) {
    fs::copy_file(fs::path(ZEB_SUPPORT_DIR) / "zebdefns.ps", dir / "zebdefns.ps",
                  fs::copy_options::overwrite_existing);
    const ProgramRun run = runShell(
        dir, "gs -q -dSAFER --permit-file-read=zebdefns.ps -dBATCH -dNOPAUSE -sPAPERSIZE=a4 -r72 "
             "-sDEVICE=" + device + " -sOutputFile=" + output + " " + ps);
    status = run.status;
    return run.out;
}

// Where a model point lands on the page with the default layout of
// zebdefns.ps: the preview window -159..160 x -99..100 at 0.5 mm a unit,
// centred across an A4 page, 20 mm below its top.
struct DefaultLayout {
    double unit = 0.5 * 72 / 25.4;
    double left = (595 - 320 * unit) / 2;
    double bottom = 842 - 20 * 72 / 25.4 - 200 * unit;
    int px(double x) const { return int(std::lround(left + (x + 159) * unit)); }
    int py(double y) const { return int(std::lround(842 - (bottom + (y + 99) * unit))); }
};

int inkIn(const Page& page, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
        for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) n += page.ink(x, y);
    return n;
}

TEST(ZebpageGhostscript, RichModelDrawsWhereTheDiagramIs) {
    const fs::path dir = scratchDir("gs-rich");
    fs::copy_file(fixture("zeblat_rich.zem"), dir / "rich.zem");
    const ProgramRun run = runProgram("zebpage", dir, {"rich", "", "", "", "", "", "", "", "", ""});
    ASSERT_EQ(run.status, 0) << run.out;
    int status = -1;
    const std::string out = ghostscript(dir, "pgmraw", "rich.ps", "rich.pgm", status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(out.find("Error"), std::string::npos) << out;
    const Page page = readPgm(readFile(dir / "rich.pgm"));
    ASSERT_EQ(page.width, 595);
    ASSERT_EQ(page.height, 842);

    const DefaultLayout at;
    // Block 3 spans -40..-20 x -6..6 and shows its title inside.
    EXPECT_GT(inkIn(page, at.px(-38), at.py(-4), at.px(-22), at.py(4)), 10);
    // Its outline: the left edge is drawn.
    EXPECT_GT(inkIn(page, at.px(-40) - 1, at.py(-3), at.px(-40) + 1, at.py(3)), 3);
    // The wire from the junction at (0, 0) down to the corner at (0, -40).
    EXPECT_GT(inkIn(page, at.px(0) - 1, at.py(-30), at.px(0) + 1, at.py(-10)), 10);
    // The circle of radius 10 at (60, -50): its rim, not its centre.
    EXPECT_GT(inkIn(page, at.px(69), at.py(-52), at.px(71), at.py(-48)), 0);
    EXPECT_EQ(inkIn(page, at.px(57), at.py(-53), at.px(63), at.py(-47)), 0);
    // Nothing far outside the diagram (x -120..85, y -65..65 with its texts).
    int outside = 0;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) {
            const bool inside = x >= at.px(-140) && x <= at.px(110) && y >= at.py(85) && y <= at.py(-85);
            if (!inside) outside += page.ink(x, y);
        }
    EXPECT_EQ(outside, 0);
}

TEST(ZebpageGhostscript, TextsWithParenthesesAndBackslashesStayIntact) {
    const fs::path dir = scratchDir("gs-texts");
    fs::copy_file(fixture("zebpage_texts.zem"), dir / "texts.zem");
    const ProgramRun run = runProgram("zebpage", dir, {"texts", "", "", "", "", "", "", "", "", ""});
    ASSERT_EQ(run.status, 0) << run.out;
    int status = -1;
    const std::string text = ghostscript(dir, "txtwrite", "texts.ps", "-", status);
    ASSERT_EQ(status, 0) << text;
    EXPECT_NE(text.find("a(b"), std::string::npos) << text;
    EXPECT_NE(text.find("c)d\\e"), std::string::npos) << text;
    EXPECT_NE(text.find("x) show (y"), std::string::npos) << text;
}

// Every size the writer can name sets the text to the system's factor of the
// normal size, the one the editor draws with and the converters' option list
// shows; "HUGE", the size of the label code \H, is the editor's Huge.
TEST(ZebpageGhostscript, TextSizesHaveTheSystemsFactors) {
    struct Size {
        const char* name;
        double factor;
    };
    const Size sizes[] = {{"tiny", 0.687},   {"scriptsize", 0.811}, {"footnotesize", 0.856},
                          {"small", 0.938},  {"normalsize", 1},     {"large", 1.1},
                          {"Large", 1.24},   {"huge", 1.87},        {"Huge", 2.65},
                          {"HUGE", 2.65}};
    const fs::path dir = scratchDir("gs-sizes");
    std::string program = "(zebdefns.ps) run 12 defpointsize\n";
    for (const Size& s : sizes)
        program += std::string(s.name) + " zebcursize zebunitpt mul zebpt div =\n";
    writeFile(dir / "sizes.ps", program);
    int status = -1;
    const std::string out = ghostscript(dir, "nullpage", "sizes.ps", "-", status);
    ASSERT_EQ(status, 0) << out;
    std::istringstream lines(out);
    for (const Size& s : sizes) {
        double shown = -1;
        ASSERT_TRUE(lines >> shown) << s.name << "\n" << out;
        EXPECT_NEAR(shown, s.factor, 1e-4) << s.name;
    }
}

// A label that begins with "!" calls the procedure of its first two
// characters; the macro file defines every one, also "!" alone.
TEST(ZebpageGhostscript, BangLabelsCallTheirProcedures) {
    const fs::path dir = scratchDir("gs-bang");
    writeFile(dir / "bang.zem",
              "ZEBEDIT Model File. File version\r\n1.0\r\n"
              "El   1      0      0  0  0 0 6  Lab\r\n s !\r\n"
              "El   2     20      0  0  0 0 6  Lab\r\n s !Q and more\r\n\r\n"
              "WIRES: Element,Pin => Element,pin. Outputs=pin 1. Inputs=any pin.\r\n");
    const ProgramRun run = runProgram("zebpage", dir, {"bang", "", "", "", "", "", "", "", "", ""});
    ASSERT_EQ(run.status, 0) << run.out;
    int status = -1;
    const std::string text = ghostscript(dir, "txtwrite", "bang.ps", "-", status);
    ASSERT_EQ(status, 0) << text;
    EXPECT_EQ(text.find("Error"), std::string::npos) << text;
    EXPECT_NE(text.find("!  !Q"), std::string::npos) << text;
    EXPECT_EQ(text.find("more"), std::string::npos) << text;
}

// "!" labels whose second character is a PostScript delimiter, and texts
// beyond ASCII: UTF-8 ("café naïve"), ISO Latin-1 ("Köln") and the PC
// character the editor's keyboard stores for "ü" ("grün"). The page is drawn
// without an error and its text reads as typed.
TEST(ZebpageGhostscript, BangDelimitersAndAccentedTextsPrint) {
    const fs::path dir = scratchDir("gs-oddtexts");
    fs::copy_file(fixture("zeb_odd_texts.zem"), dir / "oddtexts.zem");
    const ProgramRun run =
        runProgram("zebpage", dir, {"oddtexts", "", "", "", "", "y", "", "", "", ""});
    ASSERT_EQ(run.status, 0) << run.out;
    int status = -1;
    const std::string text = ghostscript(dir, "txtwrite", "oddtexts.ps", "-", status);
    ASSERT_EQ(status, 0) << text;
    EXPECT_EQ(text.find("Error"), std::string::npos) << text;
    for (const char* shown : {"!(", "!)", "!{", "!}", "![", "!]", "!<", "!>", "!/", "!%", "!\\",
                              "café naïve", "Köln", "grün", "a\\b_1", "50%", "s^n+1"}) {
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    }
}

TEST(ZebpageGhostscript, OverriddenLayoutWithFrameAndClipRenders) {
    const fs::path dir = scratchDir("gs-layout");
    fs::copy_file(fixture("zeblat_rich.zem"), dir / "rich.zem");
    const std::vector<std::string> answers = {
        "rich", "", "", "y", "120", "", "y", "10", "20", "", "y", "-110 70 -80 80", "", "",
        "", "y", "", "12", "\\large"};
    const ProgramRun run = runProgram("zebpage", dir, answers);
    ASSERT_EQ(run.status, 0) << run.out;
    const std::string ps = readFile(dir / "rich.ps");
    EXPECT_NE(ps.find(" clipsize\r\n"), std::string::npos);
    EXPECT_NE(ps.find("\r\nframe\r\n"), std::string::npos);
    int status = -1;
    const std::string out = ghostscript(dir, "pgmraw", "rich.ps", "rich.pgm", status);
    ASSERT_EQ(status, 0) << out;
    const Page page = readPgm(readFile(dir / "rich.pgm"));
    ASSERT_GT(page.width, 0);
    EXPECT_GT(inkIn(page, 0, 0, page.width - 1, page.height - 1), 100);
}

// Under -dSAFER the picture's own  (zebdefns.ps) run  reads the current
// folder only. Naming the macro file first, from wherever it is installed,
// draws the same page in a folder that has no copy of it.
TEST(ZebpageGhostscript, MacroFileNamedFirstServesAPictureInAnotherFolder) {
    const fs::path dir = scratchDir("gs-elsewhere");
    fs::copy_file(fixture("zeblat_rich.zem"), dir / "rich.zem");
    const ProgramRun run = runProgram("zebpage", dir, {"rich", "", "", "", "", "", "", "", "", ""});
    ASSERT_EQ(run.status, 0) << run.out;
    int status = -1;
    const std::string beside = ghostscript(dir, "pgmraw", "rich.ps", "beside.pgm", status);
    ASSERT_EQ(status, 0) << beside;
    fs::remove(dir / "zebdefns.ps");

    const std::string gs = "gs -q -dSAFER -dBATCH -dNOPAUSE -sPAPERSIZE=a4 -r72 -sDEVICE=pgmraw ";
    const ProgramRun alone = runShell(dir, gs + "-sOutputFile=alone.pgm rich.ps");
    EXPECT_NE(alone.out.find("invalidfileaccess"), std::string::npos) << alone.out;

    const std::string defs = quoted((fs::path(ZEB_SUPPORT_DIR) / "zebdefns.ps").string());
    const ProgramRun first = runShell(dir, gs + "-sOutputFile=first.pgm " + defs + " rich.ps");
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(first.out.find("Error"), std::string::npos) << first.out;
    const std::string page = readFile(dir / "first.pgm");
    EXPECT_GT(inkIn(readPgm(page), 0, 0, 594, 841), 100);
    EXPECT_EQ(page, readFile(dir / "beside.pgm"));
}

}  // namespace
}  // namespace zeb::e2e
