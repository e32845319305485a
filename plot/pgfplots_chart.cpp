// The chart as pgfplots axes, one per panel, stacked by name. Every
// coordinate is written relative to its axis, 0 to 1000 across the panel:
// the figure's numbers then need no exponents and no more than the
// formatter's four decimals, whatever the units (a span of milliseconds, a
// frequency of 1e-5), and the curves are clipped to the panel beforehand.
// The ticks' texts are set as written; a decade's exponent in 7 pt.
#include <cmath>

#include "plot/figures.h"
#include "plot/painter.h"
#include "scene/figure.h"

namespace zeb {
namespace {

constexpr double Full = 1000;

// A text of the chart for LaTeX: its special characters escaped.
std::string latexText(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (s.compare(i, 2, "°") == 0) {
            out += "\\textdegree{}";
            ++i;
        } else if (s.compare(i, 2, "·") == 0) {
            out += "\\ensuremath{\\cdot}";
            ++i;
        } else if (c == '\\') {
            out += "\\textbackslash{}";
        } else if (c == '^' || c == '~') {
            out += std::string("\\") + c + "{}";
        } else if (c == '#' || c == '$' || c == '%' || c == '&' || c == '_' || c == '{' || c == '}') {
            out += std::string("\\") + c;
        } else {
            out += c;
        }
    }
    return out;
}

// A decade as 10 with its exponent raised in 7 pt, not in the superscript
// size of the 8-pt tick labels (6 pt).
std::string tickText(const ChartText& t) {
    if (t.exponent.empty()) return latexText(t.text);
    return latexText(t.text) + "\\raisebox{0.6ex}{\\fontsize{7}{8}\\selectfont$" + t.exponent + "$}";
}

struct Scale {
    const Axis& x;
    const Axis& y;
    double u(double v) const { return (v - x.lo) / (x.hi - x.lo) * Full; }
    double v(double w) const { return (w - y.lo) / (y.hi - y.lo) * Full; }
};

std::string point(double x, double y) { return "(" + figureNumber(x) + "," + figureNumber(y) + ")"; }

const char* styleName(LineStyle s) {
    switch (s) {
    case LineStyle::Dashed: return "dashed";
    case LineStyle::Dotted: return "densely dotted";
    case LineStyle::DashDot: return "dashdotted";
    default: return "solid";
    }
}

std::string tickList(const std::vector<Tick>& ticks, bool horizontal, const Scale& s, bool labels) {
    std::string out;
    for (const Tick& t : ticks) {
        if (!out.empty()) out += ",";
        out += labels ? "{" + tickText(t.label) + "}" : figureNumber(horizontal ? s.u(t.at) : s.v(t.at));
    }
    return out;
}

std::string minorList(const std::vector<double>& at, bool horizontal, const Scale& s) {
    std::string out;
    for (double v : at) out += (out.empty() ? "" : ",") + figureNumber(horizontal ? s.u(v) : s.v(v));
    return out;
}

}  // namespace

