// ZEBFIG's figures read by their real readers: pdflatex for the TikZ picture
// and the ZEBLAT picture, pdftoppm for the PDF, Ghostscript and LaTeX's
// \includegraphics for the EPS; and the converters' formats compared with
// what the converters themselves write.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "zeblat_run.h"
#include "zebfig_run.h"
#include "zebplot_run.h"

namespace zeb::e2e {
namespace {

using testkit::readFile;
using testkit::runShell;
using testkit::shellQuoted;
using testkit::writeFile;

// 254 dots an inch: 10 pixels a millimetre; at the default 0.7 mm a unit, 7 a unit.
constexpr int Dpi = 254;
constexpr double PixelsPerUnit = 7.0;
constexpr double PixelsPerMm = 10.0;

// The loop example's extremes in model units: the input's square on the
// left, the output's arrowhead tip on the right, the block's top, the
// feedback wire at the bottom.
constexpr double LoopLeft = -66, LoopRight = 48, LoopTop = 5, LoopBottom = -32;

// Where a model point of the loop lies in a picture whose ink box is `box`.
struct LoopMap {
    GreyPicture::Box box;
    double scale;  // pixels per unit
    int x(double u) const { return int(std::lround(box.left + (u - LoopLeft) * scale)); }
    int y(double u) const { return int(std::lround(box.top + (LoopTop - u) * scale)); }
};

// Ink where the loop's parts are, none where it has none.
void expectLoopInk(const GreyPicture& p, const LoopMap& m) {
    // The ink spans the diagram at its scale (the lines' half width aside).
    EXPECT_NEAR(m.box.width(), (LoopRight - LoopLeft) * m.scale, 4);
    EXPECT_NEAR(m.box.height(), (LoopTop - LoopBottom) * m.scale, 4);
    // The block's outline: top, bottom and right edges; its inside is blank
    // away from its title.
    EXPECT_TRUE(p.inkNear(m.x(3), m.y(5), 1));
    EXPECT_TRUE(p.inkNear(m.x(13), m.y(-5), 1));
    EXPECT_TRUE(p.inkNear(m.x(16), m.y(3), 1));
    EXPECT_FALSE(p.inkNear(m.x(2), m.y(3), 1));
    // The output's arrowhead: its tip, and a triangle wider than a line
    // 1.2 units behind it.
    EXPECT_TRUE(p.inkNear(m.x(47.6), m.y(0), 1));
    EXPECT_TRUE(p.ink(m.x(46.8), m.y(0) + 3));
    EXPECT_FALSE(p.inkNear(m.x(40), m.y(0) + 4, 1));  // the wire alone is thin
    // The junction dot, filled: ink up and to the left of its centre, where no wire runs.
    EXPECT_TRUE(p.ink(m.x(32) - 3, m.y(0) - 3));
    EXPECT_FALSE(p.inkNear(m.x(32) - 8, m.y(0) - 8, 1));
    // The summer: its rim, and a blank centre.
    EXPECT_TRUE(p.inkNear(m.x(-32), m.y(4), 1));
    EXPECT_FALSE(p.inkNear(m.x(-32), m.y(0), 2));
    // The minus mark beside the feedback arrowhead (which points up into the
    // summer's bottom at (-32, -4)), its offsets a printed size.
    const double mmPerUnit = m.scale / PixelsPerMm;
    EXPECT_TRUE(p.inkNear(m.x(-32 + 2.8 / mmPerUnit), m.y(-4 - 1.4 / mmPerUnit), 1));
    // The feedback wire's bend, and nothing beyond it.
    EXPECT_TRUE(p.inkNear(m.x(32), m.y(-32), 1));
    EXPECT_FALSE(p.inkNear(m.x(40), m.y(-32), 2));
}

class ZebfigFormats : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = figScratch(::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::copy_file(exampleModel("loop.zem"), dir / "loop.zem");
        fs::copy_file(figFixture("figure_all.zem"), dir / "all.zem");
        fs::create_directories(dir / "tmp");
    }
    // ZEBFIG with its temporary folders under dir/tmp, which must be empty afterwards.
    testkit::ShellRun zebfig(const std::string& args, const std::string& environment = "") {
        const testkit::ShellRun run =
            runZebfig(dir, args, "TMPDIR=" + shellQuoted((dir / "tmp").string()) + " " + environment);
        EXPECT_TRUE(fs::is_empty(dir / "tmp")) << "a temporary folder was left behind";
        return run;
    }
    testkit::ShellRun pdflatex(const std::string& document, const std::string& texinputs = "") {
        writeFile(dir / "doc.tex", document);
        return runShell(dir, (texinputs.empty() ? "" : "TEXINPUTS=" + shellQuoted(texinputs) + " ") +
                                 "pdflatex -no-shell-escape -interaction=nonstopmode -halt-on-error doc.tex");
    }
};

TEST_F(ZebfigFormats, PdfIsTheDiagramAloneCroppedWithItsMargin) {
    const testkit::ShellRun run = zebfig("loop.zem -o loop.pdf");
    ASSERT_EQ(run.status, 0) << run.output;
    // Nothing of LaTeX's work lands beside the model.
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "loop.zem" || name == "all.zem" || name == "loop.pdf" || name == "tmp") << name;
    }
    std::string said;
    const GreyPicture p = renderPdf(dir, "loop.pdf", Dpi, said);
    ASSERT_GT(p.width, 0) << said;
    const GreyPicture::Box box = p.inkBox();
    ASSERT_GE(box.right, box.left) << "no ink";
    // The page is the diagram and a margin of 1 mm (10 pixels) on every side.
    EXPECT_NEAR(box.left, 10, 3);
    EXPECT_NEAR(p.width - 1 - box.right, 10, 3);
    EXPECT_NEAR(box.top, 10, 3);
    EXPECT_NEAR(p.height - 1 - box.bottom, 10, 3);
    expectLoopInk(p, {box, PixelsPerUnit});
}

