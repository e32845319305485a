// zebtf's response figures: --step, --impulse, --bode and --nyquist write
// the format their extension names, --pair chooses the functions, --time and
// --freq the axes, and what is wrong on the command line or in a pair's
// name is said with the statuses of every program.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <utility>
#include <string>

#include "tests/common/files.h"
#include "tests/common/process.h"
#include "tests/e2e/zebtf_run.h"

namespace {

namespace fs = std::filesystem;
using zeb::testkit::readFile;
using zeb::testkit::shellQuoted;

using Result = zeb::e2e::ZebtfRun;
using zeb::e2e::runZebtf;

fs::path withExamples(const std::string& name) {
    const fs::path dir = zeb::testkit::freshFolder("zebtf_plots_" + std::to_string(getpid()) + "_" + name);
    for (const char* model : {"servo.zem", "servo_open.zem", "mimo.zem"}) {
        fs::copy_file(fs::path(ZEB_SOURCE_DIR) / "examples" / model, dir / model);
    }
    return dir;
}

TEST(ZebtfPlots, EachFigureIsWrittenInTheFormatOfItsExtension) {
    const fs::path dir = withExamples("formats");
    const Result r = runZebtf(dir, "servo.zem --step s.svg --impulse i.tikz --bode b.pdf --nyquist n.eps --width 120");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("y1/u1 step: rise time"), std::string::npos) << "the text is printed as well";
    EXPECT_EQ(readFile(dir / "s.svg").rfind("<?xml", 0), 0u);
    EXPECT_NE(readFile(dir / "s.svg").find("width=\"120mm\""), std::string::npos) << "--width";
    EXPECT_NE(readFile(dir / "i.tikz").find("\\begin{axis}"), std::string::npos);
    EXPECT_EQ(readFile(dir / "b.pdf").rfind("%PDF-", 0), 0u);
    EXPECT_EQ(readFile(dir / "n.eps").rfind("%!PS-Adobe", 0), 0u);
    // The PDF is cropped to the figure: 120 mm wide (340 bp) within 2 %.
    const zeb::testkit::ShellRun info = zeb::testkit::runShell(dir, "pdfinfo b.pdf");
    const size_t at = info.output.find("Page size:");
    ASSERT_NE(at, std::string::npos) << info.output;
    const double width = std::stod(info.output.substr(at + 10));
    EXPECT_GT(width, 333);
    EXPECT_LT(width, 347);
}

// Every kind of figure is as wide as --width asks, whatever its tick texts
// take: a column figure fills the column (pdfinfo's page width in bp).
TEST(ZebtfPlots, EveryPdfFigureIsAsWideAsAsked) {
    const fs::path dir = withExamples("pdf_widths");
    for (const auto& [width, bp] : {std::pair{"84", 238.11}, std::pair{"60mm", 170.08}}) {
        const Result r = runZebtf(dir, std::string("servo.zem --step s.pdf --impulse i.pdf --bode b.pdf --nyquist n.pdf --width ") + width);
        ASSERT_EQ(r.status, 0) << r.err;
        for (const char* figure : {"s.pdf", "i.pdf", "b.pdf", "n.pdf"}) {
            const zeb::testkit::ShellRun info = zeb::testkit::runShell(dir, std::string("pdfinfo ") + figure);
            const size_t at = info.output.find("Page size:");
            ASSERT_NE(at, std::string::npos) << info.output;
            EXPECT_NEAR(std::stod(info.output.substr(at + 10)), bp, 0.005 * bp) << figure << " --width " << width;
        }
    }
}

// A figure flag given twice writes both figures: one run gives the SVG for
// the web page and the PDF for the paper.
TEST(ZebtfPlots, AFigureFlagGivenTwiceWritesBothFigures) {
    const fs::path dir = withExamples("twice");
    const Result r = runZebtf(dir, "servo.zem --step s.svg --bode b.svg --step s.tikz --bode b.tikz --nyquist n.svg --nyquist=n.tikz");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* figure : {"s.svg", "b.svg", "n.svg"}) EXPECT_EQ(readFile(dir / figure).rfind("<?xml", 0), 0u) << figure;
    for (const char* figure : {"s.tikz", "b.tikz", "n.tikz"}) {
        EXPECT_NE(readFile(dir / figure).find("\\begin{axis}"), std::string::npos) << figure;
    }
}