std::string chartPgfplots(const Chart& chart, double widthMm) {
    // The axis boxes where the SVG layout puts them: room for the tick
    // texts at the left and for half the last tick text at the right, so
    // that the picture comes out about `widthMm` wide.
    const Frame frame = chartFrames(chart, widthMm).front();
    const double axisWidth = frame.right - frame.left;
    const double axisHeight = frame.top - frame.bottom;
    std::string out = "% Response plot: \\input into a document that loads pgfplots.\n"
                      "\\begin{tikzpicture}[font=\\footnotesize]\n";
    for (size_t k = 0; k < chart.panels.size(); ++k) {
        const Panel& p = chart.panels[k];
        const Scale s{p.x, p.y};
        const bool lowest = k + 1 == chart.panels.size();
        out += "\\begin{axis}[name=panel" + std::to_string(k) + ",\n";
        if (k > 0) out += "  at={(panel" + std::to_string(k - 1) + ".south west)}, anchor=north west, yshift=-9mm,\n";
        out += "  scale only axis, width=" + figureNumber(axisWidth) + "mm, height=" + figureNumber(axisHeight) + "mm,\n";
        out += "  xmin=0, xmax=1000, ymin=0, ymax=1000, unbounded coords=jump, clip=false,\n";
        out += "  xtick={" + tickList(p.x.ticks, true, s, false) + "},\n";
        out += lowest ? "  xticklabels={" + tickList(p.x.ticks, true, s, true) + "},\n" : "  xticklabels={},\n";
        out += "  ytick={" + tickList(p.y.ticks, false, s, false) + "},\n";
        out += "  yticklabels={" + tickList(p.y.ticks, false, s, true) + "},\n";
        if (!p.x.minorTicks.empty()) out += "  minor xtick={" + minorList(p.x.minorTicks, true, s) + "},\n";
        out += "  grid=both, major grid style={black!30, very thin}, minor grid style={black!15, very thin},\n";
        out += "  tick label style={font=\\footnotesize}, tick align=inside,\n";
        out += "  title={" + latexText(p.y.label) + "}, title style={at={(0,1)}, anchor=south west, inner xsep=0pt},\n";
        if (lowest) out += "  xlabel={" + latexText(p.x.label) + "},\n";
        if (lowest && chart.legend) {
            out += "  legend columns=2, legend cell align=left,\n"
                   "  legend style={at={(0.5,-0.22)}, anchor=north, draw=none, font=\\footnotesize, /tikz/every even column/.append style={column sep=4mm}},\n";
        }
        out += "]\n";
        const std::vector<Curve>& named = chart.panels.front().curves;
        for (size_t c = 0; c < p.curves.size(); ++c) {
            const Curve& curve = p.curves[c];
            const std::string legend = c < named.size() && named.size() == p.curves.size() ? named[c].legend : curve.legend;
            const bool entry = lowest && chart.legend && !legend.empty();
            std::vector<ChartPoint> mapped;
            for (const ChartPoint& q : curve.points) mapped.push_back({s.u(q.x), std::isfinite(q.y) ? s.v(q.y) : q.y});
            const std::vector<std::vector<ChartPoint>> runs = clippedRuns(mapped, {0, 0, Full, Full});
            out += std::string("\\addplot[black, semithick, ") + styleName(curve.style) + ", no marks" +
                   (entry ? "" : ", forget plot") + "] coordinates {";
            size_t column = 0;
            for (size_t r = 0; r < runs.size(); ++r) {
                if (r > 0) out += " (nan,nan)";
                for (const ChartPoint& q : runs[r]) {
                    out += (++column % 6 == 1 ? "\n  " : " ") + point(q.x, q.y);
                }
            }
            out += "\n};\n";
            if (entry) out += "\\addlegendentry{" + latexText(legend) + "}\n";
        }
        for (const Guide& g : p.guides) {
            const double at = g.vertical ? s.u(g.at) : s.v(g.at);
            if (at < 0 || at > Full) continue;
            out += "\\draw[black!70, dashed, thin] " +
                   (g.vertical ? "(axis cs:" + figureNumber(at) + ",0) -- (axis cs:" + figureNumber(at) + ",1000)"
                               : "(axis cs:0," + figureNumber(at) + ") -- (axis cs:1000," + figureNumber(at) + ")") +
                   ";\n";
        }
        for (const Mark& m : p.marks) {
            const double u = s.u(m.at.x), v = s.v(m.at.y);
            if (u < 0 || u > Full || v < 0 || v > Full) continue;
            const bool left = u > 600;
            out += "\\draw[black] (axis cs:" + figureNumber(u) + "," + figureNumber(v) + ") circle[radius=0.7mm];\n";
            if (m.text.empty()) continue;
            out += std::string("\\node[anchor=") + (left ? "south east" : "south west") +
                   ", font=\\scriptsize, inner sep=1pt] at (axis cs:" + figureNumber(u) + "," + figureNumber(v) +
                   ") {" + latexText(m.text) + "};\n";
        }
        out += "\\end{axis}\n";
    }
    if (!chart.notes.empty()) {
        out += "\\node[anchor=north west, align=left, font=\\footnotesize] at ([yshift=-" +
               std::string(chart.legend ? "14" : "9") + "mm]panel" + std::to_string(chart.panels.size() - 1) + ".south west) {";
        for (size_t k = 0; k < chart.notes.size(); ++k) out += (k ? "\\\\ " : "") + latexText(chart.notes[k]);
        out += "};\n";
    }
    // The tick texts take what they take: the box is widened evenly on
    // both sides to the width asked, so that the picture is that wide.
    out += "\\pgfpointanchor{current bounding box}{south west}\\pgfgetlastxy{\\zebLeft}{\\zebBottom}%\n"
           "\\pgfpointanchor{current bounding box}{north east}\\pgfgetlastxy{\\zebRight}{\\zebTop}%\n"
           "\\pgfmathsetlengthmacro{\\zebPad}{max(0pt, (" + figureNumber(widthMm) +
           "mm - (\\zebRight - \\zebLeft)) / 2)}%\n"
           "\\pgfresetboundingbox\n"
           "\\useasboundingbox (\\zebLeft - \\zebPad, \\zebBottom) rectangle (\\zebRight + \\zebPad, \\zebTop);\n";
    out += "\\end{tikzpicture}%\n";
    return out;
}

}  // namespace zeb
