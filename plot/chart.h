// Response plots as charts: what a figure shows, before any back end lays
// it out. A chart is one or more panels stacked top to bottom (the Bode plot
// has magnitude over phase) sharing the legend; a panel has its axes, ticks,
// curves, guide lines and marked points.
//
// Coordinates on a log axis are decades (log10 of the value): the back ends
// then draw straight from panel coordinates, and the ticks of a log axis sit
// at whole numbers. Curves are drawn in four line styles (solid, dashed,
// dotted, dash-dotted) in turn, so that a figure printed in black and white
// still tells its pairs apart.
#pragma once

#include <string>
#include <vector>

#include "plot/metrics.h"
#include "plot/ranges.h"
#include "plot/system.h"

namespace zeb {

// A text of a chart: `text`, then `exponent` set as its superscript when
// there is one ("10" "-2" for a decade).
struct ChartText {
    std::string text;
    std::string exponent;

    std::string plain() const;  // "10^-2": for text screens and titles
};

struct ChartPoint {
    double x, y;
};

enum class LineStyle { Solid, Dashed, Dotted, DashDot };

struct Curve {
    std::string legend;              // the pair's name; empty for a curve without entry
    std::vector<ChartPoint> points;  // a NaN point breaks the line
    LineStyle style = LineStyle::Solid;
};

// A thin dotted line across the panel: the final value, 0 dB, -180 degrees,
// a crossover frequency.
struct Guide {
    bool vertical = false;
    double at = 0;
};

// A marked point: a small circle with its text beside it.
struct Mark {
    ChartPoint at;
    std::string text;
};

struct Tick {
    double at;
    ChartText label;
};

struct Axis {
    std::string label;  // with its unit: "time [s]"
    bool log = false;   // coordinates in decades
    double lo = 0, hi = 1;
    std::vector<Tick> ticks;
    std::vector<double> minorTicks;  // grid lines without labels (2..9 within decades)
};

struct Panel {
    Axis x, y;
    std::vector<Curve> curves;
    std::vector<Guide> guides;
    std::vector<Mark> marks;
};

struct Chart {
    std::vector<Panel> panels;
    std::vector<std::string> notes;  // lines under the chart: "y2/u1: no final value"
    bool legend = false;
};

// The charts of the figures. `span` is the time axis' end, `range` the
// frequency axis; the functions are named by their `name`.
Chart stepChart(const std::vector<MeasuredSystem>& shown, double span);
Chart impulseChart(const std::vector<MeasuredSystem>& shown, double span);
Chart bodeChart(const std::vector<MeasuredSystem>& shown, FrequencyRange range);
Chart nyquistChart(const std::vector<MeasuredSystem>& shown, FrequencyRange range);

// Ticks of a linear axis from lo to hi at 1, 2 or 5 times a power of ten,
// about `count` of them, and the axis widened to whole ticks.
void linearTicks(Axis& axis, double lo, double hi, int count);
// A log axis (coordinates in decades) from lo to hi, with ticks at the
// whole decades and grid lines at 2..9 times them.
void decadeTicks(Axis& axis, double lo, double hi);

// A number as a chart shows it: `digits` significant digits, no exponent
// between 1e-4 and 1e6, else a mantissa and a power of ten.
ChartText chartNumber(double v, int digits = 6);

}  // namespace zeb
