/*
 * Draws a chart as an SVG document by passing paintChart a painter that forwards to an SvgCanvas.
 * The layout is decided in paintChart; the code here only picks stroke widths and dashes and
 * converts text sizes and baselines. paintChart must call page before anything else, because that
 * call creates the canvas the others draw on.
 */
#include "plot/figures.h"

#include <algorithm>
#include <memory>

#include "plot/painter.h"
#include "scene/figure.h"
#include "svg/svgcanvas.h"

namespace zeb {
namespace {

const char* dashes(LineStyle s) {
    switch (s) {
    case LineStyle::Dashed: return " stroke-dasharray=\"2.2,1.2\"";
    case LineStyle::Dotted: return " stroke-dasharray=\"0.1,1\"";
    case LineStyle::DashDot: return " stroke-dasharray=\"2.2,0.9,0.1,0.9\"";
    default: return "";
    }
}

// An exponent raised and smaller, but never below 7 pt.
TextRuns runsOf(const ChartText& t, double sizePt) {
    TextRuns runs = plainRuns(t.text);
    // At 8 pt the factor is 7/8 = 0.875, at 9 pt about 0.78; from 10 pt up it stays 0.7.
    if (!t.exponent.empty()) runs.push_back({t.exponent, std::max(0.7, 7 / sizePt), 0.45, 0.05, false, false});
    return runs;
}

// Page coordinates are the canvas' model coordinates: one unit a millimetre.
class SvgPainter : public ChartPainter {
public:
    void page(double widthMm, double heightMm) override {
        canvas = std::make_unique<SvgCanvas>(0, 0, widthMm, heightMm, 1.0, 0.25);
    }
    void line(const std::vector<ChartPoint>& mm, Ink ink, LineStyle style) override {
        std::vector<ModelPoint> pts;
        for (const ChartPoint& p : mm) pts.push_back({p.x, p.y});
        switch (ink) {
        // Only curves heed the style; the other inks have fixed looks.
        case Ink::Curve: canvas->line(pts, 0.35, dashes(style)); break;
        case Ink::Axis: canvas->line(pts, 0.25); break;
        case Ink::Grid: canvas->line(pts, 0.1, " stroke=\"#b0b0b0\""); break;
        case Ink::Guide: canvas->line(pts, 0.2, " stroke-dasharray=\"1,0.8\" stroke=\"#404040\""); break;
        }
    }
    void circle(ChartPoint c, double r) override { canvas->circle({c.x, c.y}, r, false); }
    void text(ChartPoint at, Anchor anchor, double sizePt, const ChartText& t) override {
        const TextAnchor a = anchor == Anchor::Left ? TextAnchor::Start : anchor == Anchor::Right ? TextAnchor::End : TextAnchor::Middle;
        // The canvas anchors at the capitals' middle; the painter gives the baseline.
        const double size = sizePt * MmPerPt;
        // y grows upward, so adding moves from the baseline up to the middle: about 0.98 mm for an
        // 8 pt text, whose size is 2.81 mm.
        canvas->text({at.x, at.y + 0.35 * size}, a, size, runsOf(t, sizePt));
    }
    std::unique_ptr<SvgCanvas> canvas;
};

}  // namespace

std::string chartSvg(const Chart& chart, double widthMm, const std::string& title) {
    SvgPainter painter;
    paintChart(chart, widthMm, painter);
    return painter.canvas->document(title);
}

}  // namespace zeb
