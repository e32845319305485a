// The response plots of "V" in the window: the step or impulse response, the
// Bode plot or the Nyquist plot of one pair on the graphics screen, drawn by
// the plots' own layout (plot/painter.h) in device pixels, with its metrics
// in the text columns at the right. S, I, B and N choose the plot, + and -
// (or the space bar) the pair; Esc, or any other key, returns to the drawing.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "editor/commands.h"
#include "editor/editor.h"
#include "plot/chart.h"
#include "plot/from_transfer.h"
#include "plot/painter.h"
#include "plot/response_text.h"

namespace zeb {
namespace {

// The chart's part of the screen: all columns but the metrics' 23 at the right.
constexpr int MetricColumns = 23;
// The page the chart is laid out on, in millimetres: about one text cell
// for its 8-point texts at the window's scale.
constexpr double ScreenChartWidthMm = 90;

// Each pattern is 16 bits, from the top: 0xFF00 is 8 set and 8 clear, 0xCCCC repeats 2 and 2, and
// 0xFE18 runs 7 set, 4 clear, 2 set, 3 clear.
uint16_t pattern(LineStyle s) {
    switch (s) {
    case LineStyle::Dashed: return 0xFF00;
    case LineStyle::Dotted: return 0xCCCC;
    case LineStyle::DashDot: return 0xFE18;
    default: return 0xFFFF;
    }
}

// Turns the chart's millimetres into device pixels for lines and into character cells for text. It
// holds references only, so the display and console have to outlive it.
class ScreenPainter : public ChartPainter {
public:
    ScreenPainter(Display& d, Console& con, int left, int top, int width, int height)
        : d_(d), con_(con), left_(left), top_(top), width_(width), height_(height) {
        // The ink is the highest colour index: 15 with 16 colours, 1 with two. Where there is no
        // grey, grey_ equals ink_, and line() takes that equality as its sign to thin the grid.
        ink_ = d.colourCount() - 1;
        // A grey where there is one; a sparse dotted line in the ink where not.
        grey_ = d.colourCount() >= 16 ? 8 : ink_;
    }
    // Sets the scales that x() and y() use, so it has to come before any drawing. The axes scale
    // separately: 540 pixels for 90 mm give 6 pixels a millimetre across.
    void page(double widthMm, double heightMm) override {
        sx_ = width_ / widthMm;
        sy_ = height_ / heightMm;
        pageHeight_ = heightMm;
    }
    void line(const std::vector<ChartPoint>& mm, Ink ink, LineStyle style) override {
        const int colour = ink == Ink::Grid ? grey_ : ink_;
        // The caller's style counts only for inks other than Grid and Guide. A grid in the ink
        // colour sets one bit in eight, a grey one every second bit.
        const uint16_t p = ink == Ink::Grid ? (grey_ == ink_ ? 0x8080 : 0xAAAA) : ink == Ink::Guide ? 0xF0F0 : pattern(style);
        // Starts at the second point, so a list of no or one point draws nothing.
        for (size_t k = 1; k < mm.size(); ++k) {
            d_.lineDevice(x(mm[k - 1].x), y(mm[k - 1].y), x(mm[k].x), y(mm[k].y), colour, p);
        }
    }
    void circle(ChartPoint c, double r) override {
        // Twelve chords at 1.2 times the radius. The points are computed in millimetres and
        // converted one by one, so the shape follows both axis scales.
        const int n = 12;
        for (int k = 0; k < n; ++k) {
            const double a0 = 2 * M_PI * k / n, a1 = 2 * M_PI * (k + 1) / n;
            d_.lineDevice(x(c.x + 1.2 * r * std::cos(a0)), y(c.y + 1.2 * r * std::sin(a0)),
                          x(c.x + 1.2 * r * std::cos(a1)), y(c.y + 1.2 * r * std::sin(a1)), ink_);
        }
    }
    // Text goes into console cells, so the requested size is ignored and the position is only as
    // fine as one cell.
    void text(ChartPoint at, Anchor anchor, double, const ChartText& t) override {
        const std::string s = t.plain();
        const int cw = d_.cellWidth(), ch = d_.cellHeight();
        const int length = static_cast<int>(s.size());
        int col = x(at.x) / cw;
        if (anchor == Anchor::Centre) col -= length / 2;
        if (anchor == Anchor::Right) col -= length;
        const int lastColumn = (left_ + width_) / cw;
        // Pulls the text left until it fits: with 57 columns and 10 characters, column 52 becomes
        // 47. The inner max keeps the upper bound from falling below 0 for a text wider than the
        // chart.
        col = std::clamp(col, 0, std::max(0, lastColumn - length));
        // The cell whose bottom the baseline is.
        const int row = std::clamp((y(at.y) - 1) / ch, 1, d_.rows() - 1);
        // The console counts rows and columns from 1, the arithmetic above from 0.
        con_.locate(row + 1, col + 1);
        con_.print(s.substr(0, static_cast<size_t>(std::max(0, lastColumn - col))));
    }

private:
    int x(double mm) const { return left_ + static_cast<int>(std::lround(mm * sx_)); }
    // Millimetres grow upward and pixels downward, so the height is subtracted: mm = pageHeight_
    // lands on top_, and mm = 0 lands height_ pixels below it.
    int y(double mm) const { return top_ + static_cast<int>(std::lround((pageHeight_ - mm) * sy_)); }

