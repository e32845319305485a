// The response figures as their readers draw them: the SVG through
// rsvg-convert and a headless Chromium, the PDF (pgfplots through pdflatex)
// through pdftoppm, and the .tikz \input into an article. The pictures are
// checked by pixels: the step response crosses its final value's line and
// peaks where the metrics say, the margins are marked at their crossovers,
// and the frequency axis has a grid line at every decade and none between.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <regex>
#include <string>

#include "plot/figures.h"
#include "plot/painter.h"
#include "tests/common/files.h"
#include "tests/common/png_pixels.h"
#include "tests/common/process.h"
#include "tests/svg/svg_tools.h"

namespace {

namespace fs = std::filesystem;
using zeb::Chart;
using zeb::Complex;
using zeb::ResponseSystem;
using zeb::testkit::Drawing;

ResponseSystem underdamped() {
    const Complex p(-1, std::sqrt(3.0));  // zeta 0.5, wn 2
    return {"y/r", 4, {}, {{p, 1}, {std::conj(p), 1}}};
}

ResponseSystem thirdOrderLoop() { return {"L", 24, {}, {{-1.0, 1}, {-2.0, 1}, {-3.0, 1}}}; }

fs::path freshDir(const std::string& name) {
    return zeb::testkit::freshFolder("plot_figure_" + std::to_string(getpid()) + "_" + name);
}

constexpr double WidthMm = 84;
constexpr int WidthPx = 840;

// Where a panel's point lies in the SVG picture, in mm from the top left corner.
struct PanelMap {
    zeb::Frame f;
    const zeb::Panel& p;
    double pageHeight;
    double x(double v) const { return f.left + (v - p.x.lo) / (p.x.hi - p.x.lo) * (f.right - f.left); }
    double y(double v) const { return pageHeight - (f.bottom + (v - p.y.lo) / (p.y.hi - p.y.lo) * (f.top - f.bottom)); }
};

PanelMap mapOf(const Chart& chart, size_t panel) {
    return {zeb::chartFrames(chart, WidthMm)[panel], chart.panels[panel], zeb::chartHeight(chart, WidthMm)};
}

Drawing loadDrawing(const fs::path& png, double pxPerMm) {
    Drawing d;
    d.pxPerMm = pxPerMm;
    std::string error;
    EXPECT_TRUE(zeb::testkit::readPng(png.string(), d.image, error)) << error;
    return d;
}

// A mark's circle (0.7 mm) around the point: ink on the ring left and right of it.
bool ringAround(const Drawing& d, double xMm, double yMm) {
    return d.inkNear(xMm - 0.7, yMm, 0.25) && d.inkNear(xMm + 0.7, yMm, 0.25) &&
           d.inkNear(xMm, yMm - 0.7, 0.25) && d.inkNear(xMm, yMm + 0.7, 0.25);
}

// The share of pixels in the column at xMm between two heights that carry
// at least `darkness` of grey.
double columnInk(const Drawing& d, double xMm, double topMm, double bottomMm, int darkness) {
    const int x = static_cast<int>(xMm * d.pxPerMm);
    int rows = 0, inked = 0;
    for (int y = static_cast<int>(topMm * d.pxPerMm) + 2; y < static_cast<int>(bottomMm * d.pxPerMm) - 2; ++y, ++rows) {
        bool any = false;
        for (int dx = -1; dx <= 1; ++dx) any = any || d.image.darkness(x + dx, y) >= darkness;
        inked += any;
    }
    return rows ? static_cast<double>(inked) / rows : 0;
}

void checkStepPicture(const Drawing& d, const Chart& chart) {
    const PanelMap m = mapOf(chart, 0);
    const ResponseSystem g = underdamped();
    const zeb::StepMetrics s = zeb::stepMetrics(g);
    const zeb::TimeResponse y = zeb::stepResponse(g);
    for (double t = 0.2; t < m.p.x.hi; t += 0.37) EXPECT_TRUE(d.inkNear(m.x(t), m.y(y.at(t)))) << "curve at t " << t;
    // The curve rises through the final value's line, is clearly above it at
    // the peak (marked there) and the line is drawn where the curve is not.
    const double cross = zeb::bisect([&y](double t) { return y.at(t); }, 0.5, s.peakTime, 1.0);
    EXPECT_TRUE(d.inkNear(m.x(cross), m.y(1.0)));
    EXPECT_LT(m.y(s.peak) + 1.5, m.y(1.0)) << "the peak lies above the final value's line";
    EXPECT_TRUE(ringAround(d, m.x(s.peakTime), m.y(s.peak))) << "peak mark";
    EXPECT_TRUE(ringAround(d, m.x(s.settlingTime), m.y(y.at(s.settlingTime)))) << "settling mark";
    EXPECT_TRUE(d.inkNear(m.x(0.5 * (s.peakTime + s.settlingTime)), m.y(1.0), 0.4)) << "final value's line";
}

// Every font-size of the SVG (millimetres), superscripts included.
std::vector<double> fontSizes(const std::string& svg) {
    std::vector<double> sizes;
    for (size_t at = svg.find("font-size=\""); at != std::string::npos; at = svg.find("font-size=\"", at + 1)) {
        sizes.push_back(std::stod(svg.substr(at + 11)));
    }
    return sizes;
}

TEST(ResponseFigures, NoTextIsSmallerThanSevenPoints) {
    const std::vector<zeb::MeasuredSystem> both = {zeb::measure(underdamped()), zeb::measure(thirdOrderLoop())};
    for (const Chart& chart : {zeb::stepChart(both, zeb::timeSpan(both)), zeb::bodeChart(both, zeb::frequencyRange(both)),
                               zeb::nyquistChart(both, zeb::frequencyRange(both))}) {
        const std::vector<double> sizes = fontSizes(zeb::chartSvg(chart, 60, ""));
        ASSERT_GT(sizes.size(), 10u);
        for (double mm : sizes) EXPECT_GE(mm, 7 * zeb::MmPerPt - 1e-3) << mm << " mm";
    }
}

TEST(ResponseFigures, StepSvgDrawnByRsvgAndChromiumCrossesItsFinalValueAtTheMetrics) {
    const fs::path dir = freshDir("step");
    const Chart chart = zeb::stepChart({zeb::measure(underdamped())}, zeb::timeSpan({zeb::measure(underdamped())}));
    const fs::path svg = dir / "step.svg";
    ASSERT_EQ(zeb::writeChartFigure(chart, WidthMm, svg.string(), "step"), "");
    const zeb::testkit::ShellRun valid = zeb::testkit::validateSvg(svg);
    EXPECT_EQ(valid.status, 0) << valid.output;

    const zeb::testkit::ShellRun rsvg = zeb::testkit::renderWithRsvg(svg, dir / "rsvg.png", WidthPx);
    ASSERT_EQ(rsvg.status, 0) << rsvg.output;
    checkStepPicture(loadDrawing(dir / "rsvg.png", WidthPx / WidthMm), chart);

    const int heightPx = static_cast<int>(zeb::chartHeight(chart, WidthMm) * WidthPx / WidthMm) + 20;
    const zeb::testkit::ShellRun chrome = zeb::testkit::renderWithChromium(svg, dir / "chromium.png", WidthPx, heightPx);
    ASSERT_TRUE(fs::exists(dir / "chromium.png")) << chrome.output;
    checkStepPicture(loadDrawing(dir / "chromium.png", WidthPx / WidthMm), chart);
}

TEST(ResponseFigures, BodeSvgMarksTheMarginsAtTheirCrossoversOnDecades) {
    const fs::path dir = freshDir("bode");
    const ResponseSystem l = thirdOrderLoop();
    const Chart chart = zeb::bodeChart({zeb::measure(l)}, zeb::frequencyRange({zeb::measure(l)}));
    const fs::path svg = dir / "bode.svg";
    ASSERT_EQ(zeb::writeChartFigure(chart, WidthMm, svg.string(), "bode"), "");
    const zeb::testkit::ShellRun rsvg = zeb::testkit::renderWithRsvg(svg, dir / "bode.png", WidthPx);
    ASSERT_EQ(rsvg.status, 0) << rsvg.output;
    const Drawing d = loadDrawing(dir / "bode.png", WidthPx / WidthMm);
    const zeb::Margins mg = zeb::margins(l);
    const PanelMap mag = mapOf(chart, 0), phase = mapOf(chart, 1);

    EXPECT_TRUE(ringAround(d, mag.x(std::log10(mg.gainCrossover)), mag.y(0))) << "gain crossover";
    EXPECT_TRUE(ringAround(d, mag.x(std::log10(mg.phaseCrossover)), mag.y(-mg.gainMarginDb))) << "gain margin";
    EXPECT_TRUE(ringAround(d, phase.x(std::log10(mg.gainCrossover)), phase.y(mg.phaseMarginDeg - 180))) << "phase margin";
    EXPECT_TRUE(ringAround(d, phase.x(std::log10(mg.phaseCrossover)), phase.y(-180))) << "phase crossover";
    // The crossovers' guide lines run down the phase panel (dashed: part of the column).
    const double top = phase.y(phase.p.y.hi), bottom = phase.y(phase.p.y.lo);
    EXPECT_GT(columnInk(d, phase.x(std::log10(mg.gainCrossover)), top, bottom, 150), 0.3);

    // A grid line at every decade, none a third of the way between 1 and 2.
    ASSERT_GE(phase.p.x.hi - phase.p.x.lo, 4);
    for (double decade = phase.p.x.lo + 1; decade < phase.p.x.hi; decade += 1) {
        EXPECT_GT(columnInk(d, phase.x(decade), top, bottom, 40), 0.9) << "decade " << decade;
        EXPECT_LT(columnInk(d, phase.x(decade + std::log10(1.35)), top, bottom, 40), 0.3) << "between " << decade;
    }
}

// The PDF's axis frames: the rows and columns that are dark nearly all the
// way across the picture's middle (the frame lines), top panel first.
struct PdfFrame {
    int left, right, top, bottom;
};

std::vector<PdfFrame> pdfFrames(const zeb::testkit::RgbaImage& im) {
    std::vector<int> rows;
    int left = im.width, right = 0;
    for (int y = 0; y < im.height; ++y) {
        int run = 0, best = 0, bestEnd = 0;
        for (int x = 0; x < im.width; ++x) {
            run = im.darkness(x, y) >= 120 ? run + 1 : 0;
            if (run > best) best = run, bestEnd = x;
        }
        if (best > im.width / 2) {
            if (rows.empty() || y > rows.back() + 1) rows.push_back(y);
            left = std::min(left, bestEnd - best + 1);
            right = std::max(right, bestEnd);
        }
    }
    std::vector<PdfFrame> frames;
    for (size_t k = 0; k + 1 < rows.size(); k += 2) frames.push_back({left, right, rows[k], rows[k + 1]});
    return frames;
}

TEST(ResponseFigures, BodePdfThroughPgfplotsHasDecadesAndMarginMarks) {
    const fs::path dir = freshDir("pdf");
    const ResponseSystem l = thirdOrderLoop();
    const Chart chart = zeb::bodeChart({zeb::measure(l)}, zeb::frequencyRange({zeb::measure(l)}));
    ASSERT_EQ(zeb::writeChartFigure(chart, WidthMm, (dir / "bode.pdf").string(), "bode"), "");
    const zeb::testkit::ShellRun pdf = zeb::testkit::runShell(dir, "pdftoppm -r 254 -png -singlefile bode.pdf bode");
    ASSERT_EQ(pdf.status, 0) << pdf.output;
    // Latin Modern comes in design sizes: none of 5 or 6 pt (a superscript of
    // a small text) may be used, and no bitmap font either.
    const zeb::testkit::ShellRun fonts = zeb::testkit::runShell(dir, "pdffonts bode.pdf");
    ASSERT_EQ(fonts.status, 0) << fonts.output;
    EXPECT_FALSE(std::regex_search(fonts.output, std::regex("LM[A-Za-z]+[56]-"))) << fonts.output;
    EXPECT_EQ(fonts.output.find("Type 3"), std::string::npos) << fonts.output;
    const double pxPerMm = 10;  // 254 dpi
    const Drawing d = loadDrawing(dir / "bode.png", pxPerMm);
    const std::vector<PdfFrame> frames = pdfFrames(d.image);
    ASSERT_EQ(frames.size(), 2u);
    // The axes are the chart's panels, 0 to 1000 across (the writer's scale).
    const zeb::Margins mg = zeb::margins(l);
    const auto at = [&](size_t panel, double x, double y, double& xMm, double& yMm) {
        const zeb::Panel& p = chart.panels[panel];
        const PdfFrame& f = frames[panel];
        xMm = (f.left + (x - p.x.lo) / (p.x.hi - p.x.lo) * (f.right - f.left)) / pxPerMm;
        yMm = (f.bottom - (y - p.y.lo) / (p.y.hi - p.y.lo) * (f.bottom - f.top)) / pxPerMm;
    };
    double x = 0, y = 0;
    at(0, std::log10(mg.phaseCrossover), -mg.gainMarginDb, x, y);
    EXPECT_TRUE(ringAround(d, x, y)) << "gain margin mark";
    at(1, std::log10(mg.gainCrossover), mg.phaseMarginDeg - 180, x, y);
    EXPECT_TRUE(ringAround(d, x, y)) << "phase margin mark";
    const zeb::Panel& p = chart.panels[1];
    const double top = frames[1].top / pxPerMm, bottom = frames[1].bottom / pxPerMm;
    for (double decade = p.x.lo + 1; decade < p.x.hi; decade += 1) {
        at(1, decade, 0, x, y);
        EXPECT_GT(columnInk(d, x, top, bottom, 30), 0.9) << "decade " << decade;
        at(1, decade + std::log10(1.35), 0, x, y);
        EXPECT_LT(columnInk(d, x, top, bottom, 30), 0.3) << "between " << decade;
    }
}

TEST(ResponseFigures, PgfplotsPictureInputIntoAnArticleCompiles) {
    const fs::path dir = freshDir("article");
    const std::vector<zeb::MeasuredSystem> both = {zeb::measure(underdamped()), zeb::measure(thirdOrderLoop())};
    // The article's column is 230 pt (81 mm) wide: figures of 80 mm fit it.
    ASSERT_EQ(zeb::writeChartFigure(zeb::stepChart(both, zeb::timeSpan(both)), 80, (dir / "step.tikz").string(), ""), "");
    ASSERT_EQ(zeb::writeChartFigure(zeb::nyquistChart(both, zeb::frequencyRange(both)), 80, (dir / "nyquist.tikz").string(), ""), "");
    zeb::testkit::writeFile(dir / "paper.tex",
                            "\\documentclass[twocolumn]{article}\n\\usepackage{pgfplots}\n\\begin{document}\n"
                            "Text before.\n\n\\begin{figure}\\input{step.tikz}\\caption{Step.}\\end{figure}\n"
                            "\\begin{figure}\\input{nyquist.tikz}\\caption{Nyquist.}\\end{figure}\n\\end{document}\n");
    const zeb::testkit::ShellRun run =
        zeb::testkit::runShell(dir, "pdflatex -no-shell-escape -interaction=nonstopmode -halt-on-error paper.tex");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string log = zeb::testkit::readFile(dir / "paper.log");
    EXPECT_EQ(log.find("Overfull \\hbox"), std::string::npos) << "the figures fit the column";
    EXPECT_TRUE(fs::exists(dir / "paper.pdf"));
}

}  // namespace
