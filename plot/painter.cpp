/*
 * Lays a chart out in millimetres on a page whose y grows upward, and draws it through a
 * ChartPainter. The layout is computed first from the chart and width alone, so the frames and
 * height a caller asks for agree with what paintChart draws. Panel coordinates are then mapped to
 * the page, where curves are clipped to their frame and split into runs. The first panel supplies
 * the legend entries and the left edge of the legend, so a chart must have at least one panel.
 */
#include "plot/painter.h"

#include <algorithm>
#include <cmath>

namespace zeb {
namespace {

// Rough text widths for the layout: average glyph 0.5 em, a superscript 0.35 em a character.
double textWidthMm(const ChartText& t, double pt) {
    size_t glyphs = 0;
    for (unsigned char c : t.text) glyphs += (c & 0xC0) != 0x80;  // UTF-8 lead bytes
    // A decade label "10" with exponent "-2" counts 0.5 * 2 + 0.35 * 2 = 1.7 em.
    return (0.5 * static_cast<double>(glyphs) + 0.35 * static_cast<double>(t.exponent.size())) * pt * MmPerPt;
}

struct Layout {
    double width = 0, height = 0;
    std::vector<Frame> frames;
    double legendTop = 0;  // top of the legend rows
};

constexpr double Gap = 2;        // mm between blocks of the layout
constexpr double LegendRow = LabelPt * MmPerPt * 1.4;

Layout layout(const Chart& chart, double widthMm) {
    Layout l;
    l.width = widthMm;
    double tickWidth = 0;
    // The widest y tick label of all panels sets one left edge, so stacked panels line up.
    for (const Panel& p : chart.panels) {
        for (const Tick& t : p.y.ticks) tickWidth = std::max(tickWidth, textWidthMm(t.label, TickPt));
    }
    const double left = tickWidth + Gap + 1;
    const double right = widthMm - Gap - 2;
    // At a width of 100 mm a single panel is 60 mm high, and two are 42 mm each.
    const double panelHeight = (chart.panels.size() > 1 ? 0.42 : 0.6) * widthMm;
    const double labelAbove = LabelPt * MmPerPt * 1.5;
    const double below = TickPt * MmPerPt + LabelPt * MmPerPt + 2.5 * Gap;
    size_t entries = 0;
    for (const Curve& c : chart.panels.front().curves) entries += !c.legend.empty();
    // Legend entries go two to a row, rounded up (3 entries take 2 rows); a note has a row to
    // itself. paintChart must advance by the same rows.
    const size_t legendRows = (chart.legend ? (entries + 1) / 2 : 0) + chart.notes.size();
    const double legendHeight = static_cast<double>(legendRows) * LegendRow;
    // From the top down.
    double top = static_cast<double>(chart.panels.size()) * (labelAbove + panelHeight) + below + legendHeight + Gap;
    l.height = top;
    for (size_t k = 0; k < chart.panels.size(); ++k) {
        top -= labelAbove;
        l.frames.push_back({left, top - panelHeight, right, top});
        top -= panelHeight;
        if (k + 1 < chart.panels.size()) top -= TickPt * MmPerPt * 0.5;
    }
    // After the loop, top is the bottom edge of the lowest frame; the legend starts beneath its
    // tick labels and axis label.
    l.legendTop = top - below + Gap;
    return l;
}

// Panel coordinates to the page.
struct Mapping {
    const Panel& panel;
    Frame f;
    ChartPoint operator()(ChartPoint p) const {
        // Linear, and it extrapolates outside the axis; hi must differ from lo. On an axis from -2
        // to 2 in a frame from 10 to 90, -1 lands at 10 + 1/4 * 80 = 30.
        return {f.left + (p.x - panel.x.lo) / (panel.x.hi - panel.x.lo) * (f.right - f.left),
                f.bottom + (p.y - panel.y.lo) / (panel.y.hi - panel.y.lo) * (f.top - f.bottom)};
    }
};

// Clips the segment a-b to the frame (Liang-Barsky); false when nothing is left.
bool clip(ChartPoint& a, ChartPoint& b, const Frame& f) {
    // The part of a + t (b - a) still inside is t0..t1. Edges being entered raise t0 and edges
    // being left lower t1: going from x = -10 to 10 with the left edge at 0, r = -10 / -20 = 0.5
    // becomes t0.
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - f.left, f.right - a.x, a.y - f.bottom, f.top - a.y};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: the segment is wholly outside it or not limited by it, and
        // dividing by p would fail.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, r);
        else t1 = std::min(t1, r);
        if (t0 > t1) return false;
    }
    // Both ends are computed before a is overwritten, since each depends on the old a.
    const ChartPoint start{a.x + t0 * dx, a.y + t0 * dy}, end{a.x + t1 * dx, a.y + t1 * dy};
    a = start;
    b = end;
    return true;
}

}  // namespace

