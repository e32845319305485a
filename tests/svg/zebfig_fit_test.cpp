// ZEBFIG's figures at the widths papers ask for: every block's text inside
// its outline at 60, 84, 120 and 180 mm, in the PDF (pdftoppm) and in the SVG
// (rsvg-convert); the width met to 1% in every format; texts never smaller
// than 7 pt (pdftotext's word boxes); and a width too narrow for 7 pt texts
// named with the smallest width that holds them.
#include <gtest/gtest.h>

#include <regex>

#include "figure_ink.h"
#include "scene/figure_fit.h"
#include "tests/common/process.h"

namespace zeb {
namespace {

using namespace svgtest;

const std::string Cascade = std::string(ZEB_TEST_DATA) + "/svg/fixtures/cascade.zem";
const std::string Examples = std::string(ZEB_SOURCE_DIR) + "/examples/";

class ZebfigFit : public SvgRender {
protected:
    testkit::ShellRun zebfig(const std::string& args) {
        return testkit::runShell(dir, testkit::shellQuoted(std::string(ZEB_BIN_DIR) + "/zebfig") + " " + args);
    }
    // The figure as zebfig fits it to `widthMm`, and its scale.
    static Figure fitted(const std::string& model, BlockTexts blocks, double widthMm, double& scale) {
        Model m(2000);
        loadModel(m, model);
        FigureOptions options;
        options.blocks = blocks;
        const Figure drawn = buildFigure(m, options);
        scale = fittedScaleForWidth(drawn, widthMm).value_or(SmallestMillimetresPerUnit);
        return fitFigure(drawn, scale);
    }
    // A PDF page drawn by pdftoppm at the test's pixels a millimetre.
    Drawing drawnPdf(const std::string& pdf) {
        const std::string stem = pdf.substr(0, pdf.rfind('.'));
        const testkit::ShellRun run = testkit::runShell(
            dir, "pdftoppm -png -singlefile -r " + std::to_string(PxPerMm * 25.4) + " " + pdf + " " + stem + "-pdf");
        Drawing d;
        std::string error;
        EXPECT_TRUE(testkit::readPng((dir / (stem + "-pdf.png")).string(), d.image, error)) << run.output << error;
        d.pxPerMm = PxPerMm;
        return d;
    }
    // The page width of a PDF in millimetres.
    double pdfWidthMm(const std::string& pdf) {
        const testkit::ShellRun info = testkit::runShell(dir, "pdfinfo " + pdf);
        std::smatch m;
        if (!std::regex_search(info.output, m, std::regex("Page size: +([0-9.]+) x"))) return 0;
        return std::stod(m[1]) * 25.4 / 72;
    }
};

// True when a wire passes within `mm` of the page point (a model may run a
// wire across a block, as the MIMO example does).
bool nearWire(const Figure& f, const Page& page, double x, double y, double mm) {
    for (const FigureLine& l : f.lines) {
        for (size_t i = 1; i < l.points.size(); ++i) {
            const double ax = page.x(l.points[i - 1].x), ay = page.y(l.points[i - 1].y);
            const double bx = page.x(l.points[i].x), by = page.y(l.points[i].y);
            const double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
            const double t = length2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / length2, 0.0, 1.0) : 0;
            if (std::hypot(ax + t * dx - x, ay + t * dy - y) <= mm) return true;
        }
    }
    return false;
}

// No ink in a band just inside each outline, away from wires: a text that
// crossed it would leave some there.
void expectBlocksClear(const Drawing& d, const Figure& f, const Page& page, const std::string& what) {
    auto clear = [&](double x, double y) { return nearWire(f, page, x, y, 0.4) || !d.inkNear(x, y, 0.05); };
    for (const FigureRectangle& r : f.rectangles) {
        const double left = page.x(r.x1), right = page.x(r.x2), top = page.y(r.y2), bottom = page.y(r.y1);
        for (const double inset : {0.35, 0.55}) {
            for (double x = left + inset; x <= right - inset; x += 0.1) {
                EXPECT_TRUE(clear(x, top + inset)) << what << ": ink under the top of the block at " << x;
                EXPECT_TRUE(clear(x, bottom - inset)) << what << ": ink over the bottom at " << x;
            }
            for (double y = top + inset; y <= bottom - inset; y += 0.1) {
                EXPECT_TRUE(clear(left + inset, y)) << what << ": ink inside the left side at " << y;
                EXPECT_TRUE(clear(right - inset, y)) << what << ": ink inside the right side at " << y;
            }
        }
    }
}

TEST_F(ZebfigFit, TextsStayInsideTheirBlocksAtEveryWidth) {
    if (!testkit::haveTool("pdflatex") || !testkit::haveTool("pdftoppm")) GTEST_SKIP() << "no pdflatex";
    const std::pair<std::string, BlockTexts> models[] = {
        {Cascade, BlockTexts::Fraction}, {Examples + "loop.zem", BlockTexts::Fraction},
        {Examples + "loop.zem", BlockTexts::Titles}, {Examples + "mimo.zem", BlockTexts::Fraction},
        {Examples + "mimo.zem", BlockTexts::Titles},
    };
    for (const auto& [model, blocks] : models) {
        for (const double width : {60.0, 84.0, 120.0, 180.0}) {
            const std::string mode = blocks == BlockTexts::Fraction ? "fraction" : "titles";
            const std::string what = fs::path(model).filename().string() + " " + mode + " at " +
                                     std::to_string(int(width)) + " mm";
            const testkit::ShellRun run = zebfig("--blocks " + mode + " --width " + std::to_string(int(width)) + " " +
                                                 testkit::shellQuoted(model) + " -o f.pdf -o f.svg");
            ASSERT_EQ(run.status, 0) << what << ": " << run.output;
            double scale = 0;
            const Figure f = fitted(model, blocks, width, scale);
            const Page page{figureBounds(f, scale), scale};
            EXPECT_NEAR(page.widthMm(), width, width * 0.01) << what;
            EXPECT_NEAR(pdfWidthMm("f.pdf"), width, width * 0.01) << what;
            const Drawing pdf = drawnPdf("f.pdf");
            ASSERT_GT(pdf.image.width, 0) << what;
            expectBlocksClear(pdf, f, page, what + " (PDF)");
            const Drawing svg = drawn(dir / "f.svg", page, Renderer::Rsvg);
            ASSERT_GT(svg.image.width, 0) << what;
            expectBlocksClear(svg, f, page, what + " (SVG)");
            // The texts are there: ink at the middle of every block of the cascade.
            if (model == Cascade) {
                for (const FigureRectangle& r : f.rectangles) {
                    const double cx = page.x((r.x1 + r.x2) / 2), cy = page.y((r.y1 + r.y2) / 2);
                    EXPECT_TRUE(pdf.inkNear(cx, cy, 2.0)) << what;
                }
            }
        }
    }
}

TEST_F(ZebfigFit, TheWidthIsMetInEveryFormat) {
    if (!testkit::haveTool("pdflatex") || !testkit::haveTool("pdfinfo")) GTEST_SKIP() << "no pdflatex";
    const std::pair<std::string, double> widths[] = {{"column", 88}, {"page", 180}, {"3.5in", 88.9}, {"252pt", 88.57}};
    for (const auto& [width, mm] : widths) {
        const testkit::ShellRun run = zebfig("--blocks fraction --width " + width + " " + testkit::shellQuoted(Cascade) +
                                             " -o w.pdf -o w.eps -o w.svg -o w.tikz");
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_NEAR(pdfWidthMm("w.pdf"), mm, mm * 0.01) << width;
        std::smatch m;
        const std::string svg = testkit::readFile(dir / "w.svg");
        ASSERT_TRUE(std::regex_search(svg, m, std::regex("width=\"([0-9.]+)mm\""))) << svg;
        EXPECT_NEAR(std::stod(m[1]), mm, mm * 0.01) << width;
        const std::string eps = testkit::readFile(dir / "w.eps");
        ASSERT_TRUE(std::regex_search(eps, m, std::regex("%%HiResBoundingBox: ([-0-9.]+) [-0-9.]+ ([-0-9.]+)")))
            << eps.substr(0, 400);
        EXPECT_NEAR((std::stod(m[2]) - std::stod(m[1])) * 25.4 / 72, mm, mm * 0.01) << width;
        // The TikZ picture in a paper of LaTeX's defaults.
        testkit::writeFile(dir / "paper.tex",
                           "\\documentclass{article}\n\\usepackage{tikz}\n\\pagestyle{empty}\n\\begin{document}\n"
                           "\\setbox0=\\hbox{\\input{w.tikz}}\\typeout{WIDTH=\\the\\wd0}\n\\end{document}\n");
        const testkit::ShellRun paper = testkit::runShell(dir, "pdflatex -interaction=nonstopmode paper.tex");
        ASSERT_TRUE(std::regex_search(paper.output, m, std::regex("WIDTH=([0-9.]+)pt"))) << paper.output;
        EXPECT_NEAR(std::stod(m[1]) * 25.4 / 72.27, mm, mm * 0.01) << width;
    }
}

TEST_F(ZebfigFit, NoWordIsSmallerThanSevenPoints) {
    if (!testkit::haveTool("pdflatex") || !testkit::haveTool("pdftotext")) GTEST_SKIP() << "no pdflatex";
    // A label at the normal size (10 pt) for the measure, one that asks for
    // tiny type, the cascade's fractions at a narrow width.
    std::string model = testkit::readFile(Cascade);
    const std::string labels = "El  20    -60     20  0  0 0 6  Lab \n t \\nReference\n"
                               "El  21      0     20  0  0 0 6  Lab \n t \\tsmall\n";
    model.insert(model.find("\n\nWIRES") + 1, labels);
    testkit::writeFile(dir / "sizes.zem", model);
    for (const char* width : {"60", "column", "page"}) {
        ASSERT_EQ(zebfig(std::string("--numbers --blocks fraction --width ") + width + " sizes.zem -o s.pdf").status, 0);
        const testkit::ShellRun words = testkit::runShell(dir, "pdftotext -bbox s.pdf -");
        const std::regex word("yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">([^<]*)</word>");
        double reference = 0;
        std::vector<std::pair<std::string, double>> heights;
        for (auto it = std::sregex_iterator(words.output.begin(), words.output.end(), word); it != std::sregex_iterator();
             ++it) {
            const double h = std::stod((*it)[2]) - std::stod((*it)[1]);
            if ((*it)[3] == "Reference") reference = h;
            heights.push_back({(*it)[3], h});
        }
        ASSERT_GT(reference, 0) << words.output;
        ASSERT_GT(heights.size(), 5u);
        // A word box is the font's height; 7 pt type's is 0.7 of the 10 pt one's.
        for (const auto& [text, h] : heights) EXPECT_GE(h, 0.7 * reference - 0.05) << text << " at " << width;
    }
}

TEST_F(ZebfigFit, ANarrowWidthNamesTheSmallestThatHoldsTheTexts) {
    if (!testkit::haveTool("pdflatex") || !testkit::haveTool("pdfinfo")) GTEST_SKIP() << "no pdflatex";
    const testkit::ShellRun run =
        zebfig("--blocks fraction --width 10 " + testkit::shellQuoted(Cascade) + " -o n.pdf -o n.svg");
    ASSERT_EQ(run.status, 0) << run.output;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.output, m,
                                  std::regex("zebfig: 10 mm cannot hold the figure with its texts at 7 pt; the "
                                             "smallest width that does is ([0-9]+) mm, and the figure is written that wide")))
        << run.output;
    const double smallest = std::stod(m[1]);
    EXPECT_GT(smallest, 10);
    EXPECT_NEAR(pdfWidthMm("n.pdf"), smallest, 1.0);
    // That width itself is taken without a word.
    const testkit::ShellRun exact = zebfig("--blocks fraction --width " + std::to_string(int(smallest)) + " " +
                                           testkit::shellQuoted(Cascade) + " -o e.pdf");
    EXPECT_EQ(exact.status, 0);
    EXPECT_EQ(exact.output, "");
}

}  // namespace
}  // namespace zeb
