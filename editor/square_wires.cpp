// Square wires (see editor/square_wires.h): the wire ends as the nodes of a
// graph, its straight segments grouped into runs per direction, each run
// either moving with the elements or staying, and the steps that join a
// moving end to a staying one.
#include "editor/square_wires.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <numeric>
#include <optional>
#include <utility>

#include "core/contacts.h"
#include "editor/coordinate.h"

namespace zeb {

namespace {

enum class Axis { Horizontal, Vertical };

// What a wire end does in the move: it moved with its element, it is a corner
// or junction that may slide, or its element stays where it is.
enum class Role { Moved, Free, Staying };

struct End {
    int element = 0, pin = 0;
    Role role = Role::Staying;
    int shiftX = 0, shiftY = 0;  // a free corner's slide
};

struct Segment {
    int link = 0;
    int from = 0, to = 0;  // ends
    Axis axis = Axis::Horizontal;
};

struct WireGraph {
    std::vector<End> ends;
    std::vector<Segment> segments;  // the straight ones, by their direction before the move
};

bool isCornerLike(int kind) { return kind == KindCorner || kind == KindJunction; }

bool inUse(const Model& model, int e) {
    return e >= 1 && e <= model.modsize() && model.item(e).itemt != KindFree;
}

class GraphBuilder {
public:
    GraphBuilder(const Model& model, const std::vector<bool>& moved, int dx, int dy)
        : model_(model), moved_(moved), dx_(dx), dy_(dy) {}

    WireGraph build() {
        for (int k = 1; k <= model_.heldLinks(); ++k) {
            const Link& l = model_.link(k);
            if (l.linkfrom == 0) continue;
            const int from = std::abs(int{l.linkfrom});
            const auto a = placeBefore(from, l.linkfrompin);
            const auto b = placeBefore(l.linkto, l.linktopin);
            if (!a || !b) continue;  // a wire to a missing pin is drawn by nobody
            const bool level = a->y == b->y, plumb = a->x == b->x;
            if (level == plumb) continue;  // slanted, or of no length
            graph_.segments.push_back({k, endOf(from, l.linkfrompin), endOf(l.linkto, l.linktopin),
                                       level ? Axis::Horizontal : Axis::Vertical});
        }
        return std::move(graph_);
    }

private:
    bool isMoved(int e) const { return moved_[static_cast<size_t>(e)]; }

    // Where an element's pin lay before the move.
    std::optional<PinPlace> placeBefore(int e, int pin) const {
        if (!inUse(model_, e)) return std::nullopt;
        Element before = model_.item(e);
        if (isMoved(e)) {
            before.itemx = static_cast<int16_t>(before.itemx - dx_);
            before.itemy = static_cast<int16_t>(before.itemy - dy_);
        }
        return pinPlace(before, pin);
    }

    int endOf(int e, int pin) {
        const auto [it, added] = index_.try_emplace({e, pin}, static_cast<int>(graph_.ends.size()));
        if (added) {
            const Role role = isMoved(e)                             ? Role::Moved
                              : isCornerLike(model_.item(e).itemt) ? Role::Free
                                                                    : Role::Staying;
            graph_.ends.push_back({e, pin, role});
        }
        return it->second;
    }