TEST_F(ZebfigFormats, ScaleAndWidthSetTheSize) {
    ASSERT_EQ(zebfig("loop.zem -o scale.pdf --scale 1").status, 0);
    ASSERT_EQ(zebfig("loop.zem -o width.pdf --width=80").status, 0);
    std::string said;
    const GreyPicture scaled = renderPdf(dir, "scale.pdf", Dpi, said);
    const GreyPicture::Box box = scaled.inkBox();
    expectLoopInk(scaled, {box, PixelsPerMm * 1.0});
    // 80 mm wide, margins included: 800 pixels.
    const GreyPicture wide = renderPdf(dir, "width.pdf", Dpi, said);
    EXPECT_NEAR(wide.width, 800, 2) << said;
    const double s = (80.0 - 2.0) / (LoopRight - LoopLeft);  // mm a unit
    expectLoopInk(wide, {wide.inkBox(), PixelsPerMm * s});

    // Texts at the figure's left and top edges: their widths are estimated,
    // so the width is met to within a few percent.
    ASSERT_EQ(zebfig("all.zem -o all.pdf --width 100 --numbers").status, 0);
    const GreyPicture all = renderPdf(dir, "all.pdf", Dpi, said);
    EXPECT_GE(all.width, 970) << said;
    EXPECT_LE(all.width, 1010);
    // The margin holds: no ink within 0.5 mm of the page's edges.
    const GreyPicture::Box box2 = all.inkBox();
    EXPECT_GE(box2.left, 5);
    EXPECT_GE(box2.top, 5);
    EXPECT_LE(box2.right, all.width - 6);
    EXPECT_LE(box2.bottom, all.height - 6);
}

