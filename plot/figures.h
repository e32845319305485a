// The response figures as files: SVG, a pgfplots picture (.tikz), and PDF
// or EPS typeset from that picture by pdflatex and cropped to it, as the
// diagrams' figures are made.
#pragma once

#include <string>

#include "plot/chart.h"

namespace zeb {

// A standalone SVG document of the chart, `widthMm` wide.
std::string chartSvg(const Chart& chart, double widthMm, const std::string& title);

// A pgfplots tikzpicture of the chart that a paper \inputs with
// \usepackage{pgfplots}; its texts take the paper's fonts.
std::string chartPgfplots(const Chart& chart, double widthMm);

// The figure in the format `path`'s extension names (.svg, .tikz, .pdf,
// .eps), written to `path`. Returns "" or what went wrong (an unknown
// extension, a missing tool, a file that could not be written).
std::string writeChartFigure(const Chart& chart, double widthMm, const std::string& path,
                             const std::string& title);

// True when `path` ends in an extension writeChartFigure knows.
bool isChartFigureName(const std::string& path);

}  // namespace zeb
