// The diagram's signal analysis ("B" and "V").
//
// Sections:
//   Tracing          wires followed back to real sources, summers dissolved
//   Numbering        input and output numbers (itemh), block numbers, lists
//
// Data flow: the tracer fills the feed list (signed sources per block and
// output), then the lists and numbers are derived from it. A diagram the
// tracing cannot make sense of is refused with a message and nothing else.
#include "analysis/diagram_analysis.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <queue>
#include <utility>

#include "core/model.h"
#include "core/numfmt.h"

namespace zeb {

int kindOf(const Model& model, int e) {
    if (e < 1 || e > model.modsize()) return KindFree;
    return model.item(e).itemt;
}

// The sum of the signs of e's feed entries that name `source`.
int signSum(const DiagramAnalysis& a, int e, int source) {
    int sum = 0;
    for (int row = a.feedFirst[e]; row != 0 && row <= a.feedLast[e]; ++row) {
        if (a.feed[row] != 0 && std::abs(a.feed[row]) == source) sum += signOf(a.feed[row]);
    }
    return sum;
}

int connectorNumbered(const Model& model, const std::vector<int>& list, int number) {
    const size_t searched = std::min(list.size(), static_cast<size_t>(ConnectorListSize - 1));
    for (size_t i = 0; i < searched; ++i) {
        if (model.item(list[i]).itemh == number) return list[i];
    }
    return 0;
}

namespace {

// --- Tracing -----------------------------------------------------------------

std::string voidMessage(int element) {
    return "Fatal error. Wire from element " + printForm(static_cast<double>(element)) +
           " ends in a void. Delete it";
}

class Tracer {
public:
    Tracer(const Model& model, DiagramAnalysis& a) : model_(model), a_(a) {
        indexLinks();
        findSummerLoops();
    }

    // Traces every block and output; false (with a.refusal) when it fails.
    bool traceAll() {
        const int n = model_.modsize();
        a_.feed.assign(static_cast<size_t>(n), 0);
        a_.feedFirst.assign(static_cast<size_t>(n) + 1, 0);
        a_.feedLast.assign(static_cast<size_t>(n) + 1, 0);
        for (int e = 1; e <= n; ++e) {
            const int t = model_.item(e).itemt;
            if (t != KindBlock && t != KindOutput) continue;
            const int w = lastLinkInto(e);
            if (w == 0) continue;
            const int r = traceBack(w);
            if (r == 0) return false;
            if (used_ + 1 > lastRow()) return refuse("1391 FEED is full");
            const int first = ++used_;
            a_.feed[first] = signOf(model_.link(w).linkfrom) * r;
            int last = first;
            if (kindOf(model_, r) == KindSummer && !dissolveSummers(first, last)) return false;
            a_.feedFirst[e] = first;
            a_.feedLast[e] = last;
        }
        return true;
    }

private:
    int lastRow() const { return model_.modsize() - 1; }

    // The used links that end at each element, in increasing link number:
    // the tracing asks for them again and again, and the tables do not change
    // while it runs.
    void indexLinks() {
        const int n = model_.modsize();
        linksInto_.assign(static_cast<size_t>(n) + 1, {});
        pathFrom_.assign(static_cast<size_t>(n) + 1, Path{});
        for (int l = 1; l <= n; ++l) {
            const Link& k = model_.link(l);
            if (k.linkfrom != 0 && k.linkto >= 1 && k.linkto <= n) {
                linksInto_[static_cast<size_t>(k.linkto)].push_back(l);
            }
        }
    }

    // The highest-numbered used link that ends at element e, 0 when none.
    int lastLinkInto(int e) const {
        if (e < 1 || e > model_.modsize()) return 0;
        const std::vector<int>& in = linksInto_[static_cast<size_t>(e)];
        return in.empty() ? 0 : in.back();
    }

    bool refuse(const std::string& text) {
        a_.refusal = text;
        return false;
    }

