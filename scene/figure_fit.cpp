// Fitting a figure to its scale.
//
// Implementation notes. Each axis gets a monotone piecewise-linear map (a
// Stretch). Its breakpoints are every coordinate of the figure on that axis;
// the requirements say that the map must put two breakpoints at least a
// length apart (a block's half-widths either side of its centre, a wire with
// an arrowhead). One pass from the lowest breakpoint up meets them all: each
// breakpoint goes where its segment of the model puts it after the one
// before, or further when a requirement that ends there asks for more. So a
// block that needs room pushes everything beyond its centre and beyond its
// far side out by the room it needs, across the whole drawing.
//
// Mapping: rectangles, wire points, dots, connectors and labels go through
// the maps; a wire point on a summer's or a circle's outline or inside an
// input's square keeps its offset from the centre, so that the circles (of
// fixed radius in units) stay on their wires. A block's text stands at the
// middle of its grown outline, its superscript at the outline's corner, a
// connector's number beside its connector; minus bars and arrowheads are
// placed again from the mapped wires.
#include "scene/figure_fit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace zeb {
namespace {

constexpr double Same = 1e-9;
// Room between a sign and the wires and texts around it.
constexpr double TextClearanceMm = 0.5;

// True when the segment from a to b meets the box (clipped as by Liang and Barsky).
bool segmentMeetsBox(Point a, Point b, const Bounds& box) {
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x - box.left, box.right - a.x, a.y - box.bottom, box.top - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

class Stretch {
public:
    void add(double x) { points_.push_back(x); }
    // The map must put `to` at least `length` beyond `from`.
    void require(double from, double to, double length) {
        if (to < from) std::swap(from, to);
        if (to - from >= length) return;
        needs_.push_back({from, to, length});
    }
    void solve() {
        std::sort(points_.begin(), points_.end());
        points_.erase(std::unique(points_.begin(), points_.end(),
                                  [](double a, double b) { return std::fabs(a - b) <= Same; }),
                      points_.end());
        mapped_.assign(points_.size(), 0);
        std::vector<std::vector<std::pair<size_t, double>>> ending(points_.size());
        for (const Need& n : needs_) ending[index(n.to)].push_back({index(n.from), n.length});
        for (size_t i = 0; i < points_.size(); ++i) {
            double at = i == 0 ? points_[0] : mapped_[i - 1] + (points_[i] - points_[i - 1]);
            for (const auto& [from, length] : ending[i]) at = std::max(at, mapped_[from] + length);
            mapped_[i] = at;
        }
    }
    double operator()(double x) const {
        if (points_.empty()) return x;
        if (x <= points_.front()) return mapped_.front() + (x - points_.front());
        if (x >= points_.back()) return mapped_.back() + (x - points_.back());
        const size_t i = size_t(std::upper_bound(points_.begin(), points_.end(), x) - points_.begin());
        const double a = points_[i - 1], b = points_[i];
        const double t = b - a > Same ? (x - a) / (b - a) : 0;
        return mapped_[i - 1] + t * (mapped_[i] - mapped_[i - 1]);
    }

private:
    struct Need {
        double from, to, length;
    };
    size_t index(double x) const {
        const auto it = std::lower_bound(points_.begin(), points_.end(), x - Same);
        return size_t(std::min<ptrdiff_t>(it - points_.begin(), ptrdiff_t(points_.size()) - 1));
    }
    std::vector<double> points_, mapped_;
    std::vector<Need> needs_;
};

bool isBlockText(const FigureText& t) {
    return t.block >= 0 && t.role != TextRole::Superscript;
}

class Fitter {
public:
    Fitter(const Figure& figure, double mmPerUnit) : in_(figure), s_(mmPerUnit) {
        for (size_t i = 0; i < in_.circles.size(); ++i) {
            circlesByX_.push_back({in_.circles[i].centre.x, i});
            widestCircle_ = std::max(widestCircle_, in_.circles[i].radius);
        }
        for (size_t i = 0; i < in_.connectors.size(); ++i) {
            if (in_.connectors[i].kind == ConnectorKind::Input) inputsByX_.push_back({in_.connectors[i].at.x, i});
        }
        std::sort(circlesByX_.begin(), circlesByX_.end());
        std::sort(inputsByX_.begin(), inputsByX_.end());
    }

    Figure fit() {
        collect();
        require();
        x_.solve();
        y_.solve();
        return mapped();
    }

private:
    void addPoint(Point p) {
        x_.add(p.x);
        y_.add(p.y);
    }

    void collect() {
        for (const FigureRectangle& r : in_.rectangles) {
            addPoint({r.x1, r.y1});
            addPoint({r.x2, r.y2});
            addPoint({(r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2});
        }
        for (const FigureLine& l : in_.lines) {
            if (l.minusOf >= 0) continue;
            for (const Point& p : l.points) addPoint(p);
        }
        for (const FigureCircle& c : in_.circles) addPoint(c.centre);
        for (const FigureDot& d : in_.dots) addPoint(d.centre);
        for (const FigureConnector& c : in_.connectors) addPoint(c.at);
        for (const FigureArrowhead& a : in_.arrowheads) addPoint(a.tip);
        for (const FigureText& t : in_.texts) addPoint(t.anchor);
    }

    void require() {
        for (const FigureText& t : in_.texts) {
            if (!isBlockText(t)) continue;
            const FigureRectangle& r = in_.rectangles[size_t(t.block)];
            const Bounds b = textBounds(t, s_);
            const double pad = BlockTextPaddingMm / s_;
            // A justified title keeps its unit of room to the block's side.
            const double justified = t.justify == Justify::Centre ? 0 : 2.0;
            const double width = b.width() + 2 * pad + justified, height = b.height() + 2 * pad;
            const double cx = (r.x1 + r.x2) / 2, cy = (r.y1 + r.y2) / 2;
            x_.require(r.x1, cx, width / 2);
            x_.require(cx, r.x2, width / 2);
            y_.require(r.y1, cy, height / 2);
            y_.require(cy, r.y2, height / 2);
        }
        const double shortest = ShortestArrowWireMm / s_;
        for (const FigureLine& l : in_.lines) {
            if (!l.arrowhead || l.points.size() < 2) continue;
            const Point a = l.points[l.points.size() - 2], b = l.points.back();
            if (std::fabs(a.y - b.y) <= Same) x_.require(a.x, b.x, shortest);
            if (std::fabs(a.x - b.x) <= Same) y_.require(a.y, b.y, shortest);
        }
    }

    Point map(Point p) const { return {x_(p.x), y_(p.y)}; }

    // The elements (by their index) whose centre's x lies within `reach` of x.
    static std::vector<size_t> near(const std::vector<std::pair<double, size_t>>& byX, double x, double reach) {
        std::vector<size_t> found;
        auto it = std::lower_bound(byX.begin(), byX.end(), std::make_pair(x - reach - 1e-6, size_t(0)));
        for (; it != byX.end() && it->first <= x + reach + 1e-6; ++it) found.push_back(it->second);
        return found;
    }

    // A point moved with the centre it belongs to.
    Point withCentre(Point p, Point centre) const {
        const Point moved = map(centre);
        return {moved.x + p.x - centre.x, moved.y + p.y - centre.y};
    }

    // A wire's point, attached to the summer or input it lies on.
    Point mapWirePoint(Point p) const {
        for (const size_t i : near(circlesByX_, p.x, widestCircle_)) {
            const FigureCircle& c = in_.circles[i];
            if (std::hypot(p.x - c.centre.x, p.y - c.centre.y) <= c.radius + 1e-6) return withCentre(p, c.centre);
        }
        for (const size_t i : near(inputsByX_, p.x, ConnectorHalfSize)) {
            const FigureConnector& c = in_.connectors[i];
            if (std::fabs(p.y - c.at.y) <= ConnectorHalfSize) return withCentre(p, c.at);
        }
        return map(p);
    }

    Figure mapped() const {
        Figure out;
        out.warnings = in_.warnings;
        for (const FigureRectangle& r : in_.rectangles) out.rectangles.push_back({x_(r.x1), y_(r.y1), x_(r.x2), y_(r.y2)});
        for (const FigureCircle& c : in_.circles) out.circles.push_back({map(c.centre), c.radius});
        for (const FigureDot& d : in_.dots) out.dots.push_back({map(d.centre), JunctionDotRadiusMm / s_});
        for (const FigureConnector& c : in_.connectors) out.connectors.push_back({c.kind, map(c.at)});
        std::map<std::pair<double, double>, size_t> arrowLineEndingAt;  // a tip in the model: the wire in `out`
        for (const FigureLine& l : in_.lines) {
            if (l.minusOf >= 0) continue;
            if (l.arrowhead && !l.points.empty()) arrowLineEndingAt[{l.points.back().x, l.points.back().y}] = out.lines.size();
            FigureLine m = l;
            for (Point& p : m.points) p = mapWirePoint(p);
            out.lines.push_back(m);
        }
        for (const FigureArrowhead& a : in_.arrowheads) {
            const auto line = arrowLineEndingAt.find({a.tip.x, a.tip.y});
            out.arrowheads.push_back(mappedArrowhead(a, line == arrowLineEndingAt.end() ? nullptr : &out.lines[line->second]));
        }
        for (const FigureLine& l : in_.lines) {
            if (l.minusOf < 0) continue;
            FigureLine bar;
            bar.points = minusBarPoints(out.arrowheads[size_t(l.minusOf)], s_);
            bar.minusOf = l.minusOf;
            out.lines.push_back(bar);
        }
        for (const FigureText& t : in_.texts) out.texts.push_back(mappedText(t, out));
        for (FigureText& t : out.texts) {
            if (t.role == TextRole::Sign) placeSignClear(t, out);
            if (t.role == TextRole::ConnectorNumber) placeConnectorNumberClear(t, out);
        }
        return out;
    }

    // A summer input's sign stands where the minus bar would when that spot
    // is clear; else at the first clear spot beside the arrowhead, either
    // side of its wire and further back along it: a wire that arrives
    // aslant (or the summer's other wires) would run through the sign.
    void placeSignClear(FigureText& sign, const Figure& out) const {
        const FigureArrowhead& head = out.arrowheads[size_t(sign.beside)];
        const Point d = head.direction, n = {d.y, -d.x};
        std::vector<Point> spots = {sign.anchor};
        for (const double back : {2.0, 3.0, 4.5}) {
            for (const double aside : {2.6, 3.4}) {
                for (const double side : {1.0, -1.0}) {
                    spots.push_back({head.tip.x + (-d.x * back + side * n.x * aside) / s_,
                                     head.tip.y + (-d.y * back + side * n.y * aside) / s_});
                }
            }
        }
        for (const Point spot : spots) {
            sign.anchor = spot;
            if (textIsClear(sign, out)) return;
        }
        sign.anchor = spots.front();
    }

    // A connector's number stands beside it, left of an input and right of
    // an output; when a wire runs there (a connector whose wire leaves
    // westward, an output reached from the east), on the first clear side of
    // the other three.
    void placeConnectorNumberClear(FigureText& number, const Figure& out) const {
        if (!number.attachedTo || textIsClear(number, out)) return;
        const FigureText asBuilt = number;
        const Point at = *number.attachedTo;
        const double gap = 2 * ConnectorHalfSize;
        const Bounds b = textBounds(number, s_);
        const double rise = ConnectorHalfSize + TextClearanceMm / s_ + b.height() / 2;
        const std::pair<Justify, Point> sides[] = {
            {Justify::Right, {at.x - gap, at.y}},
            {Justify::Left, {at.x + gap, at.y}},
            {Justify::Centre, {at.x, at.y + rise}},
            {Justify::Centre, {at.x, at.y - rise}},
        };
        for (const auto& [justify, anchor] : sides) {
            number.justify = justify;
            number.anchor = anchor;
            if (textIsClear(number, out)) return;
        }
        number = asBuilt;
    }

    // True when the text's box, with a margin for line widths and
    // arrowheads, meets no wire, circle or other text of the figure.
    bool textIsClear(const FigureText& text, const Figure& out) const {
        const double margin = TextClearanceMm / s_;
        const Bounds bare = textBounds(text, s_);
        const Bounds box = {bare.left - margin, bare.bottom - margin, bare.right + margin, bare.top + margin};
        for (const FigureLine& l : out.lines) {
            const std::vector<Point> points = drawnPoints(l, s_);
            for (size_t i = 1; i < points.size(); ++i) {
                if (segmentMeetsBox(points[i - 1], points[i], box)) return false;
            }
        }
        for (const FigureCircle& c : out.circles) {
            // The box of a text errs on the large side: beside a circle it need not keep the margin.
            const double nx = std::clamp(c.centre.x, bare.left, bare.right), ny = std::clamp(c.centre.y, bare.bottom, bare.top);
            if (std::hypot(nx - c.centre.x, ny - c.centre.y) < c.radius) return false;
        }
        for (const FigureText& other : out.texts) {
            if (&other == &text) continue;
            const Bounds o = textBounds(other, s_);
            if (o.left < box.right && box.left < o.right && o.bottom < box.top && box.bottom < o.top) return false;
        }
        return true;
    }

    // The tip where its wire now ends, pointing along the wire's last segment.
    FigureArrowhead mappedArrowhead(const FigureArrowhead& a, const FigureLine* wire) const {
        const Point tip = mapWirePoint(a.tip);
        if (!wire || wire->points.size() < 2) return {tip, a.direction};
        const Point end = wire->points.back(), before = wire->points[wire->points.size() - 2];
        const double dx = end.x - before.x, dy = end.y - before.y, length = std::hypot(dx, dy);
        if (!(length > 0)) return {tip, a.direction};
        return {tip, {dx / length, dy / length}};
    }

    FigureText mappedText(const FigureText& t, const Figure& out) const {
        FigureText m = t;
        if (t.block >= 0) {
            const FigureRectangle& before = in_.rectangles[size_t(t.block)];
            const FigureRectangle& after = out.rectangles[size_t(t.block)];
            if (t.role == TextRole::Superscript) {
                m.anchor = {after.x2 + t.anchor.x - before.x2, after.y2 + t.anchor.y - before.y2};
                // The number stands over the outline's corner, its foot clear of the top side.
                const double clearOfTop = after.y2 + TextClearanceMm / s_ - textBounds(m, s_).bottom;
                if (clearOfTop > 0) m.anchor.y += clearOfTop;
            } else {
                m.anchor.y = (after.y1 + after.y2) / 2 + t.anchor.y - (before.y1 + before.y2) / 2;
                if (t.justify == Justify::Left) m.anchor.x = after.x1 + t.anchor.x - before.x1;
                else if (t.justify == Justify::Right) m.anchor.x = after.x2 + t.anchor.x - before.x2;
                else m.anchor.x = (after.x1 + after.x2) / 2 + t.anchor.x - (before.x1 + before.x2) / 2;
            }
        } else if (t.beside >= 0) {
            const std::vector<Point> bar = minusBarPoints(out.arrowheads[size_t(t.beside)], s_);
            m.anchor = {(bar[0].x + bar[1].x) / 2, bar[0].y};
        } else if (t.attachedTo) {
            const Point at = map(*t.attachedTo);
            m.anchor = {at.x + t.anchor.x - t.attachedTo->x, at.y + t.anchor.y - t.attachedTo->y};
            m.attachedTo = at;
        } else {
            m.anchor = map(t.anchor);
        }
        return m;
    }

    const Figure& in_;
    double s_;
    Stretch x_, y_;
    std::vector<std::pair<double, size_t>> circlesByX_, inputsByX_;  // centre's x, index
    double widestCircle_ = 0;
};

}  // namespace

Figure fitFigure(const Figure& figure, double mmPerUnit) { return Fitter(figure, mmPerUnit).fit(); }

double fittedWidthMm(const Figure& figure, double mmPerUnit) {
    return figureBounds(fitFigure(figure, mmPerUnit), mmPerUnit).width() * mmPerUnit;
}

std::optional<double> fittedScaleForWidth(const Figure& figure, double widthMm) {
    double low = SmallestMillimetresPerUnit;
    if (fittedWidthMm(figure, low) > widthMm) return std::nullopt;
    double high = std::max(1.0, low);
    while (fittedWidthMm(figure, high) < widthMm && high < 1e6) high *= 2;
    // The printed width grows with the scale: halve the interval until it is exact.
    for (int i = 0; i < 60 && high - low > 1e-12 * high; ++i) {
        const double middle = (low + high) / 2;
        (fittedWidthMm(figure, middle) < widthMm ? low : high) = middle;
    }
    return (low + high) / 2;
}

}  // namespace zeb
