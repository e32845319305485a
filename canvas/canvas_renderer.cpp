// Implementation notes. A frame is one pass over the items that meet the
// visible part of the model plane: every outline goes into one path that is
// stroked once, every filled shape into one path filled once, and the texts
// are shown glyph run by glyph run under a transformation that puts their
// layout (model units, y down) on their anchor. Outlines are built in device
// coordinates, so line widths are device pixels whatever the scale.
#include "canvas/canvas_renderer.h"

#include <algorithm>
#include <cmath>

namespace zeb {
namespace {

// Dividing a length in millimetres by this factor turns it into model units, which is how
// arrowheads, dots and line widths are brought to the scale of the figure.
constexpr double Mm = CanvasMillimetresPerUnit;
// Texts smaller than this many device pixels to the em cannot be read; they are not drawn.
constexpr double SmallestLegibleEm = 3;
// Grid dots stand at least this many device pixels apart (the spacing doubles until they do).
constexpr double SparsestGridPixels = 8;

struct Rgb {
    double r, g, b;
};
constexpr Rgb Sheet{1, 1, 1};
constexpr Rgb Ink{0, 0, 0};
constexpr Rgb GridDot{0.78, 0.80, 0.84};
constexpr Rgb CursorColour{0.85, 0.10, 0.10};
constexpr Rgb OverlayColour{0.0, 0.40, 0.85};

void setColour(cairo_t* cr, Rgb c, double alpha = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// The first point seeds the box, so pts must not be empty. A single point gives a square around
// it: (10, 5) with pad 2 becomes {8, 3, 12, 7}.
ModelBox boxAround(const std::vector<Point>& pts, double pad) {
    ModelBox b{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
    for (const Point& p : pts) {
        b.x1 = std::min(b.x1, p.x);
        b.y1 = std::min(b.y1, p.y);
        b.x2 = std::max(b.x2, p.x);
        b.y2 = std::max(b.y2, p.y);
    }
    return {b.x1 - pad, b.y1 - pad, b.x2 + pad, b.y2 + pad};
}

// Accepts two opposite corners in any order: {5, 1, 2, 4} becomes {2, 1, 5, 4}.
ModelBox ordered(const ModelBox& b) {
    return {std::min(b.x1, b.x2), std::min(b.y1, b.y2), std::max(b.x1, b.x2), std::max(b.y1, b.y2)};
}

// Both boxes need x1 <= x2 and y1 <= y2. The comparisons include equality, so the flat box of a
// horizontal or vertical line still counts as visible.
bool meets(const ModelBox& a, const ModelBox& b) {
    return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

void moveTo(cairo_t* cr, const CanvasView& v, Point p) {
    const Point d = toDevice(v, p);
    cairo_move_to(cr, d.x, d.y);
}

void lineTo(cairo_t* cr, const CanvasView& v, Point p) {
    const Point d = toDevice(v, p);
    cairo_line_to(cr, d.x, d.y);
}

// Only adds to the current path; the caller strokes or fills it. Starting with a move keeps each
// shape separate from the one before it in the shared path.
void polyline(cairo_t* cr, const CanvasView& v, const std::vector<Point>& pts, bool closed) {
    if (pts.size() < 2) return;
    moveTo(cr, v, pts[0]);
    for (size_t i = 1; i < pts.size(); ++i) lineTo(cr, v, pts[i]);
    if (closed) cairo_close_path(cr);
}

void rectangle(cairo_t* cr, const CanvasView& v, double x1, double y1, double x2, double y2) {
    polyline(cr, v, {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}, true);
}

void circle(cairo_t* cr, const CanvasView& v, Point c, double radius) {
    const Point d = toDevice(v, c);
    // Without a new subpath cairo_arc would draw a straight line from the current point to the
    // start of the arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, d.x, d.y, radius * v.pixelsPerUnit, 0, 2 * M_PI);
}

}  // namespace

// The printed width goes from points to millimetres to model units to pixels, then is held between
// one and two times deviceScale. At deviceScale 2 a line is therefore 2 to 4 device pixels wide at
// any zoom.
double canvasLineWidth(const CanvasView& view, const CanvasStyle& style) {
    const double printed = LineWidthPt * MillimetresPerPoint / Mm * view.pixelsPerUnit;
    return std::clamp(printed, style.deviceScale, 2 * style.deviceScale);
}

// Does the work that does not depend on the view, so that draw() can reuse it for each frame. An
// item holds its kind, an index into the matching list of figure_, and its extent in model units;
// both tables must be rebuilt whenever the figure changes.
void CanvasRenderer::setFigure(Figure figure) {
    figure_ = std::move(figure);
    layouts_.clear();
    items_.clear();
    const double headReach = ArrowheadLengthPt * MillimetresPerPoint / Mm;
    for (size_t i = 0; i < figure_.lines.size(); ++i) {
        // boxAround() reads the first point, so a line without points gets no item.
        if (figure_.lines[i].points.empty()) continue;
        items_.push_back({Kind::Line, i, boxAround(figure_.lines[i].points, 0)});
    }
    for (size_t i = 0; i < figure_.arrowheads.size(); ++i)
        items_.push_back({Kind::Arrowhead, i, boxAround({figure_.arrowheads[i].tip}, headReach)});
    for (size_t i = 0; i < figure_.rectangles.size(); ++i) {
        const FigureRectangle& r = figure_.rectangles[i];
        items_.push_back({Kind::Rectangle, i, {r.x1, r.y1, r.x2, r.y2}});
    }
    for (size_t i = 0; i < figure_.circles.size(); ++i)
        items_.push_back({Kind::Circle, i, boxAround({figure_.circles[i].centre}, figure_.circles[i].radius)});
    for (size_t i = 0; i < figure_.dots.size(); ++i)
        items_.push_back({Kind::Dot, i, boxAround({figure_.dots[i].centre}, JunctionDotRadiusMm / Mm)});
    for (size_t i = 0; i < figure_.connectors.size(); ++i)
        items_.push_back({Kind::Connector, i, boxAround({figure_.connectors[i].at}, ConnectorHalfSize)});
    for (size_t i = 0; i < figure_.texts.size(); ++i) {
        const FigureText& t = figure_.texts[i];
        // One layout is added per text, in order, so the same index serves layouts_ and
        // figure_.texts.
        layouts_.push_back(layoutText(t, Mm));
        const ModelBox& e = layouts_.back().extent;  // y down from the anchor
        // Model y grows upwards and layout y downwards, so the two y limits swap and change sign.
        // With the anchor at y 10 and an extent from -3 to 1, the text covers y 9 to 13.
        items_.push_back({Kind::Text, i, {t.anchor.x + e.x1, t.anchor.y - e.y2, t.anchor.x + e.x2, t.anchor.y - e.y1}});
    }
}

void CanvasRenderer::draw(cairo_t* cr, const CanvasView& v, const CanvasStyle& style,
                          const Overlays& overlays) const {
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
    // Glyphs stand where the layout put them, unmoved by hinting.
    cairo_font_options_t* fonts = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(fonts, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(fonts, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, fonts);
    cairo_font_options_destroy(fonts);
    setColour(cr, Sheet);
    cairo_paint(cr);

    // The lower left and upper right corners of the window give the smallest and largest model
    // coordinates, so the box is already in the order meets() needs.
    const Point a = toModel(v, {0, double(v.height)});
    const Point b = toModel(v, {double(v.width), 0});
    const ModelBox seen{a.x, a.y, b.x, b.y};
    if (style.grid) drawGrid(cr, v, style, seen);

    // Outlines and fills, each in one path.
    const double lineWidth = canvasLineWidth(v, style);
    const double pad = 2 * lineWidth / v.pixelsPerUnit;
    const ModelBox wide{seen.x1 - pad, seen.y1 - pad, seen.x2 + pad, seen.y2 + pad};
    std::vector<const Item*> texts;
    // cairo_save() does not cover the path, so anything the caller left in it would be stroked
    // with the outlines.
    cairo_new_path(cr);
    drawnItems_ = 0;
    for (const Item& item : items_) {
        if (!meets(item.extent, wide)) continue;
        ++drawnItems_;
        switch (item.kind) {
        case Kind::Line: {
            const FigureLine& l = figure_.lines[item.index];
            polyline(cr, v, drawnPoints(l, Mm), l.closed);
            break;
        }
        case Kind::Rectangle: {
            const FigureRectangle& r = figure_.rectangles[item.index];
            rectangle(cr, v, r.x1, r.y1, r.x2, r.y2);
            break;
        }
        case Kind::Circle:
            circle(cr, v, figure_.circles[item.index].centre, figure_.circles[item.index].radius);
            break;
        case Kind::Connector: {
            const FigureConnector& c = figure_.connectors[item.index];
            // An output is its arrowhead, which the figure lists with the others.
            if (c.kind == ConnectorKind::Input) {
                const double s = ConnectorHalfSize;
                rectangle(cr, v, c.at.x - s, c.at.y - s, c.at.x + s, c.at.y + s);
            }
            break;
        }
        // Texts wait because each needs its own transformation and must lie over the outlines and
        // fills.
        case Kind::Text: texts.push_back(&item); break;
        case Kind::Arrowhead:
        case Kind::Dot: break;  // filled below
        }
    }
    setColour(cr, Ink);
    cairo_set_line_width(cr, lineWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);

    // Filled shapes need a second pass: in the first path they would be stroked as outlines. The
    // stroke above has emptied the path.
    for (const Item& item : items_) {
        if (!meets(item.extent, wide)) continue;
        if (item.kind == Kind::Arrowhead) {
            const ArrowheadOutline o = arrowheadOutline(figure_.arrowheads[item.index], Mm);
            polyline(cr, v, {o.tip, o.left, o.right}, true);
        } else if (item.kind == Kind::Dot) {
            circle(cr, v, figure_.dots[item.index].centre, figure_.dots[item.index].radius);
        }
    }
    cairo_fill(cr);

    // Texts: their glyphs are in model units, y down, about the anchor.
    for (const Item* item : texts) {
        const TextLayout& layout = layouts_[item->index];
        if (layout.em * v.pixelsPerUnit < SmallestLegibleEm) continue;
        const Point at = toDevice(v, figure_.texts[item->index].anchor);
        cairo_save(cr);
        // The translation must precede the scaling, since the anchor is in device pixels and would
        // otherwise be scaled too.
        cairo_translate(cr, at.x, at.y);
        cairo_scale(cr, v.pixelsPerUnit, v.pixelsPerUnit);
        for (const GlyphRun& run : layout.runs) {
            cairo_set_font_face(cr, figureFace(run.face));
            cairo_set_font_size(cr, run.size);
            cairo_show_glyphs(cr, run.glyphs.data(), int(run.glyphs.size()));
        }
        for (const TextRule& rule : layout.rules) {
            // Keeps a thin rule visible when zoomed out. The minimum is divided by the scale
            // because the transformation multiplies it again: at deviceScale 1 and 4 pixels per
            // unit it is 0.25 units.
            const double thickness = std::max(rule.thickness, style.deviceScale / v.pixelsPerUnit);
            cairo_rectangle(cr, rule.x1, rule.y - thickness / 2, rule.x2 - rule.x1, thickness);
        }
        cairo_fill(cr);
        cairo_restore(cr);
    }

    drawOverlays(cr, v, style, overlays);
    cairo_restore(cr);
}

void CanvasRenderer::drawGrid(cairo_t* cr, const CanvasView& v, const CanvasStyle& style,
                              const ModelBox& seen) const {
    // Zero spacing would keep the doubling below from ever ending; written this way the test also
    // turns away NaN.
    if (!(style.gridSpacing > 0)) return;
    // Doubling leaves only dots that were in the finer grid. Spacing 10 at 0.3 pixels per unit and
    // deviceScale 1 gives 3, 6, then 12 pixels, so the step becomes 40.
    double step = style.gridSpacing;
    while (step * v.pixelsPerUnit < SparsestGridPixels * style.deviceScale) step *= 2;
    const double dot = style.deviceScale;
    setColour(cr, GridDot);
    // Starting at a multiple of the step ties the dots to the model plane, so they move with it
    // when the view pans. A left edge at -23 with step 10 starts at -20.
    for (double x = std::ceil(seen.x1 / step) * step; x <= seen.x2; x += step) {
        for (double y = std::ceil(seen.y1 / step) * step; y <= seen.y2; y += step) {
            const Point d = toDevice(v, {x, y});
            cairo_rectangle(cr, std::floor(d.x), std::floor(d.y), dot, dot);
        }
    }
    cairo_fill(cr);
}

void CanvasRenderer::drawOverlays(cairo_t* cr, const CanvasView& v, const CanvasStyle& style,
                                  const Overlays& o) const {
    const double width = 1.5 * style.deviceScale;
    cairo_set_line_width(cr, width);
    // Round caps, still set from the outlines, would lengthen each dash at both ends and narrow
    // the gaps.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);

    if (o.selection) {
        const ModelBox s = ordered(*o.selection);
        rectangle(cr, v, s.x1, s.y1, s.x2, s.y2);
        setColour(cr, OverlayColour, 0.12);
        // Keeps the path so that the same rectangle can be stroked as the border.
        cairo_fill_preserve(cr);
        setColour(cr, OverlayColour);
        cairo_stroke(cr);
    }
    for (const ModelBox& box : o.selected) {
        const ModelBox s = ordered(box);
        rectangle(cr, v, s.x1, s.y1, s.x2, s.y2);
    }
    // One stroke for all the boxes, so the translucent colour does not build up where they
    // overlap.
    setColour(cr, OverlayColour, 0.8);
    cairo_stroke(cr);

    const double dash[] = {4 * style.deviceScale, 3 * style.deviceScale};
    cairo_set_dash(cr, dash, 2, 0);
    for (const ModelBox& box : o.boxes) {
        const ModelBox s = ordered(box);
        rectangle(cr, v, s.x1, s.y1, s.x2, s.y2);
    }
    for (const std::vector<Point>& line : o.elasticLines) polyline(cr, v, line, false);
    setColour(cr, OverlayColour);
    cairo_stroke(cr);
    // Back to solid lines, or the cursor would be dashed.
    cairo_set_dash(cr, nullptr, 0, 0);

    if (o.cursor) {
        const Point c = toDevice(v, *o.cursor);
        const double arm = 14 * style.deviceScale, gap = 4 * style.deviceScale;
        // Four arms run from 4 to 14 pixels off the centre, times deviceScale, leaving the point
        // itself uncovered. Their size does not follow the zoom.
        for (int side : {-1, 1}) {
            cairo_move_to(cr, c.x + side * gap, c.y);
            cairo_line_to(cr, c.x + side * arm, c.y);
            cairo_move_to(cr, c.x, c.y + side * gap);
            cairo_line_to(cr, c.x, c.y + side * arm);
        }
        setColour(cr, CursorColour);
        cairo_stroke(cr);
    }
}

}  // namespace zeb