TEST_F(ZebfigFormats, TikzPicturesInputIntoAnArticle) {
    ASSERT_EQ(zebfig("loop.zem -o loop.tikz").status, 0);
    const testkit::ShellRun all = zebfig("all.zem -o titles.tikz");
    ASSERT_EQ(all.status, 0) << all.output;
    ASSERT_EQ(zebfig("all.zem -o fraction.tikz --blocks fraction --numbers").status, 0);
    ASSERT_EQ(zebfig("all.zem -o numbers.tikz --blocks numbers --numbers --scale 0.4").status, 0);
    const std::string tikz = readFile(dir / "titles.tikz");
    EXPECT_NE(tikz.find("{\\{x\\} \\$ \\_ \\textasciicircum{} \\textasciitilde{} \\textbackslash{} \\textless{} "
                        "\\textgreater{} \\textbar{} \\texttt{\\char34}q\\texttt{\\char34} 'a'}"),
              std::string::npos)
        << tikz;
    EXPECT_NE(tikz.find("{broken set}"), std::string::npos);  // the Set "$x^2" would not compile
    EXPECT_NE(readFile(dir / "fraction.tikz").find("\\frac{s + 0.5}{s^{2} + 2s + 1}"), std::string::npos);

    const testkit::ShellRun latex = pdflatex(
        "\\documentclass{article}\n\\usepackage{tikz}\n\\pagestyle{empty}\n\\begin{document}\n"
        "\\noindent\\input{loop.tikz}\n\n\\newpage\n\\input{titles.tikz}\n\n\\input{fraction.tikz}\n\n"
        "\\input{numbers.tikz}\n\\end{document}\n");
    ASSERT_EQ(latex.status, 0) << latex.output;
    const std::string log = readFile(dir / "doc.log");
    EXPECT_EQ(log.find("\n! "), std::string::npos) << log;
    EXPECT_NE(log.find("Output written on doc.pdf"), std::string::npos) << log;

    // Page 1: the loop at its scale.
    std::string said;
    const GreyPicture p = renderPdf(dir, "doc.pdf", Dpi, said);
    ASSERT_GT(p.width, 0) << said;
    expectLoopInk(p, {p.inkBox(), PixelsPerUnit});
}

TEST_F(ZebfigFormats, EpsHasItsBoundingBoxAndGoesIntoIncludegraphics) {
    const testkit::ShellRun run = zebfig("loop.zem -o loop.eps");
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_EQ(zebfig("all.zem -o all.eps --numbers --blocks fraction").status, 0);
    const std::string eps = readFile(dir / "loop.eps");
    EXPECT_EQ(eps.rfind("%!PS-Adobe-3.0 EPSF-3.0", 0), 0u);
    EXPECT_NE(eps.find("eexec"), std::string::npos) << "the fonts are not embedded";
    std::smatch m;
    ASSERT_TRUE(std::regex_search(eps, m, std::regex("%%BoundingBox: (-?\\d+) (-?\\d+) (-?\\d+) (-?\\d+)")));
    const int bx1 = std::stoi(m[1]), by1 = std::stoi(m[2]), bx2 = std::stoi(m[3]), by2 = std::stoi(m[4]);

    // Ghostscript's bbox device: the ink lies inside the stated box, within
    // the margin of 1 mm (2.8 points) of its edges.
    const testkit::ShellRun gs = runShell(dir, "gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=bbox loop.eps");
    std::smatch h;
    const std::string said = gs.output;
    ASSERT_TRUE(std::regex_search(said, h,
                                  std::regex("%%HiResBoundingBox: ([-\\d.]+) ([-\\d.]+) ([-\\d.]+) ([-\\d.]+)")))
        << said;
    const double ix1 = std::stod(h[1]), iy1 = std::stod(h[2]), ix2 = std::stod(h[3]), iy2 = std::stod(h[4]);
    EXPECT_GE(ix1, bx1);
    EXPECT_GE(iy1, by1);
    EXPECT_LE(ix2, bx2);
    EXPECT_LE(iy2, by2);
    EXPECT_NEAR(ix1 - bx1, 2.8, 1.0);
    EXPECT_NEAR(iy1 - by1, 2.8, 1.0);
    EXPECT_NEAR(bx2 - ix2, 2.8, 1.5);  // the box's integer top right corner rounds up
    EXPECT_NEAR(by2 - iy2, 2.8, 1.5);
    const double mmPerPoint = 25.4 / 72;
    EXPECT_NEAR((ix2 - ix1) * mmPerPoint, (LoopRight - LoopLeft) * 0.7, 0.4);

    // \includegraphics reads the box (latex and dvips, the EPS route); the
    // page rendered by Ghostscript shows the diagram at its size.
    writeFile(dir / "doc.tex",
              "\\documentclass{article}\n\\usepackage{graphicx}\n\\pagestyle{empty}\n\\begin{document}\n"
              "\\noindent\\includegraphics{loop.eps}\n\n\\includegraphics{all.eps}\n\\end{document}\n");
    const testkit::ShellRun latex =
        runShell(dir, "latex -no-shell-escape -interaction=nonstopmode -halt-on-error doc.tex && "
                      "dvips -q -o doc.ps doc.dvi && gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pgmraw -r254 "
                      "-sOutputFile=doc.pgm doc.ps");
    ASSERT_EQ(latex.status, 0) << latex.output;
    EXPECT_EQ(readFile(dir / "doc.log").find("\n! "), std::string::npos);
    const GreyPicture p = readPgm(readFile(dir / "doc.pgm"));
    ASSERT_GT(p.width, 0);
    // The first figure alone in the top rows of the page.
    GreyPicture top = p;
    const GreyPicture::Box whole = p.inkBox();
    top.height = std::min(p.height, whole.top + int((LoopTop - LoopBottom + 2) * PixelsPerUnit));
    top.pixels.resize(size_t(top.width) * size_t(top.height));
    expectLoopInk(top, {top.inkBox(), PixelsPerUnit});
}