std::vector<std::vector<ChartPoint>> clippedRuns(const std::vector<ChartPoint>& points, const Frame& f) {
    std::vector<std::vector<ChartPoint>> runs;
    std::vector<ChartPoint> run;
    const auto flush = [&] {
        // A run of fewer than two points draws no line and is dropped.
        if (run.size() >= 2) runs.push_back(run);
        run.clear();
    };
    // Points far outside are brought near the frame first, so that a curve
    // running off to infinity cannot overflow the clipping.
    const double limit = 1e6 * std::max(f.right - f.left, f.top - f.bottom);
    const auto near = [limit](ChartPoint p) {
        return ChartPoint{std::clamp(p.x, -limit, limit), std::clamp(p.y, -limit, limit)};
    };
    for (size_t k = 1; k < points.size(); ++k) {
        // An infinite y breaks the line just as NaN does; x is not tested.
        if (!std::isfinite(points[k - 1].y) || !std::isfinite(points[k].y)) {
            flush();
            continue;
        }
        const ChartPoint from = near(points[k - 1]), to = near(points[k]);
        ChartPoint a = from, b = to;
        if (!clip(a, b, f)) {
            flush();
            continue;
        }
        // A start moved by clip means the curve has just come back into the frame, so a new run
        // begins there instead of joining the old one across the gap.
        if (run.empty() || a.x != from.x || a.y != from.y) {
            flush();
            run.push_back(a);
        }
        run.push_back(b);
        // A moved end means the curve left the frame here.
        if (b.x != to.x || b.y != to.y) flush();
    }
    flush();
    return runs;
}

