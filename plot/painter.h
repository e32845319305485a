// A chart laid out on a page and handed to a back end as lines, circles and
// texts. The page is in millimetres with y growing upward from its bottom
// left corner; each back end (SVG, the editor's window) only translates the
// calls into its own drawing.
//
// Layout: the panels stacked with their y labels above each panel's top
// left corner (no text is turned), tick labels left of and below the frame,
// the x label under the lowest panel, then the legend (a short line in each
// curve's style and the pair's name) and the notes. Tick texts are 8 pt, the
// other texts 9 pt, marks' texts 7 pt.
#pragma once

#include <string>
#include <vector>

#include "plot/chart.h"

namespace zeb {

enum class Ink { Curve, Axis, Grid, Guide };
enum class Anchor { Left, Centre, Right };

class ChartPainter {
public:
    virtual ~ChartPainter() = default;
    // The page's size, called first.
    virtual void page(double widthMm, double heightMm) = 0;
    virtual void line(const std::vector<ChartPoint>& mm, Ink ink, LineStyle style) = 0;
    virtual void circle(ChartPoint centreMm, double radiusMm) = 0;
    // A text whose baseline's anchor point is `atMm`.
    virtual void text(ChartPoint atMm, Anchor anchor, double sizePt, const ChartText& text) = 0;
};

// Millimetres per point.
inline constexpr double MmPerPt = 25.4 / 72.27;
inline constexpr double TickPt = 8, LabelPt = 9, MarkPt = 7;
// One column of a two-column paper, as the diagrams' figures.
inline constexpr double DefaultChartWidthMm = 84;

// Lays the chart out `widthMm` wide and paints it; returns the page height.
double paintChart(const Chart& chart, double widthMm, ChartPainter& painter);

// The panel frames as paintChart places them (left, bottom, right, top in mm),
// for tests that look for a chart's points in its picture.
struct Frame {
    double left, bottom, right, top;
};
std::vector<Frame> chartFrames(const Chart& chart, double widthMm);
double chartHeight(const Chart& chart, double widthMm);

// The parts of a polyline inside the frame (a NaN point breaks the line).
std::vector<std::vector<ChartPoint>> clippedRuns(const std::vector<ChartPoint>& points, const Frame& frame);

}  // namespace zeb
