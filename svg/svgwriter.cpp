// The SVG figure writer.
//
// Implementation notes. The page is the figure's bounds at the asked scale
// (svg/svgcanvas.h maps model units to millimetres and flips y); each kind of
// primitive goes through one function, in the figure's order. Geometry keeps
// the model's proportions, while line widths, arrowheads and texts have the
// physical sizes every figure format shares (scene/figure.h), so the SVG
// and the TikZ figure of a model look alike. A wire that ends in an
// arrowhead stops inside the head, so that the end of the line does not
// blunt the tip. A fraction is set as two lines over and under a bar as long
// as the longer line.
#include "svg/svgwriter.h"

#include <algorithm>

#include "svg/svgcanvas.h"
#include "typeset/figure_text.h"

namespace zeb {
namespace {

ModelPoint modelPoint(Point p) { return {p.x, p.y}; }

TextAnchor anchorOf(Justify j) {
    switch (j) {
    case Justify::Left: return TextAnchor::Start;
    case Justify::Right: return TextAnchor::End;
    default: return TextAnchor::Middle;
    }
}

class SvgFigureWriter {
public:
    SvgFigureWriter(const Figure& figure, double mmPerUnit)
        : figure_(figure), scale_(mmPerUnit), canvas_(canvasFor(figure, mmPerUnit)) {}

    std::string write(const std::string& title) {
        for (const FigureLine& l : figure_.lines) line(l);
        for (const FigureArrowhead& a : figure_.arrowheads) arrowhead(a);
        for (const FigureRectangle& r : figure_.rectangles) rectangle(r.x1, r.y1, r.x2, r.y2);
        for (const FigureCircle& c : figure_.circles) canvas_.circle(modelPoint(c.centre), c.radius, false);
        for (const FigureDot& d : figure_.dots) canvas_.circle(modelPoint(d.centre), d.radius, true);
        for (const FigureConnector& c : figure_.connectors) connector(c);
        for (const FigureText& t : figure_.texts) text(t);
        return canvas_.document(title);
    }

private:
    static SvgCanvas canvasFor(const Figure& figure, double mmPerUnit) {
        const Bounds b = figureBounds(figure, mmPerUnit);
        return SvgCanvas(b.left, b.bottom, b.right, b.top, mmPerUnit,
                         LineWidthPt * MillimetresPerPoint);
    }

    void line(const FigureLine& l) {
        std::vector<ModelPoint> pts;
        for (const Point& p : drawnPoints(l, scale_)) pts.push_back(modelPoint(p));
        if (l.closed) canvas_.polygon(pts, false);
        else canvas_.line(pts);
    }

    void arrowhead(const FigureArrowhead& a) {
        const ArrowheadOutline o = arrowheadOutline(a, scale_);
        canvas_.polygon({modelPoint(o.tip), modelPoint(o.left), modelPoint(o.right)}, true);
    }

    void rectangle(double x1, double y1, double x2, double y2) {
        canvas_.polygon({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}, false);
    }

    void connector(const FigureConnector& c) {
        // An output is its arrowhead, which the figure lists with the others.
        if (c.kind != ConnectorKind::Input) return;
        const double s = ConnectorHalfSize;
        rectangle(c.at.x - s, c.at.y - s, c.at.x + s, c.at.y + s);
    }

    void text(const FigureText& t) {
        const double size = t.points() * MillimetresPerPoint;
        const ModelPoint at = modelPoint(t.anchor);
        const TextLines set = figureTextLines(t);
        const TextAnchor anchor = set.fraction ? TextAnchor::Middle : anchorOf(t.justify);
        for (const TextLine& line : set.lines) canvas_.text(at, anchor, size, line.runs, line.raiseEm * size);
        if (!set.fraction) return;
        const double longer =
            std::max(estimatedWidthEm(set.lines[0].runs), estimatedWidthEm(set.lines[1].runs));
        canvas_.rule(at, (longer + FractionBarPaddingEm) * size, FractionBarWidthMm);
    }

    const Figure& figure_;
    double scale_;
    SvgCanvas canvas_;
};

}  // namespace

std::string svgDocument(const Figure& figure, double mmPerUnit, const std::string& title) {
    return SvgFigureWriter(figure, mmPerUnit).write(title);
}

}  // namespace zeb