    Display& d_;
    Console& con_;
    int left_, top_, width_, height_;
    double sx_ = 1, sy_ = 1, pageHeight_ = 0;
    int ink_ = 15, grey_ = 8;
};

const char* title(char kind) {
    switch (kind) {
    case 'i': return "impulse response";
    case 'b': return "Bode plot";
    case 'n': return "Nyquist plot";
    default: return "step response";
    }
}

// Ranges are taken from this one system, so each pair gets axes of its own. Any other kind falls
// to the step response, as in title().
Chart chartOf(char kind, const MeasuredSystem& g) {
    switch (kind) {
    case 'i': return impulseChart({g}, timeSpan({g}));
    case 'b': return bodeChart({g}, frequencyRange({g}));
    case 'n': return nyquistChart({g}, frequencyRange({g}));
    default: return stepChart({g}, timeSpan({g}));
    }
}

// The metrics column: short lines, the value's unit after it.
std::vector<std::string> columnLines(const MeasuredSystem& g) {
    std::vector<std::string> out;
    const auto value = [&out](const std::string& what, double v, const std::string& unit) {
        // An infinite value is printed as a word and without its unit.
        out.push_back(" " + what + " " + (std::isinf(v) ? std::string("infinite") : metricNumber(v) + unit));
    };
    const StepMetrics& s = g.step;
    out.push_back("step");
    // The order matters: a response that never settles has no final value to print, while one that
    // settles but can't be evaluated still shows it.
    if (!s.settles) {
        out.push_back(" no final value");
    } else if (!s.evaluable) {
        out.push_back(s.ringsTooLong ? " not computed: it" : " not computed: poles");
        out.push_back(s.ringsTooLong ? "  rings too long" : "  too close together");
        value("final", s.finalValue, "");
    } else {
        // Rise, settling and overshoot are measured against the final value, so they are left out
        // when it is 0.
        if (s.finalValue != 0) {
            value("rise", s.riseTime, " s");
            value("settling", s.settlingTime, " s");
            value("overshoot", s.overshoot, " %");
        }
        value("peak", s.peak, "");
        out.push_back(std::isfinite(s.peakTime) ? "  at " + metricNumber(s.peakTime) + " s" : "  not reached");
        value("final", s.finalValue, "");
    }
    const Margins& m = g.margins;
    out.push_back("margins");
    value("GM", m.gainMarginDb, " dB");
    if (std::isfinite(m.phaseCrossover)) out.push_back("  at " + metricNumber(m.phaseCrossover) + " rad/s");
    value("PM", m.phaseMarginDeg, " deg");
    if (std::isfinite(m.gainCrossover)) out.push_back("  at " + metricNumber(m.gainCrossover) + " rad/s");
    value("delay", m.delayMargin, " s");
    // NaN means there is no bandwidth, while infinity prints as a word. The unit follows on its
    // own line, and only for a finite value.
    if (std::isnan(m.bandwidth)) out.push_back(" no bandwidth");
    else value("bandwidth", m.bandwidth, "");
    if (std::isfinite(m.bandwidth)) out.push_back("  rad/s");
    return out;
}

void printMetrics(Console& con, const Display& d, const std::vector<std::string>& column, size_t pair, size_t pairs) {
    // With 80 columns this is column 59, and the 21 characters allowed end at 79; the chart takes
    // columns 1 to 57.
    const int col = d.columns() - MetricColumns + 2;
    const auto put = [&](int row, const std::string& s) {
        if (row < 1 || row > d.rows()) return;
        con.locate(row, col);
        con.print(s.substr(0, MetricColumns - 2));
    };
    int row = 2;
    for (const std::string& line : column) {
        // Keeps the key help clear: on 25 rows the metrics stop at row 21, row 22 stays blank and
        // the help fills 23 to 25.
        if (row > d.rows() - 4) break;
        put(row++, line);
    }
    put(d.rows() - 2, "S I B N  plots");
    put(d.rows() - 1, "+ -  pair " + std::to_string(pair + 1) + "/" + std::to_string(pairs));
    put(d.rows(), "Esc  drawing");
}

void drawPlot(Editor& ed, char kind, const MeasuredSystem& g, size_t pair, size_t pairs) {
    Display& d = ed.display;
    Console& con = ed.platform;
    ed.graphicsScreen();
    con.locate(1, 1);
    con.print(g.system.name + " " + title(kind));
    const int width = (d.columns() - MetricColumns) * d.cellWidth();
    // Starts one cell down and is one cell shorter, leaving the top row to the title.
    ScreenPainter painter(d, con, 0, d.cellHeight(), width, d.height() - d.cellHeight());
    paintChart(chartOf(kind, g), ScreenChartWidthMm, painter);
    printMetrics(con, d, columnLines(g), pair, pairs);
}

}  // namespace

bool isPlotKey(const std::string& key) {
    // The length test comes first, so key[0] is read only from a one-character key.
    return key.size() == 1 && std::string("sSiIbBnN").find(key[0]) != std::string::npos;
}

void showResponsePlots(Editor& ed, const std::vector<ShownPair>& all, const std::string& firstKey) {
    std::vector<MeasuredSystem> pairs;
    for (const ShownPair& p : all) {
        // Zero transfer functions are dropped here, so the pair numbers on the screen count only
        // the pairs that can be plotted.
        if (!p.system.isZero()) pairs.push_back(p);
    }
    // Also guards the loop below, which indexes the list and takes remainders by its size.
    if (pairs.empty()) {
        ed.backToGraphics();
        ed.message("Every transfer function is 0: nothing to plot");
        return;
    }
    // firstKey must not be empty. The cast to unsigned char is needed because tolower is undefined
    // for negative values other than EOF.
    char kind = static_cast<char>(std::tolower(static_cast<unsigned char>(firstKey[0])));
    size_t chosen = 0;
    for (;;) {
        // Runs again after each key that stays in the loop, so a new plot kind keeps the chosen
        // pair and a new pair keeps the kind.
        drawPlot(ed, kind, pairs[chosen], chosen, pairs.size());
        const std::string key = ed.platform.waitKey(false);
        if (isPlotKey(key)) {
            kind = static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])));
        } else if (key == "+" || key == " ") {
            chosen = (chosen + 1) % pairs.size();
        } else if (key == "-") {
            // The size is added before subtracting because the index is unsigned: from 0 with 3
            // pairs, (0 + 3 - 1) % 3 gives 2, the last pair.
            chosen = (chosen + pairs.size() - 1) % pairs.size();
        } else {
            break;
        }
    }
    ed.backToGraphics();
}

}  // namespace zeb