    // Follows wire w back through corners and junctions to its source (only
    // the source's number counts, not the sign of the wires on the way).
    // Returns 0 when the path ends in a void, with `stuck` naming the element
    // where it ended: a corner or junction no wire enters (or a ring of
    // corners), or a deleted element.
    //
    // Every corner and junction on a finished path remembers where it leads,
    // so that the many paths through one chain of junctions (a signal handed
    // along to many summers) walk it once, not once each. A ring is walked
    // afresh each time: where it is noticed depends on where the walk began.
    int followBack(int w, int& stuck) const {
        int a = std::abs(model_.link(w).linkfrom);
        walked_.clear();
        int source = -1;
        for (int steps = 0; kindOf(model_, a) == KindCorner || kindOf(model_, a) == KindJunction; ++steps) {
            const Path& known = pathFrom_[static_cast<size_t>(a)];
            if (known.source >= 0) {
                source = known.source;
                stuck = known.stuck;
                break;
            }
            const int in = lastLinkInto(a);
            // A path longer than the link table goes round in a ring.
            if (steps > model_.modsize()) {
                stuck = a;
                return 0;
            }
            walked_.push_back(a);
            if (in == 0) {
                stuck = a;
                source = 0;
                break;
            }
            a = std::abs(model_.link(in).linkfrom);
        }
        if (source < 0) {
            source = kindOf(model_, a) == KindFree ? 0 : a;
            if (source == 0) stuck = a;
        }
        for (int p : walked_) pathFrom_[static_cast<size_t>(p)] = Path{source, source == 0 ? stuck : 0};
        return source;
    }

    // followBack() that reports a void (and returns 0 then).
    int traceBack(int w) {
        int stuck = 0;
        const int r = followBack(w, stuck);
        if (r == 0) refuse(voidMessage(stuck));
        return r;
    }

    // Replaces every summer in rows first..last by the signed sources of its
    // inputs, pass after pass until no summer is left. Nested summers
    // multiply their signs. A pass covers the rows that were in the range when
    // it began; rows it adds wait for the next pass. That order of work
    // decides the order of the entries, and so of the Tout columns and iy.
    //
    // The rows are not scanned pass after pass: the rows holding a summer are
    // kept in order (those ahead of the current row in this pass, the others
    // for the next), and the empty rows in a heap, so that dissolving a chain
    // of summers costs the entries it makes, not the rows before them.
    bool dissolveSummers(int first, int& last) {
        std::priority_queue<int, std::vector<int>, std::greater<int>> holes;  // empty rows in first..last
        std::vector<int> nextPass{first};
        while (!nextPass.empty()) {
            const int passEnd = last;
            std::priority_queue<int, std::vector<int>, std::greater<int>> ahead(std::greater<int>(),
                                                                                std::move(nextPass));
            nextPass.clear();
            while (!ahead.empty()) {
                const int row = ahead.top();
                ahead.pop();
                const int entry = a_.feed[row];
                const int m = std::abs(entry);
                if (inSummerLoop_[static_cast<size_t>(m)]) {
                    return refuse("Fatal error. Summers feed each other without a block. "
                                  "Delete a wire");
                }
                a_.feed[row] = 0;
                holes.push(row);
                for (int l : linksInto_[static_cast<size_t>(m)]) {
                    const Link& k = model_.link(l);
                    const int r = traceBack(l);
                    if (r == 0) return false;
                    // The first empty row from `first` on: a hole, or the
                    // row after the last (every row beyond it is empty).
                    int free = 0;
                    if (!holes.empty()) {
                        free = holes.top();
                        holes.pop();
                    } else if (last + 1 <= lastRow()) {
                        free = last + 1;
                    }
                    if (free == 0) return refuse("1391 FEED is full");
                    last = std::max(last, free);
                    used_ = std::max(used_, free);
                    a_.feed[free] = signOf(entry) * signOf(k.linkfrom) * r;
                    if (kindOf(model_, r) != KindSummer) continue;
                    // A summer the scan has still to reach in this pass is
                    // dissolved in it; one behind it or beyond the pass's end
                    // waits for the next.
                    if (free > row && free <= passEnd) {
                        ahead.push(free);
                    } else {
                        nextPass.push_back(free);
                    }
                }
            }
        }
        return true;
    }