TEST_F(ZebfigFormats, ZeblatPictureInputUnderItsStyles) {
    const testkit::ShellRun run = zebfig("loop.zem -o loop.tex -o all.tex");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string tex = readFile(dir / "loop.tex");
    EXPECT_EQ(tex.find("\\documentstyle"), std::string::npos);
    EXPECT_EQ(tex.find("\\end{document}"), std::string::npos);
    const testkit::ShellRun latex = pdflatex(
        "\\documentclass{article}\n\\usepackage{zeblat,zeblocal}\n\\pagestyle{empty}\n\\begin{document}\n"
        "\\noindent\\input{loop.tex}\n\n\\newpage\n\\input{all.tex}\n\\end{document}\n",
        std::string(ZEB_SUPPORT_DIR) + "//:");
    ASSERT_EQ(latex.status, 0) << latex.output;
    const std::string log = readFile(dir / "doc.log");
    EXPECT_EQ(log.find("\n! "), std::string::npos) << log;
    EXPECT_NE(log.find("zeblat.sty"), std::string::npos);
    std::string said;
    const GreyPicture p = renderPdf(dir, "doc.pdf", Dpi, said);
    ASSERT_GT(p.width, 0) << said;
    // The style file's 0.35 mm a unit; the ink of the picture's lines spans
    // the diagram, up to the block's number over its top right corner (at y 8).
    const GreyPicture::Box box = p.inkBox();
    const double pixels = 0.35 * PixelsPerMm;
    EXPECT_NEAR(box.width(), (LoopRight - LoopLeft) * pixels, 8);
    EXPECT_GE(box.height(), (8 - LoopBottom) * pixels);
    EXPECT_LE(box.height(), (12 - LoopBottom) * pixels);
}

