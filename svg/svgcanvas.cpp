// Implementation notes. Ink is kept in three lists (strokes, fills, texts)
// that the document writes as three groups, so that the line style, the fill
// and the font are written once on the group instead of on every element.
// A white rectangle under everything keeps the figure readable on a page with
// a dark background.
#include "svg/svgcanvas.h"

#include "scene/figure.h"
#include "svg/svgtext.h"
#include "svg/xmltext.h"
#include "typeset/figure_text.h"

namespace zeb {

// Family names with blanks stand in single quotes, because document() puts this list inside a
// double-quoted attribute.
const char* const SvgFontFamilies =
    "'Latin Modern Roman', 'CMU Serif', 'Times New Roman', Times, 'Nimbus Roman', "
    "'Liberation Serif', 'DejaVu Serif', serif";

namespace {

const char* anchorName(TextAnchor a) {
    switch (a) {
    case TextAnchor::Start: return "start";
    case TextAnchor::End: return "end";
    default: return "middle";
    }
}

}  // namespace

SvgCanvas::SvgCanvas(double left, double bottom, double right, double top, double mmPerUnit,
                     double lineWidthMm)
    : left_(left), bottom_(bottom), right_(right), top_(top), scale_(mmPerUnit),
      lineWidth_(lineWidthMm) {}

// Each pair is "x,y" in page millimetres, with a blank before it unless it is the first. With left
// 10, top 20 and 0.5 mm per unit, the model points (14, 20) and (14, 10) land on 2,0 and 2,5.
std::string SvgCanvas::points(const std::vector<ModelPoint>& pts) const {
    std::string out;
    for (const ModelPoint& p : pts) {
        if (!out.empty()) out += ' ';
        out += figureNumber(pageX(p.x)) + "," + figureNumber(pageY(p.y));
    }
    return out;
}

void SvgCanvas::line(const std::vector<ModelPoint>& pts, double widthMm, const std::string& attributes) {
    if (pts.size() < 2) return;
    // Width 0 writes no stroke-width, so the element inherits the one document() sets on the
    // group. The caller's attributes need their own leading blank, or they would run into the
    // quote before them.
    const std::string width =
        (widthMm > 0 ? " stroke-width=\"" + figureNumber(widthMm) + "\"" : std::string()) + attributes;
    if (pts.size() == 2) {
        strokes_ += "<line x1=\"" + figureNumber(pageX(pts[0].x)) + "\" y1=\"" +
                    figureNumber(pageY(pts[0].y)) + "\" x2=\"" + figureNumber(pageX(pts[1].x)) +
                    "\" y2=\"" + figureNumber(pageY(pts[1].y)) + "\"" + width + "/>\n";
        return;
    }
    strokes_ += "<polyline points=\"" + points(pts) + "\"" + width + "/>\n";
}

// Length and width are page sizes already, so only the centre is mapped. The butt cap overrides
// the group's round one, which would lengthen the bar by half its width at both ends.
void SvgCanvas::rule(ModelPoint at, double lengthMm, double widthMm) {
    const double x = pageX(at.x), y = pageY(at.y);
    strokes_ += "<line x1=\"" + figureNumber(x - lengthMm / 2) + "\" y1=\"" + figureNumber(y) +
                "\" x2=\"" + figureNumber(x + lengthMm / 2) + "\" y2=\"" + figureNumber(y) +
                "\" stroke-width=\"" + figureNumber(widthMm) + "\" stroke-linecap=\"butt\"/>\n";
}

void SvgCanvas::polygon(const std::vector<ModelPoint>& pts, bool filled) {
    // SVG closes a polygon itself, so the first point need not be repeated. The list chosen
    // decides between fill and outline, as the element carries no style.
    if (pts.size() < 2) return;
    (filled ? fills_ : strokes_) += "<polygon points=\"" + points(pts) + "\"/>\n";
}

void SvgCanvas::circle(ModelPoint c, double radius, bool filled) {
    std::string& list = filled ? fills_ : strokes_;
    list += "<circle cx=\"" + figureNumber(pageX(c.x)) + "\" cy=\"" + figureNumber(pageY(c.y)) +
            "\" r=\"" + figureNumber(radius * scale_) + "\"/>\n";
}

void SvgCanvas::text(ModelPoint at, TextAnchor anchor, double sizeMm, const TextRuns& runs,
                     double raiseMm) {
    if (runs.empty()) return;
    // The page's y grows downward: the added part sets the baseline below the anchor, so that the
    // capitals' middle falls on it, and subtracting raiseMm moves the text up.
    texts_ += "<text x=\"" + figureNumber(pageX(at.x)) + "\" y=\"" +
              figureNumber(pageY(at.y) + CapitalMiddleEm * sizeMm - raiseMm) + "\" font-size=\"" +
              figureNumber(sizeMm) + "\"";
    // Start is SVG's initial value, so it can be left out.
    if (anchor != TextAnchor::Start) texts_ += std::string(" text-anchor=\"") + anchorName(anchor) + "\"";
    texts_ += ">" + textMarkup(runs, sizeMm) + "</text>\n";
}

std::string SvgCanvas::document(const std::string& title) const {
    const std::string w = figureNumber(widthMm()), h = figureNumber(heightMm());
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + w +
           "mm\" height=\"" + h + "mm\" viewBox=\"0 0 " + w + " " + h + "\">\n";
    out += "<title>" + xmlEscaped(modelTextUtf8(title)) + "</title>\n";
    out += "<rect x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + h + "\" fill=\"#ffffff\"/>\n";
    // Later groups paint over earlier ones whatever the order of the calls: fills cover strokes,
    // and texts cover both.
    out += "<g fill=\"none\" stroke=\"#000000\" stroke-width=\"" + figureNumber(lineWidth_) +
           "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n" + strokes_ + "</g>\n";
    out += "<g fill=\"#000000\" stroke=\"none\">\n" + fills_ + "</g>\n";
    // Without xml:space, blanks at the ends of a text would be dropped and repeated ones merged.
    out += std::string("<g fill=\"#000000\" stroke=\"none\" font-family=\"") + SvgFontFamilies +
           "\" xml:space=\"preserve\">\n" + texts_ + "</g>\n";
    out += "</svg>\n";
    return out;
}

}  // namespace zeb
