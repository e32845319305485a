// The undo history at the largest table size.
//
// A model of Model::MaxModsize rows, half of them in use, then a session of
// single placements (one element and its contact row each, as "I" makes) and
// a few whole-table changes (every element moved, as "t" over everything
// does). Prints the time the dispatch spends per command on the history
// (record, and the unsaved check of the title), the bytes per step, and how
// many such steps the 64 MiB budget holds, and the bytes of a load or clear
// of a small model. Goals: under 5 ms per command, a budget that holds a
// whole session (over 10000 placements), and under 64 KiB per load.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "core/model.h"
#include "editor/undo.h"

namespace {

using namespace zeb;
using Clock = std::chrono::steady_clock;

void fillHalf(Model& m) {
    for (int i = 1; i <= m.modsize() / 2; ++i) {
        Element& e = m.item(i);
        e.itemt = (i % 3 == 0) ? KindLabel : KindCorner;
        e.itemx = static_cast<int16_t>((i % 200) * 10 - 1000);
        e.itemy = static_cast<int16_t>((i / 200) * 10 - 800);
        if (e.itemt == KindLabel) e.itemtxt = "label " + std::to_string(i);
        Contact& c = m.contact(i);
        c.x = e.itemx;
        c.y = e.itemy;
        c.owner = static_cast<int16_t>(i);
        c.pin = 1;
    }
}

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

}  // namespace

int main() {
    Model model(Model::MaxModsize);
    fillHalf(model);
    UndoHistory history;
    history.reset(model);

    const int placements = 2000;
    int next = model.modsize() / 2 + 1;
    double worst = 0, total = 0;
    for (int k = 0; k < placements; ++k, ++next) {
        Element& e = model.item(next);
        e.itemt = KindInput;
        e.itemx = static_cast<int16_t>(k % 500);
        e.itemy = static_cast<int16_t>(k / 500);
        model.contact(next).owner = static_cast<int16_t>(next);
        model.contact(next).x = e.itemx;
        const auto t0 = Clock::now();
        history.record(model, "input");
        (void)history.unsaved(model);
        const double ms = msSince(t0);
        worst = std::max(worst, ms);
        total += ms;
    }
    const double perStep = static_cast<double>(history.bytesUsed()) / placements;
    std::printf("placements at modsize %d: %.3f ms per command (worst %.3f ms), %.0f bytes per step\n",
                model.modsize(), total / placements, worst, perStep);
    std::printf("  the %zu MiB budget holds about %.0f such steps\n", history.budget() >> 20,
                static_cast<double>(history.budget()) / perStep);

    const size_t before = history.bytesUsed();
    const auto t0 = Clock::now();
    for (int i = 1; i <= model.modsize(); ++i)
        if (model.item(i).itemt != KindFree) model.item(i).itemy = static_cast<int16_t>(model.item(i).itemy + 8);
    history.record(model, "translate");
    std::printf("moving all %d elements: %.3f ms, %zu bytes for the step\n", next - 1, msSince(t0),
                history.bytesUsed() - before);

    // Loads and clears of a small model: their steps keep the rows in use
    // and what the files hold of them, never copies of the whole tables.
    Model empty(Model::MaxModsize), small(Model::MaxModsize);
    for (int i = 1; i <= 10; ++i) small.item(i) = model.item(i);
    UndoHistory loads;
    loads.reset(empty);
    const int loadSteps = 8;
    for (int k = 0; k < loadSteps; ++k) {
        const Model& next = k % 2 ? empty : small;
        loads.markSaved(next);
        loads.record(next, k % 2 ? "kill model" : "load");
    }
    const double perLoad = static_cast<double>(loads.bytesUsed()) / loadSteps;
    std::printf("loads and clears of 10 elements at modsize %d: %.0f bytes per step\n", empty.modsize(), perLoad);

    const auto t1 = Clock::now();
    int undone = 0;
    while (history.canUndo()) {
        history.undo(model);
        ++undone;
    }
    std::printf("undoing all %d steps: %.3f ms per undo\n", undone, msSince(t1) / std::max(1, undone));

    const bool ok = total / placements < 5.0 && static_cast<double>(history.budget()) / perStep > 10000 &&
                    perLoad < 64 * 1024;
    std::printf("%s\n", ok ? "goals met" : "GOALS MISSED");
    return ok ? 0 : 1;
}