namespace {

void paintCurve(const std::vector<ChartPoint>& points, const Mapping& map, Ink ink, LineStyle style,
                ChartPainter& painter) {
    std::vector<ChartPoint> page;
    for (const ChartPoint& p : points) page.push_back(std::isfinite(p.y) ? map(p) : p);
    for (const std::vector<ChartPoint>& run : clippedRuns(page, map.f)) painter.line(run, ink, style);
}

void paintPanel(const Panel& panel, const Frame& f, bool lowest, ChartPainter& painter) {
    const Mapping map{panel, f};
    const double tick = TickPt * MmPerPt;
    // Painted from back to front: grid, guides, curves, axis box, then marks.
    for (double m : panel.x.minorTicks) painter.line({map({m, panel.y.lo}), map({m, panel.y.hi})}, Ink::Grid, LineStyle::Solid);
    for (double m : panel.y.minorTicks) painter.line({map({panel.x.lo, m}), map({panel.x.hi, m})}, Ink::Grid, LineStyle::Solid);
    for (const Tick& t : panel.x.ticks) {
        painter.line({map({t.at, panel.y.lo}), map({t.at, panel.y.hi})}, Ink::Grid, LineStyle::Solid);
        const ChartPoint base = map({t.at, panel.y.lo});
        // Upper panels get the grid lines without numbers, as the x axis is labelled once, under
        // the lowest panel.
        if (lowest) painter.text({base.x, base.y - tick - 1}, Anchor::Centre, TickPt, t.label);
    }
    for (const Tick& t : panel.y.ticks) {
        painter.line({map({panel.x.lo, t.at}), map({panel.x.hi, t.at})}, Ink::Grid, LineStyle::Solid);
        const ChartPoint base = map({panel.x.lo, t.at});
        painter.text({base.x - 1.2, base.y - 0.35 * tick}, Anchor::Right, TickPt, t.label);
    }
    for (const Guide& g : panel.guides) {
        // A guide beyond the axis range is left out, not moved to the edge.
        if (g.vertical && g.at >= panel.x.lo && g.at <= panel.x.hi) {
            painter.line({map({g.at, panel.y.lo}), map({g.at, panel.y.hi})}, Ink::Guide, LineStyle::Dashed);
        } else if (!g.vertical && g.at >= panel.y.lo && g.at <= panel.y.hi) {
            painter.line({map({panel.x.lo, g.at}), map({panel.x.hi, g.at})}, Ink::Guide, LineStyle::Dashed);
        }
    }
    for (const Curve& c : panel.curves) paintCurve(c.points, map, Ink::Curve, c.style, painter);
    painter.line({{f.left, f.bottom}, {f.right, f.bottom}, {f.right, f.top}, {f.left, f.top}, {f.left, f.bottom}},
                 Ink::Axis, LineStyle::Solid);
    for (const Mark& m : panel.marks) {
        const ChartPoint at = map(m.at);
        // The tolerance keeps a mark that sits on the border despite rounding in the mapping.
        if (at.x < f.left - 1e-9 || at.x > f.right + 1e-9 || at.y < f.bottom - 1e-9 || at.y > f.top + 1e-9) continue;
        painter.circle(at, 0.7);
        if (m.text.empty()) continue;
        const ChartText text{m.text, ""};
        // Text whose estimated width would pass the right edge goes to the left of the point; the
        // next line keeps it from rising over the top edge.
        const bool leftOfPoint = at.x + 1.5 + textWidthMm(text, MarkPt) > f.right;
        const double y = std::min(at.y + 1.2, f.top - MarkPt * MmPerPt);
        painter.text({leftOfPoint ? at.x - 1.5 : at.x + 1.5, y}, leftOfPoint ? Anchor::Right : Anchor::Left, MarkPt, text);
    }
    painter.text({f.left + 2, f.top + 1.5}, Anchor::Left, LabelPt, {panel.y.label, ""});
    if (lowest) painter.text({(f.left + f.right) / 2, f.bottom - tick - LabelPt * MmPerPt - 3}, Anchor::Centre, LabelPt, {panel.x.label, ""});
}

}  // namespace

std::vector<Frame> chartFrames(const Chart& chart, double widthMm) { return layout(chart, widthMm).frames; }
double chartHeight(const Chart& chart, double widthMm) { return layout(chart, widthMm).height; }

double paintChart(const Chart& chart, double widthMm, ChartPainter& painter) {
    const Layout l = layout(chart, widthMm);
    painter.page(l.width, l.height);
    for (size_t k = 0; k < chart.panels.size(); ++k) {
        paintPanel(chart.panels[k], l.frames[k], k + 1 == chart.panels.size(), painter);
    }
    double y = l.legendTop - LegendRow * 0.7;
    const Frame& f = l.frames.front();
    if (chart.legend) {
        const double column = (f.right - f.left) / 2;
        size_t n = 0;
        for (const Curve& c : chart.panels.front().curves) {
            if (c.legend.empty()) continue;
            // Even entries go left and odd ones right; y drops after each right one.
            const double x = f.left + static_cast<double>(n % 2) * column;
            painter.line({{x, y + 0.8}, {x + 8, y + 0.8}}, Ink::Curve, c.style);
            painter.text({x + 10, y}, Anchor::Left, LabelPt, {c.legend, ""});
            if (++n % 2 == 0) y -= LegendRow;
        }
        // Closes a half-filled last row, so that the first note does not land on it.
        if (n % 2 == 1) y -= LegendRow;
    }
    for (const std::string& note : chart.notes) {
        painter.text({f.left, y}, Anchor::Left, LabelPt, {note, ""});
        y -= LegendRow;
    }
    return l.height;
}

}  // namespace zeb