    // Marks the summers that lie on a loop of summers with no block in it:
    // dissolving one of them would never end, and such a loop has no model.
    // A summer lies on such a loop when it feeds itself or shares a strongly
    // connected part of the summer-to-summer wires with another summer
    // (Tarjan's search, one pass over the wires).
    void findSummerLoops() {
        const int n = model_.modsize();
        std::vector<std::vector<int>> feeders(static_cast<size_t>(n) + 1);
        for (int l = 1; l <= n; ++l) {
            const Link& k = model_.link(l);
            if (k.linkfrom == 0 || kindOf(model_, k.linkto) != KindSummer) continue;
            int stuck = 0;  // a void is reported by the trace proper, if it gets there
            const int src = followBack(l, stuck);
            if (kindOf(model_, src) == KindSummer) feeders[static_cast<size_t>(k.linkto)].push_back(src);
        }
        inSummerLoop_.assign(static_cast<size_t>(n) + 1, false);

        std::vector<int> order(static_cast<size_t>(n) + 1, 0), low(static_cast<size_t>(n) + 1, 0);
        std::vector<bool> onStack(static_cast<size_t>(n) + 1, false);
        std::vector<int> stack;
        std::vector<std::pair<int, size_t>> path;  // the search's own stack: summer, next feeder
        int visited = 0;
        for (int root = 1; root <= n; ++root) {
            if (feeders[static_cast<size_t>(root)].empty() || order[static_cast<size_t>(root)] != 0) continue;
            auto enter = [&](int v) {
                order[static_cast<size_t>(v)] = low[static_cast<size_t>(v)] = ++visited;
                stack.push_back(v);
                onStack[static_cast<size_t>(v)] = true;
                path.emplace_back(v, 0);
            };
            enter(root);
            while (!path.empty()) {
                auto& [v, next] = path.back();
                const std::vector<int>& out = feeders[static_cast<size_t>(v)];
                if (next < out.size()) {
                    const int w = out[next++];
                    if (w == v) inSummerLoop_[static_cast<size_t>(v)] = true;
                    if (order[static_cast<size_t>(w)] == 0) {
                        enter(w);
                    } else if (onStack[static_cast<size_t>(w)]) {
                        low[static_cast<size_t>(v)] = std::min(low[static_cast<size_t>(v)], order[static_cast<size_t>(w)]);
                    }
                    continue;
                }
                const int done = v;
                path.pop_back();
                if (!path.empty()) {
                    const int parent = path.back().first;
                    low[static_cast<size_t>(parent)] =
                        std::min(low[static_cast<size_t>(parent)], low[static_cast<size_t>(done)]);
                }
                if (low[static_cast<size_t>(done)] != order[static_cast<size_t>(done)]) continue;
                // `done` roots a strongly connected part: the summers above it on the stack.
                size_t start = stack.size();
                while (stack[start - 1] != done) --start;
                --start;
                const bool loop = stack.size() - start > 1;
                for (size_t i = start; i < stack.size(); ++i) {
                    onStack[static_cast<size_t>(stack[i])] = false;
                    if (loop) inSummerLoop_[static_cast<size_t>(stack[i])] = true;
                }
                stack.resize(start);
            }
        }
    }