// The converters' formats are the converters' files, byte for byte.
TEST_F(ZebfigFormats, ConverterFormatsAreWhatTheConvertersWrite) {
    for (const std::string model : {"loop", "all"}) {
        SCOPED_TRACE(model);
        const testkit::ShellRun run = zebfig(model + ".zem -o fig.tex -o fig.ps -o fig.hpg");
        ASSERT_EQ(run.status, 0) << run.output;

        Answers answers;
        answers.model = model;
        answers.numden = "";
        const ProgramRun lat = runProgram("zeblat", dir, answers.lines());
        ASSERT_EQ(lat.status, 0) << lat.out;
        const ProgramRun page = runProgram("zebpage", dir, answers.lines());
        ASSERT_EQ(page.status, 0) << page.out;
        const zebplot_test::RunResult plot = zebplot_test::runZebplot(dir, model + "\n\n");
        ASSERT_EQ(plot.status, 0) << plot.output;

        EXPECT_EQ(readFile(dir / "fig.ps"), readFile(dir / (model + ".ps")));
        EXPECT_EQ(readFile(dir / "fig.hpg"), readFile(dir / (model + ".hpg")));
        // ZEBLAT's document without its document lines and centring.
        std::string document = readFile(dir / (model + ".tex"));
        for (const std::string line :
             {"%\r\n", "\\documentstyle[zeblat,zeblocal]{report}\r\n",
              "\\typeout{.................... Version 2.0  Zeblat output}\r\n", "\\begin{document}\r\n",
              "\\hspace*{\\fill}\r\n", "\\hspace*{\\fill}  \\\\\r\n", "\\end{document}\r\n"}) {
            const size_t at = document.find(line);
            ASSERT_NE(at, std::string::npos) << line;
            document.erase(at, line.size());
        }
        EXPECT_EQ(readFile(dir / "fig.tex"), document);
    }
}

TEST_F(ZebfigFormats, DamagedOrMissingModelWritesNothing) {
    writeFile(dir / "old.pdf", "old figure");
    writeFile(dir / "bad.zem", "not a model\r\n1.0\r\n");
    testkit::ShellRun run = zebfig("bad.zem -o old.pdf -o new.tikz");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("Top line should be"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("nothing written"), std::string::npos) << run.output;
    EXPECT_EQ(readFile(dir / "old.pdf"), "old figure");
    EXPECT_FALSE(fs::exists(dir / "new.tikz"));

    run = zebfig("nothere -o new.tikz");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("nothere.zem: File not found"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(dir / "new.tikz"));

    run = zebfig("loop.zem -o loop.zem.tikz -o loop.ZEM", "");
    EXPECT_EQ(run.status, 2) << run.output;  // .ZEM is no figure format
    EXPECT_FALSE(fs::exists(dir / "loop.zem.tikz"));
}

// A sketch's notice asks for RETURN in the other programs; ZEBFIG asks nothing.
TEST_F(ZebfigFormats, SketchConvertsWithoutAQuestion) {
    fs::copy_file(exampleModel("sketch.zem"), dir / "sketch.zem");
    const testkit::ShellRun run = zebfig("sketch.zem -o sketch.pdf < /dev/null");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "");
    std::string said;
    const GreyPicture p = renderPdf(dir, "sketch.pdf", 100, said);
    const GreyPicture::Box box = p.inkBox();
    EXPECT_GT(box.width(), 50) << said;
    EXPECT_NEAR(box.left, 4, 2);  // the 1 mm margin at 100 dpi
}

TEST_F(ZebfigFormats, MissingPdflatexNamesItsPackageAndTheRestIsWritten) {
    writeFile(dir / "loop.pdf", "old figure");
    fs::create_directories(dir / "nobin");
    const testkit::ShellRun run =
        zebfig("loop.zem -o loop.pdf -o loop.tikz -o loop.eps -o loop.ps",
               "PATH=" + shellQuoted((dir / "nobin").string()));
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(run.output,
              "zebfig: loop.pdf not written: pdflatex is not installed (Debian package texlive-latex-base)\n"
              "zebfig: loop.eps not written: pdflatex is not installed (Debian package texlive-latex-base)\n");
    EXPECT_EQ(readFile(dir / "loop.pdf"), "old figure");
    EXPECT_FALSE(fs::exists(dir / "loop.eps"));
    EXPECT_NE(readFile(dir / "loop.tikz").find("\\end{tikzpicture}"), std::string::npos);
    EXPECT_FALSE(readFile(dir / "loop.ps").empty());
}

}  // namespace
}  // namespace zeb::e2e