TEST(ZebtfPlots, PairsTimeAndFrequencyChooseWhatIsDrawn) {
    const fs::path dir = withExamples("choice");
    // mimo.zem has four pairs; one chosen, its legend-less figure names no other.
    ASSERT_EQ(runZebtf(dir, "mimo.zem --step all.svg").status, 0);
    ASSERT_EQ(runZebtf(dir, "mimo.zem --pair y2/u1 --step one.svg").status, 0);
    EXPECT_GT(readFile(dir / "all.svg").size(), readFile(dir / "one.svg").size() + 1000);
    // --time ends the axis at 3 s: its last tick label is 3; --freq sets the decades.
    ASSERT_EQ(runZebtf(dir, "servo.zem --time 3 --step t.tikz --freq 0.1:100 --bode f.tikz").status, 0);
    const std::string t = readFile(dir / "t.tikz"), f = readFile(dir / "f.tikz");
    EXPECT_NE(t.find("xticklabels={{0},{0.5},{1},{1.5},{2},{2.5},{3}}"), std::string::npos) << t.substr(0, 2000);
    const std::string decade = "10\\raisebox{0.6ex}{\\fontsize{7}{8}\\selectfont$";
    EXPECT_NE(f.find("xticklabels={{" + decade + "-1$}},{" + decade + "0$}},{" + decade + "1$}},{" + decade + "2$}}}"),
              std::string::npos) << f.substr(0, 2000);
}

TEST(ZebtfPlots, WrongRequestsAreSaidWithTheirStatus) {
    const fs::path dir = withExamples("wrong");
    std::string expr = readFile(dir / "servo.zem");
    expr.replace(expr.find(" d [1 3 2 0]"), 12, " d [1 3 2 0]+k");
    zeb::testkit::writeFile(dir / "expr.zem", expr);
    struct Case {
        const char* args;
        int status;
        const char* err;
    } cases[] = {
        {"servo.zem --step s.png", 2, "zebtf: cannot tell the format of s.png (extensions: .svg .tikz .pdf .eps)\n"},
        {"servo.zem --freq 10:1 --bode b.svg", 2, "zebtf: --freq takes LO:HI, two frequencies in rad/s with LO < HI\n"},
        {"servo.zem --time -1 --step s.svg", 2, "zebtf: --time takes a positive number of seconds\n"},
        {"servo.zem --step", 2, "zebtf: --step needs a value\n"},
        {"servo.zem --pair y3/u1 --step s.svg", 1, "zebtf: no pair y3/u1 (pairs are named yJ/uI, or as the text names them)\n"},
        {"servo.zem --step missing/s.svg", 1, "zebtf: missing/s.svg: "},
        {"servo.zem --width 3 --step s.svg", 2, "zebtf: --width takes a length from 10 mm to 5 m"},
        // A diagram without transfer functions: V's refusal, and no figure.
        {"expr.zem --step s.svg", 1, "Block ZEB 1 (El 3): Den is not a list of numbers"},
    };
    for (const Case& c : cases) {
        const Result r = runZebtf(dir, c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        EXPECT_EQ(r.err.substr(0, std::string(c.err).size()), c.err) << c.args;
    }
    EXPECT_FALSE(fs::exists(dir / "s.png"));
    EXPECT_FALSE(fs::exists(dir / "s.svg"));
}

TEST(ZebtfPlots, AResponseWithoutFinalValueIsDrawnAndSaysSo) {
    const fs::path dir = withExamples("integrator");
    const Result r = runZebtf(dir, "servo_open.zem --step s.svg --width 3.5in");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string svg = readFile(dir / "s.svg");
    EXPECT_NE(svg.find(">y1/u1: no final value<"), std::string::npos);
    EXPECT_NE(svg.find("<polyline"), std::string::npos) << "the response is drawn";
    EXPECT_NE(svg.find("width=\"88.9mm\""), std::string::npos) << "--width as zebfig reads it";
}

// A figure never replaces the model it is drawn from, whatever its name
// (a hard link, a symbolic link, the model itself named like a figure);
// the other figures are written.
TEST(ZebtfPlots, AFigureNamingTheModelFileIsRefused) {
    const fs::path dir = withExamples("model");
    const std::string model = readFile(dir / "servo.zem");
    fs::create_hard_link(dir / "servo.zem", dir / "hard.svg");
    fs::create_symlink("servo.zem", dir / "soft.tikz");
    fs::copy_file(dir / "servo.zem", dir / "servo.svg");
    const struct {
        const char* args;
        const char* refused;
    } cases[] = {
        {"servo.zem --step hard.svg --bode b.svg", "hard.svg"},
        {"servo.zem --impulse ./soft.tikz --bode b.svg", "./soft.tikz"},
        {"servo.svg --nyquist servo.svg --bode b.svg", "servo.svg"},
    };
    for (const auto& c : cases) {
        fs::remove(dir / "b.svg");
        const Result r = runZebtf(dir, c.args);
        EXPECT_EQ(r.status, 1) << c.args;
        EXPECT_EQ(r.err, std::string("zebtf: ") + c.refused + " is the model file: not written\n") << c.args;
        EXPECT_TRUE(fs::exists(dir / "b.svg")) << c.args;
    }
    EXPECT_EQ(readFile(dir / "servo.zem"), model);
    EXPECT_EQ(readFile(dir / "servo.svg"), model);
    EXPECT_EQ(fs::hard_link_count(dir / "servo.zem"), 2u);
}

}  // namespace