    const Model& model_;
    DiagramAnalysis& a_;
    int used_ = 0;  // last feed row in use
    std::vector<std::vector<int>> linksInto_;
    // Where the path from a corner or junction leads: its source, or 0 and
    // the element where it ends in a void; -1 while not yet walked.
    struct Path {
        int source = -1;
        int stuck = 0;
    };
    mutable std::vector<Path> pathFrom_;
    mutable std::vector<int> walked_;
    std::vector<bool> inSummerLoop_;
};

// --- Numbering ---------------------------------------------------------------

// Numbers the connectors from the top: 1 + the number of others whose y is
// greater than this one's y - x/100. That rule can give two connectors at one
// height the same number; such ties go to the higher one first, then the one
// further left, then the lower element number, so the numbers are always
// 1..n without gaps or repeats.
void numberFromTop(Model& model, const std::vector<int>& connectors) {
    struct Rank {
        int element;
        int byRule;
    };
    std::vector<Rank> ranks;
    for (int k : connectors) {
        const Element& ek = model.item(k);
        const double level = ek.itemy - ek.itemx / 100.0;
        int above = 0;
        for (int j : connectors) {
            if (j != k && model.item(j).itemy > level) ++above;
        }
        ranks.push_back({k, 1 + above});
    }
    std::stable_sort(ranks.begin(), ranks.end(), [&](const Rank& p, const Rank& q) {
        const Element& a = model.item(p.element);
        const Element& b = model.item(q.element);
        if (p.byRule != q.byRule) return p.byRule < q.byRule;
        if (a.itemy != b.itemy) return a.itemy > b.itemy;
        if (a.itemx != b.itemx) return a.itemx < b.itemx;
        return p.element < q.element;
    });
    for (size_t i = 0; i < ranks.size(); ++i) {
        model.item(ranks[i].element).itemh = static_cast<int16_t>(i + 1);
    }
}

bool rangeNames(const Model& model, const DiagramAnalysis& a, int e, int kind) {
    for (int row = a.feedFirst[e]; row != 0 && row <= a.feedLast[e]; ++row) {
        if (a.feed[row] != 0 && kindOf(model, std::abs(a.feed[row])) == kind) return true;
    }
    return false;
}

void buildLists(Model& model, DiagramAnalysis& a) {
    const int n = model.modsize();
    const size_t capacity = ConnectorListSize;

    // Inputs in order of first occurrence in the feed list.
    for (int row = 1; row < static_cast<int>(a.feed.size()); ++row) {
        const int src = std::abs(a.feed[row]);
        if (a.feed[row] == 0 || kindOf(model, src) != KindInput) continue;
        if (std::find(a.inputs.begin(), a.inputs.end(), src) != a.inputs.end()) continue;
        if (a.inputs.size() < capacity) a.inputs.push_back(src);
    }
    for (int e = 1; e <= n; ++e) {
        if (model.item(e).itemt == KindOutput && a.outputs.size() < capacity) a.outputs.push_back(e);
    }

    for (int e = 1; e <= n; ++e) {
        const int t = model.item(e).itemt;
        if (t == KindInput || t == KindOutput) model.item(e).itemh = 0;
    }
    numberFromTop(model, a.inputs);
    numberFromTop(model, a.outputs);

    a.blockNumber.assign(static_cast<size_t>(n) + 1, 0);
    for (int e = 1; e <= n; ++e) {
        if (model.item(e).itemt == KindBlock) a.blockNumber[e] = ++a.nblocks;
    }
    for (int e = 1; e <= n; ++e) {
        if (model.item(e).itemt == KindBlock && rangeNames(model, a, e, KindInput)) {
            a.inputFed.push_back(e);
        }
    }
    std::vector<bool> feedsOutput(static_cast<size_t>(n) + 1, false);
    for (int e = 1; e <= n; ++e) {
        if (model.item(e).itemt != KindOutput || a.feedFirst[e] == 0) continue;
        for (int row = a.feedFirst[e]; row <= a.feedLast[e]; ++row) {
            const int src = std::abs(a.feed[row]);
            if (a.feed[row] == 0 || kindOf(model, src) != KindBlock) continue;
            if (!feedsOutput[static_cast<size_t>(src)]) a.outputFeeding.push_back(src);
            feedsOutput[static_cast<size_t>(src)] = true;
        }
    }
    for (int e = 1; e <= n; ++e) {
        if (model.item(e).itemt != KindBlock || a.feedFirst[e] == 0) continue;
        int values = 1;
        for (int row = a.feedFirst[e]; row <= a.feedLast[e]; ++row) {
            if (a.feed[row] != 0 && kindOf(model, std::abs(a.feed[row])) == KindBlock) ++values;
        }
        a.qWidth = std::max(a.qWidth, values);
    }
}

}  // namespace

DiagramAnalysis analyseDiagram(Model& model) {
    DiagramAnalysis a;
    Tracer tracer(model, a);
    if (!tracer.traceAll()) {
        const std::string refusal = a.refusal;
        a = DiagramAnalysis{};
        a.refusal = refusal;
        return a;
    }
    buildLists(model, a);
    return a;
}

}  // namespace zeb
