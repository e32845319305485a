// Copying an area ("Y"): the elements inside a rectangle, with the wires whose
// two ends lie inside it, placed again at an offset.
//
// The command has the two loops of translate ("t"): the rectangle is sized
// from the grid point at the cursor, then it follows the cursor at its corner
// and RETURN (or "c", "m") places the copy there. The copy takes the lowest
// free element, contact and link rows; texts, sizes, directions and the
// signs of the wires come along. It is all or nothing: when a table is full
// the memory report says so, and when a contact of the copy would lie on one
// in use (block diagrams) the copy is refused and can be placed elsewhere.
// Corners and junctions that would keep none of their wires are left out.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/contacts.h"
#include "core/model.h"
#include "editor/commands.h"
#include "editor/editor.h"
#include "editor/elastic_box.h"
#include "editor/help.h"

namespace zeb {

namespace {

bool fitsColumn(double v) { return std::isfinite(v) && v >= -32767.0 && v <= 32767.0; }

struct Area {
    std::vector<int> elements;  // old numbers, in increasing order
    std::vector<int> links;     // old link rows whose two ends are copied
};

// What lies inside the rectangle (centres strictly inside, as for "t").
Area areaInside(const Model& model, double x1, double y1, double x2, double y2) {
    auto inside = [&](double x, double y) { return x1 < x && x < x2 && y1 < y && y < y2; };
    const int n = model.modsize();
    std::vector<bool> in(static_cast<size_t>(n) + 1, false);
    for (int i = 1; i <= n; ++i) {
        const Element& e = model.item(i);
        in[static_cast<size_t>(i)] = e.itemt != KindFree && inside(e.itemx, e.itemy);
    }
    Area area;
    std::vector<bool> wired(static_cast<size_t>(n) + 1, false);
    for (int k = 1; k <= n; ++k) {
        const Link& l = model.link(k);
        const int from = std::abs(l.linkfrom), to = l.linkto;
        if (l.linkfrom == 0 || from > n || to < 1 || to > n) continue;
        if (!in[static_cast<size_t>(from)] || !in[static_cast<size_t>(to)]) continue;
        area.links.push_back(k);
        wired[static_cast<size_t>(from)] = wired[static_cast<size_t>(to)] = true;
    }
    for (int i = 1; i <= n; ++i) {
        if (!in[static_cast<size_t>(i)]) continue;
        const int t = model.item(i).itemt;
        if ((t == KindCorner || t == KindJunction) && !wired[static_cast<size_t>(i)]) continue;
        area.elements.push_back(i);
    }
    return area;
}

enum class CopyResult { Done, Full, Overlap, OutOfRange };

// Writes the copy into free rows; on any refusal the tables are put back.
// On an overlap `overlapX`, `overlapY` is where the contacts meet.
CopyResult placeCopy(Editor& ed, const Area& area, int dx, int dy, float& overlapX, float& overlapY) {
    Model& model = ed.model;
    for (int i : area.elements) {
        const Element& e = model.item(i);
        if (!fitsColumn(e.itemx + dx) || !fitsColumn(e.itemy + dy)) return CopyResult::OutOfRange;
    }
    const std::vector<Element> items = model.items;
    const std::vector<Link> links = model.links;
    const std::vector<Contact> contacts = model.contacts;
    auto refuse = [&](CopyResult why) {
        model.items = items;
        model.links = links;
        model.contacts = contacts;
        return why;
    };

    std::vector<int> newNumber(static_cast<size_t>(model.modsize()) + 1, 0);
    std::vector<int> copies;
    for (int i : area.elements) {
        const int e = ed.freeElement(false);
        if (e == 0) return refuse(CopyResult::Full);
        Element copy = model.item(i);
        copy.itemx = static_cast<int16_t>(copy.itemx + dx);
        copy.itemy = static_cast<int16_t>(copy.itemy + dy);
        copy.itemcon = 0;
        model.item(e) = copy;
        const int pins = pinCount(copy.itemt);
        if (pins > 0) {
            const int c = ed.freeContacts(pins, false);
            if (c == 0) return refuse(CopyResult::Full);
            placePins(model, e, c);
        }
        newNumber[static_cast<size_t>(i)] = e;
        copies.push_back(e);
    }
    for (int k : area.links) {
        const int row = ed.freeLink(false);
        if (row == 0) return refuse(CopyResult::Full);
        const Link& l = links[static_cast<size_t>(k)];
        const int from = newNumber[static_cast<size_t>(std::abs(l.linkfrom))];
        Link copy;
        copy.linkfrom = static_cast<int16_t>(l.linkfrom < 0 ? -from : from);
        copy.linkfrompin = l.linkfrompin;
        copy.linkto = static_cast<int16_t>(newNumber[static_cast<size_t>(l.linkto)]);
        copy.linktopin = l.linktopin;
        model.link(row) = copy;
    }
    if (ed.blockDiagramMode()) {
        for (int e : copies) {
            if (const int c = overlappingContact(model, e)) {
                overlapX = model.contact(c).x;
                overlapY = model.contact(c).y;
                return refuse(CopyResult::Overlap);
            }
        }
    }
    return CopyResult::Done;
}

// The refusal stays, with a ring round the contact the copy would lie on,
// until the next key (which then moves or places the copy); the drawing is
// whole again after it.
void refuseOverlap(Editor& ed, float x, float y) {
    ed.message("Cancelled. Contacts will overlap");
    ed.display.circle(x, y, 3, ed.display.foreground());
    ed.platform.waitKey(true);
    ed.redraw();
}

void endCopy(Editor& ed) {
    ed.st.feedback = Feedback::Normal;
    ed.clearMessageLine();
    ed.redraw();
    ed.showPromptAgain();
}

}  // namespace

void cmdCopy(Editor& ed) {
    EditorState& st = ed.st;
    // The copy is made on a model at rest: a wire being drawn ends here, as
    // it does for the delete commands.
    st.wireInProgress = false;
    st.feedback = Feedback::Normal;

    float ax = 0, ay = 0;
    if (!takeSelection(ed, ax, ay)) {
        startSizingBox(ed, ax, ay);
        if (!followWithBox(ed, [&] { setBox(ed, ax, ay, st.cursorX, st.cursorY); })) return endCopy(ed);
    }
    // The rectangle as it was shown (no snap to the grid, which could take
    // in what lies beyond it).
    const double x1 = std::min<double>(ax, st.cursorX), x2 = std::max<double>(ax, st.cursorX);
    const double y1 = std::min<double>(ay, st.cursorY), y2 = std::max<double>(ay, st.cursorY);
    const double cornerX = st.cursorX, cornerY = st.cursorY;
    // Items on the border count as inside, as for "t" (label texts sit high).
    const Area area = areaInside(ed.model, x1 - 0.1, y1 - 0.1, x2 + 0.1, y2 + 0.2);
    if (area.elements.empty()) {
        // Nothing to copy: a short beep, as for the other refusals.
        ed.beep();
        return endCopy(ed);
    }

    const auto showArea = [&] { ed.display.box(x1, y1, x2, y2, ed.display.foreground()); };
    showArea();
    for (;;) {
        ed.message("Move copy, then RETURN, else ESC or BSP");
        const bool placed = followWithBox(ed, [&] {
            setBox(ed, static_cast<float>(st.cursorX - (cornerX - ax)),
                   static_cast<float>(st.cursorY - (cornerY - ay)), st.cursorX, st.cursorY);
        });
        if (!placed) return endCopy(ed);
        // The copy moves by whole grid steps, so what stood on the grid
        // stays on it.
        float offsetX = static_cast<float>(st.cursorX - cornerX), offsetY = static_cast<float>(st.cursorY - cornerY);
        if (ed.blockDiagramMode()) ed.gridSnap(offsetX, offsetY);
        const double dx = std::nearbyint(offsetX), dy = std::nearbyint(offsetY);
        if (!fitsColumn(dx) || !fitsColumn(dy)) {
            ed.beep();
            continue;
        }
        float overlapX = 0, overlapY = 0;
        switch (placeCopy(ed, area, static_cast<int>(dx), static_cast<int>(dy), overlapX, overlapY)) {
            case CopyResult::Done:
                endCopy(ed);
                if (storageFull(ed.model)) cmdMemoryReport(ed);
                return;
            case CopyResult::Full:
                // Nothing was copied: the drawing as it is, and over it the
                // memory report with the tables as they are.
                st.feedback = Feedback::Normal;
                ed.redraw();
                cmdMemoryReport(ed);
                ed.showPromptAgain();
                return;
            case CopyResult::Overlap:
                refuseOverlap(ed, overlapX, overlapY);
                showArea();
                break;
            case CopyResult::OutOfRange: ed.beep(); break;
        }
    }
}

}  // namespace zeb