    const Model& model_;
    const std::vector<bool>& moved_;
    int dx_, dy_;
    WireGraph graph_;
    std::map<std::pair<int, int>, int> index_;
};

// The straight runs of one direction: ends joined by its segments.
class Runs {
public:
    explicit Runs(size_t ends) : parent_(ends) { std::iota(parent_.begin(), parent_.end(), 0); }
    void join(int a, int b) { parent_[static_cast<size_t>(root(a))] = root(b); }
    int root(int a) {
        while (parent_[static_cast<size_t>(a)] != a)
            a = parent_[static_cast<size_t>(a)] = parent_[static_cast<size_t>(parent_[static_cast<size_t>(a)])];
        return a;
    }

private:
    std::vector<int> parent_;
};

// Settles one direction of the move (`offset` across the segments of `axis`):
// the free corners of runs that move without anything staying slide with the
// move; the segments of runs holding both that join a moved end to one that
// is not are returned, to be stepped.
std::vector<int> settle(WireGraph& g, Axis axis, int offset) {
    std::vector<int> stepped;
    if (offset == 0) return stepped;
    Runs runs(g.ends.size());
    for (const Segment& s : g.segments)
        if (s.axis == axis) runs.join(s.from, s.to);
    std::vector<bool> holdsMoved(g.ends.size()), holdsStaying(g.ends.size());
    for (size_t i = 0; i < g.ends.size(); ++i) {
        const size_t r = static_cast<size_t>(runs.root(static_cast<int>(i)));
        if (g.ends[i].role == Role::Moved) holdsMoved[r] = true;
        if (g.ends[i].role == Role::Staying) holdsStaying[r] = true;
    }
    for (size_t i = 0; i < g.ends.size(); ++i) {
        const size_t r = static_cast<size_t>(runs.root(static_cast<int>(i)));
        if (g.ends[i].role != Role::Free || !holdsMoved[r] || holdsStaying[r]) continue;
        (axis == Axis::Horizontal ? g.ends[i].shiftY : g.ends[i].shiftX) = offset;
    }
    for (size_t k = 0; k < g.segments.size(); ++k) {
        const Segment& s = g.segments[k];
        const size_t r = static_cast<size_t>(runs.root(s.from));
        const bool fromMoved = g.ends[static_cast<size_t>(s.from)].role == Role::Moved;
        const bool toMoved = g.ends[static_cast<size_t>(s.to)].role == Role::Moved;
        if (s.axis == axis && holdsMoved[r] && holdsStaying[r] && fromMoved != toMoved)
            stepped.push_back(static_cast<int>(k));
    }
    return stepped;
}

struct CornerAt {
    int16_t x = 0, y = 0;
};

// The two corners of a step in a segment from `a` to `b` that ran along
// `axis`: halfway along it, the wire crosses over. None when the ends still
// line up (the segment stays straight) or a corner would leave the plane.
enum class StepNeed { None, Step, OutOfRange };
StepNeed stepCorners(Axis axis, PinPlace a, PinPlace b, CornerAt& first, CornerAt& second) {
    if (a.x == b.x || a.y == b.y) return StepNeed::None;
    const bool horizontal = axis == Axis::Horizontal;
    const auto half = modelCoordinate(horizontal ? (a.x + b.x) / 2.0 : (a.y + b.y) / 2.0);
    const auto ax = modelCoordinate(a.x), ay = modelCoordinate(a.y);
    const auto bx = modelCoordinate(b.x), by = modelCoordinate(b.y);
    if (!half || !ax || !ay || !bx || !by) return StepNeed::OutOfRange;
    first = horizontal ? CornerAt{*half, *ay} : CornerAt{*ax, *half};
    second = horizontal ? CornerAt{*half, *by} : CornerAt{*bx, *half};
    return StepNeed::Step;
}

// The first `count` rows of a table that `isFree` accepts, among rows 1..last.
template <class IsFree>
std::vector<int> freeRows(int count, int last, IsFree isFree) {
    std::vector<int> rows;
    for (int i = 1; i <= last && static_cast<int>(rows.size()) < count; ++i)
        if (isFree(i)) rows.push_back(i);
    return rows;
}

// Whether deriving the contacts would place every element's pins once the
// rows `corners` hold corners (the derivation stops when fewer than five rows
// are left before an element).
bool contactsFit(const Model& model, const std::vector<int>& corners) {
    const int n = model.modsize();
    int highest = model.heldElements();
    for (int c : corners) highest = std::max(highest, c);
    size_t nextCorner = 0;
    int next = 1;
    for (int e = 1; e <= highest; ++e) {
        const bool corner = nextCorner < corners.size() && corners[nextCorner] == e;
        if (corner) ++nextCorner;
        const int kind = corner ? int{KindCorner} : int{model.item(e).itemt};
        if (kind == KindFree) continue;
        if (next > n - 5) return false;
        next += pinCount(kind);
    }
    return true;
}

}  // namespace

Squaring squareWires(Model& model, const std::vector<int>& moved, int dx, int dy) {
    if (moved.empty() || (dx == 0 && dy == 0)) return Squaring::Done;
    // Reads go through the const accessors, which do not grow the tables.
    const Model& tables = model;
    std::vector<bool> isMoved(static_cast<size_t>(model.modsize()) + 1);
    for (int e : moved)
        if (e >= 1 && e <= model.modsize()) isMoved[static_cast<size_t>(e)] = true;

    WireGraph g = GraphBuilder(model, isMoved, dx, dy).build();
    std::vector<int> stepped = settle(g, Axis::Horizontal, dy);
    const std::vector<int> acrossVertical = settle(g, Axis::Vertical, dx);
    stepped.insert(stepped.end(), acrossVertical.begin(), acrossVertical.end());

    // Everything is worked out before the first row changes, so a refusal
    // leaves the model as it was.
    std::vector<std::pair<int, Element>> slid;
    for (const End& end : g.ends) {
        if (end.shiftX == 0 && end.shiftY == 0) continue;
        Element corner = tables.item(end.element);
        const auto x = modelCoordinate(corner.itemx + end.shiftX);
        const auto y = modelCoordinate(corner.itemy + end.shiftY);
        if (!x || !y) return Squaring::OutOfRange;
        corner.itemx = *x;
        corner.itemy = *y;
        slid.emplace_back(end.element, corner);
    }
    auto placeAfter = [&](const End& end) {
        for (const auto& [e, corner] : slid)
            if (e == end.element) return *pinPlace(corner, end.pin);
        return *pinPlace(tables.item(end.element), end.pin);
    };
    struct Step {
        int link;
        CornerAt first, second;
    };
    std::vector<Step> steps;
    for (int k : stepped) {
        const Segment& s = g.segments[static_cast<size_t>(k)];
        Step step{s.link, {}, {}};
        const PinPlace a = placeAfter(g.ends[static_cast<size_t>(s.from)]);
        const PinPlace b = placeAfter(g.ends[static_cast<size_t>(s.to)]);
        switch (stepCorners(s.axis, a, b, step.first, step.second)) {
            case StepNeed::None: break;
            case StepNeed::Step: steps.push_back(step); break;
            case StepNeed::OutOfRange: return Squaring::OutOfRange;
        }
    }

    const int needed = 2 * static_cast<int>(steps.size());
    const std::vector<int> cornerRows =
        freeRows(needed, tables.modsize(), [&](int i) { return tables.item(i).itemt == KindFree; });
    // The last link row is never used.
    const std::vector<int> linkRows =
        freeRows(needed, tables.modsize() - 1, [&](int k) { return tables.link(k).linkfrom == 0; });
    if (static_cast<int>(cornerRows.size()) < needed || static_cast<int>(linkRows.size()) < needed ||
        (needed > 0 && !contactsFit(tables, cornerRows)))
        return Squaring::TablesFull;

    for (const auto& [e, corner] : slid) model.item(e) = corner;
    size_t row = 0;
    for (const Step& step : steps) {
        const int first = cornerRows[row], second = cornerRows[row + 1];
        const int toFirst = linkRows[row], across = linkRows[row + 1];
        row += 2;
        for (const auto& [e, at] : {std::pair{first, step.first}, std::pair{second, step.second}}) {
            Element corner;
            corner.itemt = KindCorner;
            corner.itemx = at.x;
            corner.itemy = at.y;
            corner.itemd = East;
            model.item(e) = corner;
        }
        // The wire's own row keeps its end, so the sink is fed by the row it
        // was fed by; every piece carries the wire's sign.
        const Link wire = tables.link(step.link);
        const int sign = wire.linkfrom < 0 ? -1 : 1;
        auto from = [&](int corner) { return static_cast<int16_t>(sign * corner); };
        model.link(toFirst) = Link{wire.linkfrom, wire.linkfrompin, static_cast<int16_t>(first), 1, 0, 0};
        model.link(across) = Link{from(first), 1, static_cast<int16_t>(second), 1, 0, 0};
        model.link(step.link) = Link{from(second), 1, wire.linkto, wire.linktopin, 0, 0};
    }
    return Squaring::Done;
}

}  // namespace zeb
