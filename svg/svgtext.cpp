/*
 * Joins text runs into SVG markup in one pass, carrying the current baseline from run to run so
 * that only changes of height are written.
 */
#include "svg/svgtext.h"

#include "scene/figure.h"
#include "svg/xmltext.h"

namespace zeb {

std::string textMarkup(const TextRuns& runs, double fontSize) {
    std::string out;
    double rise = 0;  // where the last run left the baseline, in ems
    for (const TextRun& r : runs) {
        const bool moved = r.rise != rise;
        if (!moved && r.shift == 0 && r.scale == 1 && !r.italic && !r.bold) {
            out += xmlEscaped(r.text);
            continue;
        }
        out += "<tspan";
        if (r.shift != 0) out += " dx=\"" + figureNumber(r.shift * fontSize) + "\"";
        // Only the difference is written: at size 10, rises of 0.4 and then 0 give dy -4 and then
        // 4.
        if (moved) out += " dy=\"" + figureNumber(-(r.rise - rise) * fontSize) + "\"";
        if (r.scale != 1) out += " font-size=\"" + figureNumber(r.scale * fontSize) + "\"";
        if (r.italic) out += " font-style=\"italic\"";
        if (r.bold) out += " font-weight=\"bold\"";
        out += ">" + xmlEscaped(r.text) + "</tspan>";
        rise = r.rise;
    }
    return out;
}

}  // namespace zeb
