// Wires: start and end at contacts with the source and sink rules, corners
// while routing (by key and by autocorner), cancel, free corners (.),
// polarity reversal of a summer input (-) and the autocorner toggle (A).
//
// A routed wire is a chain of links through corner elements; the link being
// drawn starts at the current source contact (st.wireSource): the start
// contact, then each new corner's contact.
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/contacts.h"
#include "core/model.h"
#include "editor/commands.h"
#include "editor/editor.h"
#include "screen/drawing.h"

namespace zeb {

namespace {

int16_t rounded(float v) { return static_cast<int16_t>(std::nearbyint(v)); }

int ownerOf(const Model& m, int c) { return m.contact(c).owner; }
int pinOf(const Model& m, int c) { return m.contact(c).pin; }
int kindOf(const Model& m, int e) { return (e >= 1 && e <= m.modsize()) ? m.item(e).itemt : 0; }

bool isCornerLike(int kind) { return kind == KindCorner || kind == KindJunction; }

// Some wire already starts at this element's pin.
bool wireStartsAt(const Model& m, int e, int pin) {
    for (int k = 1; k <= m.modsize(); ++k) {
        const Link& l = m.link(k);
        if (l.linkfrom != 0 && std::abs(l.linkfrom) == e && l.linkfrompin == pin) return true;
    }
    return false;
}

// Some wire already ends at this element's pin.
bool wireEndsAt(const Model& m, int e, int pin) {
    for (int k = 1; k <= m.modsize(); ++k) {
        const Link& l = m.link(k);
        if (l.linkfrom != 0 && l.linkto == e && l.linktopin == pin) return true;
    }
    return false;
}

// Stores the link from the current source contact to contact c.
void storeLink(Editor& ed, int k, int c) {
    Model& m = ed.model;
    const int src = ed.st.wireSource;
    Link& l = m.link(k);
    l.linkfrom = static_cast<int16_t>(ownerOf(m, src));
    l.linkfrompin = static_cast<int16_t>(pinOf(m, src));
    l.linkto = static_cast<int16_t>(ownerOf(m, c));
    l.linktopin = static_cast<int16_t>(pinOf(m, c));
    l.linkfromcon = static_cast<int16_t>(src);
    l.linktocon = static_cast<int16_t>(c);
}

// The contact a wire in progress ends at: the nearest one, but never the
// contact the wire runs from, which would make a link from a contact to
// itself ("." pressed twice on one spot, or "w" on the free corner it
// started from). Ties go to the lower contact number, as everywhere.
int nearestSink(const Editor& ed, float& distance) {
    const int c = ed.nearestContact(ed.st.cursorX, ed.st.cursorY, distance);
    if (c == 0 || c != ed.st.wireSource) return c;
    const Model& m = ed.model;
    int best = 0;
    distance = NoneNear;
    for (int k = 1; k <= m.contactRows(); ++k) {
        const Contact& other = m.contact(k);
        if (k == c || other.owner == 0 || other.x == FreeContactX) continue;
        const float d = std::fabs(other.x - ed.st.cursorX) + std::fabs(other.y - ed.st.cursorY);
        if (d < distance) {
            distance = d;
            best = k;
        }
    }
    return best;
}

bool sourceValid(const Editor& ed) {
    const int src = ed.st.wireSource;
    return src >= 1 && src <= ed.model.contactRows() && ed.model.contact(src).owner != 0;
}

// A corner element with its contact at the cursor (rounded); 0 when a table
// is full (the memory report was shown).
int newCorner(Editor& ed, int& contact) {
    const int e = ed.freeElement();
    contact = e ? ed.freeContacts(1) : 0;
    if (e == 0 || contact == 0) return 0;
    Element& el = ed.model.item(e);
    el.itemt = KindCorner;
    el.itemx = rounded(ed.st.cursorX);
    el.itemy = rounded(ed.st.cursorY);
    el.itemw = 0;
    el.itemh = 0;
    el.itemd = East;
    placePins(ed.model, e, contact);
    return e;
}

}  // namespace

// --- start and end -----------------------------------------------------------------

void wireStartOrEnd(Editor& ed) {
    if (ed.st.wireInProgress)
        endWire(ed);
    else
        startWire(ed);
}

void startWire(Editor& ed) {
    EditorState& st = ed.st;
    Model& m = ed.model;
    st.wireInProgress = true;
    float d = 0;
    int c = ed.nearestContact(st.cursorX, st.cursorY, d);
    if (ed.blockDiagramMode()) {
        if (c == 0 || d > 10) {
            // Far from every contact: the wire starts from a new input there.
            if (placeConnector(ed, KindInput) == 0) {
                st.wireInProgress = false;
                return;
            }
            c = ed.nearestContact(st.cursorX, st.cursorY, d);
        } else if (d > 5) {
            ed.flash("Missed contact.", 0.5);
            st.wireInProgress = false;
            return;
        }
        if (pinOf(m, c) != 1 || kindOf(m, ownerOf(m, c)) == KindOutput) {
            ed.flash("This is not a source", 0.5);
            st.wireInProgress = false;
            return;
        }
    } else if (c == 0) {
        st.wireInProgress = false;
        return;
    }

    const Contact& k = m.contact(c);
    st.cursorX = k.x;
    st.cursorY = k.y;
    const int owner = ownerOf(m, c);
    if (kindOf(m, owner) == KindCorner && wireStartsAt(m, owner, pinOf(m, c))) {
        m.item(owner).itemt = KindJunction;
        ed.display.circle(k.x, k.y, 1, ed.display.foreground());
    }
    st.anchorX = st.cursorX;
    st.anchorY = st.cursorY;
    st.wireSource = c;
    st.wireFrom = owner;
    st.wireFromPin = pinOf(m, c);
    st.feedback = Feedback::ElasticWire;
}

void endWire(Editor& ed) {
    EditorState& st = ed.st;
    Model& m = ed.model;
    float d = 0;
    const int c = nearestSink(ed, d);
    if (ed.blockDiagramMode()) {
        if (c == 0 || d > 10) {
            ed.beep();
            st.wireInProgress = false;
            st.feedback = Feedback::Normal;
            return;
        }
        if (d > 5) {
            ed.nearMissBeep();
            return;
        }
        const int owner = ownerOf(m, c);
        const int pin = pinOf(m, c);
        if (wireEndsAt(m, owner, pin)) {
            ed.clearTopRow();
            ed.beep();
            ed.platform.print("Only one input allowed");
            ed.wait(1.0);
            ed.clearTopRow();
            return;
        }
        const int kind = kindOf(m, owner);
        if (pin == 1 && kind != KindOutput && !isCornerLike(kind)) {
            ed.flashTopRow("This is not a sink", 0.5);
            return;
        }
    } else if (c == 0) {
        st.wireInProgress = false;
        st.feedback = Feedback::Normal;
        return;
    }

    const Contact& k = m.contact(c);
    st.cursorX = k.x;
    st.cursorY = k.y;
    st.feedback = Feedback::Normal;
    st.wireInProgress = false;
    const int fg = ed.display.foreground();
    ed.display.line(st.anchorX, st.anchorY, k.x, k.y, fg);
    if (ed.blockDiagramMode()) drawArrowhead(ed.display, st.anchorX, st.anchorY, k.x, k.y, false, fg);

    if (!sourceValid(ed)) return;
    const int link = ed.freeLink();
    if (link == 0) return;
    storeLink(ed, link, c);
}

// --- corners ---------------------------------------------------------------------------

bool cmdCorner(Editor& ed) {
    EditorState& st = ed.st;
    if (ed.blockDiagramMode()) {
        ed.gridSnapCursor();
        float d = 0;
        ed.nearestContact(st.cursorX, st.cursorY, d);
        if (d < 2) {
            ed.refuseTooClose();
            return false;
        }
    }
    if (!sourceValid(ed)) return false;
    // Check every table before anything is stored.
    const int link = ed.freeLink();
    if (link == 0) return false;
    int c = 0;
    const int e = newCorner(ed, c);
    if (e == 0) return false;
    storeLink(ed, link, c);
    st.wireSource = c;
    st.wireFrom = e;
    st.wireFromPin = 1;

    const int fg = ed.display.foreground();
    const float x = ed.model.contact(c).x, y = ed.model.contact(c).y;
    if (ed.blockDiagramMode()) ed.display.circle(x, y, 1, fg);
    ed.display.line(st.anchorX, st.anchorY, x, y, fg);
    st.anchorX = x;
    st.anchorY = y;
    return true;
}

void autoCorner(Editor& ed) {
    EditorState& st = ed.st;
    if (!st.autocorner || !st.wireInProgress) return;
    const float cursorX = st.cursorX, cursorY = st.cursorY;
    bool attempted = false, placed = false;
    if (st.lastDx == 0 && st.lastDy != 0 && std::fabs(st.cursorX - st.anchorX) > st.smallStepX) {
        st.cursorY = st.anchorY;  // the turning point: (cursor x, anchor y)
        attempted = true;
    } else if (st.lastDy == 0 && st.lastDx != 0 &&
               std::fabs(st.cursorY - st.anchorY) > st.smallStepY) {
        st.cursorX = st.anchorX;  // (anchor x, cursor y)
        attempted = true;
    }
    if (!attempted) return;
    float x = st.cursorX, y = st.cursorY;
    if (ed.blockDiagramMode()) ed.gridSnap(x, y);
    float d = 0;
    ed.nearestContact(x, y, d);
    placed = cmdCorner(ed);
    st.cursorX = cursorX;
    st.cursorY = cursorY;
    if (!placed) d = 0;
    if (d < st.smallStepX / 8) {
        ed.message("Autocorner OFF.  `A' puts it on again");
        st.autocorner = false;
    }
}

void cmdFreeCorner(Editor& ed) {
    int c = 0;
    if (newCorner(ed, c) == 0) return;
    wireStartOrEnd(ed);
}

// --- cancel, polarity, autocorner toggle ---------------------------------------------

void cmdCancel(Editor& ed) {
    EditorState& st = ed.st;
    ed.flash("Cancelled", 0.5);
    st.wireInProgress = false;
    st.feedback = Feedback::Normal;
    st.cursorX = st.anchorX;
    st.cursorY = st.anchorY;
}

void cmdReversePolarity(Editor& ed) {
    EditorState& st = ed.st;
    Model& m = ed.model;
    if (st.wireInProgress) endWire(ed);

    float d = 0;
    const int c = ed.nearestContact(st.cursorX, st.cursorY, d);
    if (c == 0 || d > 5) {
        ed.beep();
        return;
    }
    st.cursorX = m.contact(c).x;
    st.cursorY = m.contact(c).y;
    const int summer = ownerOf(m, c);
    const int pin = pinOf(m, c);
    if (kindOf(m, summer) != KindSummer || pin == 1) {
        ed.beep();
        return;
    }

    auto lastLinkInto = [&](int element, int toPin) {
        for (int k = m.modsize(); k >= 1; --k) {
            const Link& l = m.link(k);
            if (l.linkfrom != 0 && l.linkto == element && (toPin == 0 || l.linktopin == toPin))
                return k;
        }
        return 0;
    };
    int k = lastLinkInto(summer, pin);
    if (k == 0) return;
    const int sign = m.link(k).linkfrom < 0 ? 1 : -1;  // the new sign
    m.link(k).linkfrom = static_cast<int16_t>(-m.link(k).linkfrom);

    // Every segment upstream through corners and junctions takes the same sign.
    // A damaged chain could loop: no path is longer than the link table.
    for (int steps = 0; steps < m.modsize(); ++steps) {
        const int source = std::abs(m.link(k).linkfrom);
        if (!isCornerLike(kindOf(m, source))) break;
        k = lastLinkInto(source, 0);
        if (k == 0) {
            ed.message("893 Error - Source not found.");
            return;
        }
        m.link(k).linkfrom = static_cast<int16_t>(sign * std::abs(m.link(k).linkfrom));
    }
    ed.redraw();
}

void cmdToggleAutocorner(Editor& ed) {
    ed.clearMessageLine();
    if (!ed.st.autocorner) {
        ed.platform.print("Autocorner ON");
        ed.st.autocorner = true;
    } else {
        ed.platform.print("Autocorner OFF");
        ed.st.autocorner = false;
    }
}

}  // namespace zeb
