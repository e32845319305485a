/*
 * Maps a path's extension to a back end and gathers the whole figure in memory before writing it.
 * SVG comes straight from the chart, while PDF starts from the pgfplots text and EPS from that
 * PDF. Trouble with an external tool comes back as a message that starts with the path.
 */
#include "plot/figures.h"

#include "fig/formats.h"
#include "fig/pdfeps.h"
#include "fig/tools.h"
#include "platform/files.h"

namespace zeb {

bool isChartFigureName(const std::string& path) {
    const std::string e = lowerExtension(path);
    return e == "svg" || e == "tikz" || e == "pdf" || e == "eps";
}

std::string writeChartFigure(const Chart& chart, double widthMm, const std::string& path,
                             const std::string& title) {
    const std::string e = lowerExtension(path);
    try {
        std::string bytes;
        if (e == "svg") {
            bytes = chartSvg(chart, widthMm, title);
        } else if (e == "tikz") {
            bytes = chartPgfplots(chart, widthMm);
        } else if (e == "pdf" || e == "eps") {
            bytes = pdfFromTikz(chartPgfplots(chart, widthMm), DefaultTexTimeoutSeconds, "pgfplots");
            if (e == "eps") bytes = epsFromPdf(bytes, DefaultTexTimeoutSeconds);
        } else {
            return path + ": unknown figure format (use .svg, .tikz, .pdf or .eps)";
        }
        // Not reached when a conversion above throws or the extension is unknown, so nothing is
        // written then.
        writeWholeFile(path, bytes);
        return "";
    } catch (const MissingTool& m) {
        return path + ": " + m.what();
    } catch (const ToolFailed& f) {
        return path + ": " + f.what();
    }
}

}  // namespace zeb
