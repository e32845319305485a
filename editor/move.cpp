// Move, move to grid, translate, delete, economize ("m" "G" "t" "d" "D" "E"),
// and square wires for the moves (F6).
//
// Sections:
//   picks and snaps      nearest element / contact, the space-bar and grid snaps
//   square wires         the moves' wires kept horizontal and vertical, F6
//   m and G              moving one element, with the overlap refusal
//   t                    sizing and moving a rectangle of items
//   d and D              deleting wires at a contact, deleting an element
//   E                    economize: closing the gaps in the element and link tables
//
// Every command ends with the picture rebuilt from the tables. A refused move
// puts the element and its contact rows back exactly as they were.
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/contacts.h"
#include "core/model.h"
#include "editor/commands.h"
#include "editor/coordinate.h"
#include "editor/editor.h"
#include "editor/elastic_box.h"
#include "editor/rebuild.h"
#include "editor/square_wires.h"
#include "present/contacts.h"

namespace zeb {

namespace {

constexpr float kMissDistance = 5.0f;

struct Pick {
    int index = 0;  // 0: nothing in use
    float distance = NoneNear;
};

Pick nearestElement(const Editor& ed) {
    Pick p;
    p.index = ed.nearestElement(ed.st.cursorX, ed.st.cursorY, p.distance);
    return p;
}

Pick nearestContact(const Editor& ed) {
    Pick p;
    p.index = ed.nearestContact(ed.st.cursorX, ed.st.cursorY, p.distance);
    return p;
}

void releaseContact(Contact& c) { c = Contact{}; }

}  // namespace

// ---- square wires ------------------------------------------------------------

bool keepWiresSquare(Editor& ed, const std::vector<int>& moved, int dx, int dy) {
    if (!ed.st.squareWires) return true;
    switch (squareWires(ed.model, moved, dx, dy)) {
        case Squaring::Done: return true;
        case Squaring::TablesFull: cmdMemoryReport(ed); return false;
        case Squaring::OutOfRange: ed.flash("Cancelled. Position out of range", 1.0); return false;
    }
    return false;
}

void cmdToggleSquareWires(Editor& ed) {
    ed.clearMessageLine();
    ed.st.squareWires = !ed.st.squareWires;
    ed.st.squareWiresChosen = true;
    ed.platform.print(ed.st.squareWires ? "Square wires ON" : "Square wires OFF");
}

namespace {

// ---- m and G ---------------------------------------------------------------

// Steps common to "m" and "G": pick the element and put the elastic line on
// it. Returns 0 when there is nothing to move.
int beginMove(Editor& ed) {
    if (ed.st.feedback == Feedback::ElasticWire) return 0;
    const Pick pick = nearestElement(ed);
    if (pick.index == 0 || pick.distance > kMissDistance) {
        ed.flash("Missed center!", 0.5);
        return 0;
    }
    const Element& e = ed.model.item(pick.index);
    ed.st.anchorX = e.itemx;
    ed.st.anchorY = e.itemy;
    ed.st.feedback = Feedback::ElasticWire;
    ed.st.cursorX = e.itemx;
    ed.st.cursorY = e.itemy;
    return pick.index;
}

}  // namespace

// Puts element e's centre at the cursor and its pins in its own contact rows;
// keeps the move unless contacts would overlap in block-diagram mode, or the
// wires cannot be kept square.
void moveElementToCursor(Editor& ed, int e) {
    Model& model = ed.model;
    Element& item = model.item(e);
    const int16_t oldX = item.itemx, oldY = item.itemy;
    ed.st.feedback = Feedback::Normal;
    ed.showPromptAgain();

    const auto x = modelCoordinate(ed.st.cursorX);
    const auto y = modelCoordinate(ed.st.cursorY);
    if (!x || !y) {
        ed.st.cursorX = oldX;
        ed.st.cursorY = oldY;
        ed.flash("Cancelled. Position out of range", 1.0);
        return;
    }

    // The element's own rows, kept so a refused move can be undone exactly.
    const int first = item.itemcon;
    const int pins = pinCount(item.itemt);
    const bool ownRows = pins > 0 && first >= 1 && first + pins - 1 <= model.contactRows();
    std::vector<Contact> saved;
    if (ownRows)
        for (int k = 0; k < pins; ++k) saved.push_back(model.contact(first + k));
    auto putBack = [&] {
        Element& back = model.item(e);
        back.itemx = oldX;
        back.itemy = oldY;
        back.itemcon = static_cast<int16_t>(first);
        if (ownRows)
            for (int k = 0; k < pins; ++k) model.contact(first + k) = saved[static_cast<size_t>(k)];
        ed.st.cursorX = oldX;
        ed.st.cursorY = oldY;
    };

    item.itemx = *x;
    item.itemy = *y;
    if (ownRows) placePins(model, e, first);

    if (ownRows && ed.blockDiagramMode() && contactsOverlap(model, e)) {
        putBack();
        ed.flash("Cancelled. Contacts will overlap", 1.0);
        return;
    }
    if (!keepWiresSquare(ed, {e}, *x - oldX, *y - oldY)) {
        putBack();
        return;
    }
    rebuildContacts(ed);
    ed.redraw();
}

int elementAt(const Editor& ed, float x, float y) {
    const Model& model = ed.model;
    for (int i = 1; i <= model.modsize(); ++i) {
        const Element& e = model.item(i);
        if (e.itemt == KindBlock && std::fabs(x - e.itemx) <= e.itemw && std::fabs(y - e.itemy) <= e.itemh)
            return i;
    }
    float distance = NoneNear;
    const int nearest = ed.nearestElement(x, y, distance);
    return distance <= kMissDistance ? nearest : 0;
}

namespace {

// ---- t ---------------------------------------------------------------------

void moveElements(Model& model, const std::vector<int>& elements, int dx, int dy) {
    for (int i : elements) {
        Element& e = model.item(i);
        e.itemx = static_cast<int16_t>(e.itemx + dx);
        e.itemy = static_cast<int16_t>(e.itemy + dy);
    }
}

// Moves every element whose centre lies strictly inside the rectangle, and
// every contact in use inside it, by (dx, dy). Elements move by whole units;
// `moving` says which. Returns false (nothing moved) when an element would
// leave the model plane.
bool translateInside(Model& model, double x1, double y1, double x2, double y2, double dx,
                     double dy, std::vector<int>& moving) {
    auto inside = [&](double x, double y) { return x1 < x && x < x2 && y1 < y && y < y2; };
    const double ix = std::nearbyint(dx), iy = std::nearbyint(dy);
    moving.clear();
    for (int i = 1; i <= model.modsize(); ++i) {
        const Element& e = model.item(i);
        if (e.itemt == KindFree || !inside(e.itemx, e.itemy)) continue;
        if (!modelCoordinate(e.itemx + ix) || !modelCoordinate(e.itemy + iy)) return false;
        moving.push_back(i);
    }
    moveElements(model, moving, static_cast<int>(ix), static_cast<int>(iy));
    for (int c = 1; c <= model.contactRows(); ++c) {
        Contact& k = model.contact(c);
        if (k.owner == 0 || k.x == FreeContactX || !inside(k.x, k.y)) continue;
        k.x = static_cast<float>(k.x + dx);
        k.y = static_cast<float>(k.y + dy);
    }
    return true;
}

// ---- d, D, E ---------------------------------------------------------------

void endWireInProgress(Editor& ed) {
    ed.st.wireInProgress = false;
    ed.st.feedback = Feedback::Normal;
}

void clearLink(Link& l) { l = Link{}; }

}  // namespace

void keepWireInProgress(Editor& ed) {
    EditorState& st = ed.st;
    if (!st.wireInProgress) return;
    const Model& model = ed.model;
    for (int c = 1; c <= model.contactRows(); ++c) {
        const Contact& k = model.contact(c);
        if (k.x == FreeContactX || k.owner != st.wireFrom ||
            k.pin != st.wireFromPin)
            continue;
        st.wireSource = c;
        st.anchorX = k.x;
        st.anchorY = k.y;
        st.feedback = Feedback::ElasticWire;
        return;
    }
    endWireInProgress(ed);
}

void rebuildContacts(Editor& ed) {
    present(ed.platform, deriveContacts(ed.model));
    keepWireInProgress(ed);
}

void cmdMove(Editor& ed) {
    const int e = beginMove(ed);
    if (e == 0) return;
    ed.message("Move cursor to desired location, then  m, G, or RETURN, else ESC");
    std::string key;
    for (;;) {
        key = ed.pollInput();
        ed.printCoordinates();
        if (key == " ") ed.snapToHalfGrid();
        if (isKey(key, {"\r", "m", "c", "\x1b", "G"})) break;
    }
    if (key == KeyEsc) {
        ed.st.feedback = Feedback::Normal;
        ed.clearMessageLine();
        ed.showPromptAgain();
        return;
    }
    // "G" promises the grid: the element lands on the half-grid point nearest
    // the cursor, as the "G" command would put it.
    if (key == "G") ed.snapToHalfGrid();
    ed.clearMessageLine();
    moveElementToCursor(ed, e);
}

void cmdMoveToGrid(Editor& ed) {
    const int e = beginMove(ed);
    if (e == 0) return;
    ed.snapToHalfGrid();
    moveElementToCursor(ed, e);
}

void cmdTranslate(Editor& ed) {
    EditorState& st = ed.st;
    float ax = 0, ay = 0;
    if (!takeSelection(ed, ax, ay)) {
        startSizingBox(ed, ax, ay);

        // Sizing: corner A stays, corner B follows the cursor.
        if (!followWithBox(ed, [&] { setBox(ed, ax, ay, st.cursorX, st.cursorY); })) {
            st.feedback = Feedback::Normal;
            keepWireInProgress(ed);
            ed.redraw();
            ed.showPromptAgain();
            return;
        }
        ed.gridSnapCursor();
    }
    double x1 = ax, y1 = ay, x2 = st.cursorX, y2 = st.cursorY;

    // Moving: the box keeps its size and follows the cursor at its corner B;
    // each RETURN moves what lies inside, and the same area can be moved again.
    for (;;) {
        ed.message("Move window, then RETURN, else ESC or BSP");
        ed.display.box(x1, y1, x2, y2, ed.display.foreground());
        const bool placed = followWithBox(ed, [&] {
            setBox(ed, static_cast<float>(st.cursorX + (x1 - x2)),
                   static_cast<float>(st.cursorY + (y1 - y2)), st.cursorX, st.cursorY);
        });
        if (!placed) {
            st.feedback = Feedback::Normal;
            ed.clearMessageLine();
            rebuildContacts(ed);
            ed.redraw();
            ed.showPromptAgain();
            return;
        }
        if (ed.blockDiagramMode()) ed.gridSnapCursor();
        const double newX1 = st.cursorX + (x1 - x2), newY1 = st.cursorY + (y1 - y2);
        const double dx = newX1 - x1, dy = newY1 - y1;

        // The test rectangle is widened a little so that items on its border
        // count as inside (more at the top, where label texts sit). The kept
        // rectangle itself is not widened, so repeated moves do not let it creep.
        double lx = std::min(x1, x2), hx = std::max(x1, x2);
        double ly = std::min(y1, y2), hy = std::max(y1, y2);
        std::vector<int> moving;
        if (!translateInside(ed.model, lx - 0.1, ly - 0.1, hx + 0.1, hy + 0.2, dx, dy, moving)) {
            ed.beep();
            continue;
        }
        if (ed.st.squareWires) {
            // The contacts follow the corners that moved or came in.
            const int ix = static_cast<int>(std::nearbyint(dx)), iy = static_cast<int>(std::nearbyint(dy));
            const bool square = keepWiresSquare(ed, moving, ix, iy);
            if (!square) moveElements(ed.model, moving, -ix, -iy);
            rebuildContacts(ed);
            if (!square) continue;
        }
        x1 = lx + dx;
        x2 = hx + dx;
        y1 = ly + dy;
        y2 = hy + dy;
        st.cursorX = static_cast<float>(x2);
        st.cursorY = static_cast<float>(y2);
        setBox(ed, static_cast<float>(x1), static_cast<float>(y1), st.cursorX, st.cursorY);
        ed.redraw();
    }
}

void cmdDeleteLinks(Editor& ed) {
    endWireInProgress(ed);
    Model& model = ed.model;
    const Pick pick = nearestContact(ed);
    if (pick.index == 0 || pick.distance > kMissDistance) {
        ed.beep();
        return;
    }
    Contact& c = model.contact(pick.index);
    ed.st.cursorX = c.x;
    ed.st.cursorY = c.y;
    const int owner = c.owner;
    const int pin = c.pin;

    if (owner >= 1 && owner <= model.modsize() && model.item(owner).itemt == KindCorner) {
        Element& corner = model.item(owner);
        corner.itemt = KindFree;
        corner.itemx = 0;
        corner.itemy = 0;
        releaseContact(c);
    }
    // A wire touches the contact when one of its ends names this element and
    // pin; the resolved rows say the same once the picture has been drawn.
    for (int k = 1; k <= model.modsize(); ++k) {
        Link& l = model.link(k);
        if (l.linkfrom == 0) continue;
        const bool atStart = l.linkfromcon == pick.index ||
                             (std::abs(l.linkfrom) == owner && l.linkfrompin == pin);
        const bool atEnd =
            l.linktocon == pick.index || (l.linkto == owner && l.linktopin == pin);
        if (atStart || atEnd) clearLink(l);
    }
    removeOrphans(model);
    ed.redraw();
    ed.showPromptAgain();
}

namespace {

// Element e and its wires out of the tables, as "D" takes them.
void deleteElementRows(Model& model, int e) {
    model.freeElement(e);
    Element& item = model.item(e);
    item.itemcon = 1;
    item.itemd = 1;
    for (int c = 1; c <= model.contactRows(); ++c)
        if (model.contact(c).owner == e) releaseContact(model.contact(c));
    for (int k = 1; k <= model.modsize(); ++k) {
        Link& l = model.link(k);
        if (l.linkfrom != 0 && (std::abs(l.linkfrom) == e || l.linkto == e)) clearLink(l);
    }
}

}  // namespace

// The elements whose centres lie in the selection; its border counts as
// inside, as for the rectangle of "t" (more at the top, where label texts sit).
std::vector<int> selectedElements(const Editor& ed) {
    const EditorState::Selection& s = ed.st.selection;
    std::vector<int> inside;
    for (int i = 1; i <= ed.model.modsize(); ++i) {
        const Element& e = ed.model.item(i);
        if (e.itemt != KindFree && s.x1 - 0.1 < e.itemx && e.itemx < s.x2 + 0.1 && s.y1 - 0.1 < e.itemy &&
            e.itemy < s.y2 + 0.2)
            inside.push_back(i);
    }
    return inside;
}

void cmdDeleteElement(Editor& ed) {
    endWireInProgress(ed);
    Model& model = ed.model;
    const bool selected = ed.st.selection.active;
    std::vector<int> doomed;
    if (selected) {
        doomed = selectedElements(ed);
        ed.st.selection.active = false;
    } else {
        const Pick pick = nearestElement(ed);
        if (pick.index != 0 && pick.distance <= kMissDistance) doomed.push_back(pick.index);
    }
    if (doomed.empty()) {
        ed.beep();
        if (selected) ed.redraw();   // the selection's outline goes
        return;
    }
    for (const int e : doomed) deleteElementRows(model, e);
    removeOrphans(model);
    ed.redraw();
    ed.showPromptAgain();
}

namespace {

// Closes the gaps in the element and link tables; wires follow their elements.
// Returns each element's new number by its old one.
std::vector<int> economizeTables(Model& model) {
    const int n = model.modsize();
    std::vector<int> renumbered(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) renumbered[static_cast<size_t>(i)] = i;
    auto sourceKind = [&](int k) {
        const int from = std::abs(model.link(k).linkfrom);
        return from <= n ? static_cast<int>(model.item(from).itemt) : 0;
    };
    // Links above the last one with a living source name no element in use,
    // so their element numbers need no renumbering.
    int lastLink = n;
    while (sourceKind(lastLink) == 0 && lastLink > 2) --lastLink;

    // Elements: fill each gap from the top of the table.
    int lo = 1, hi = n;
    for (;;) {
        while (model.item(lo).itemt != KindFree && lo < hi) ++lo;
        while (model.item(hi).itemt == KindFree && hi > lo) --hi;
        if (hi <= lo) break;
        Element& to = model.item(lo);
        Element& from = model.item(hi);
        to.itemt = from.itemt;
        to.itemx = from.itemx;
        to.itemy = from.itemy;
        to.itemw = from.itemw;
        to.itemh = from.itemh;
        to.itemd = from.itemd;
        to.itemnum = std::move(from.itemnum);
        to.itemden = std::move(from.itemden);
        to.itemtxt = std::move(from.itemtxt);
        to.itemset = std::move(from.itemset);
        model.freeElement(hi);
        from.itemd = 10;
        renumbered[static_cast<size_t>(hi)] = lo;
    }
    // The wires follow in one pass: an element moves at most once, and never
    // onto a number another moved element leaves.
    auto follow = [&](int e) { return e >= 1 && e <= n ? renumbered[static_cast<size_t>(e)] : e; };
    for (int k = 1; k <= lastLink; ++k) {
        Link& l = model.link(k);
        const int from = std::abs(int{l.linkfrom});
        l.linkfrom = static_cast<int16_t>(l.linkfrom < 0 ? -follow(from) : follow(from));
        l.linkto = static_cast<int16_t>(follow(l.linkto));
    }

    // Links: the same gap filling.
    lo = 1;
    hi = n;
    for (;;) {
        while (model.link(lo).linkfrom != 0 && lo < hi) ++lo;
        while (model.link(hi).linkfrom == 0 && hi > lo) --hi;
        if (hi <= lo) break;
        model.link(lo) = model.link(hi);
        clearLink(model.link(hi));
    }
    return renumbered;
}

}  // namespace

void cmdEconomize(Editor& ed) {
    removeOrphans(ed.model);
    const std::vector<int> renumbered = economizeTables(ed.model);
    // A wire being drawn goes on from its start element under its new number.
    int& from = ed.st.wireFrom;
    if (from >= 1 && from < static_cast<int>(renumbered.size()))
        from = renumbered[static_cast<size_t>(from)];
    rebuildContacts(ed);
    ed.redraw();
    ed.showPromptAgain();
}

}  // namespace zeb
