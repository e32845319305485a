// Element placement: connectors (i I o), blocks (b) with their attribute
// entry, summers (s), labels (l), circles (@, sketch mode), zoom (z) and
// junction back to corner (j).
//
// Every placement either completes or leaves the tables as they were: the
// element row and the contact rows it took are handed back on a refusal.
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/contacts.h"
#include "core/model.h"
#include "editor/commands.h"
#include "editor/editor.h"
#include "editor/rebuild.h"
#include "screen/drawing.h"

namespace zeb {

namespace {

int16_t rounded(float v) { return static_cast<int16_t>(std::nearbyint(v)); }

// A refused placement gives back its element row and contact rows.
void undoPlacement(Editor& ed, int e, const Element& before, int c, int pins) {
    // The whole row is put back, so the copy has to be taken before the first field is written,
    // and pins has to be the number asked of freeContacts (2 for a block, 4 for a summer).
    ed.model.item(e) = before;
    ed.releaseContacts(c, pins);
}

// Drawn straight onto the display; nothing of the mark is stored in the model.
void circleMark(Editor& ed, float x, float y) { ed.display.circle(x, y, 1, ed.display.foreground()); }

// Callers run placePins on the element first and copy x and y out at once, so they don't depend on
// the reference once wires change.
const Contact& outputContact(Editor& ed, int e) { return ed.model.contact(ed.model.item(e).itemcon); }

// A block or summer placed while a wire is drawn is spliced into it: the wire
// ends at the input nearest (inX, inY) and goes on from the output contact.
void spliceIntoWire(Editor& ed, float inX, float inY, float outX, float outY) {
    EditorState& st = ed.st;
    // endWire and startWire take no position, so the cursor carries it to them. The old wire has
    // to end before the new one starts, and the cursor is left on the output.
    st.cursorX = inX;
    st.cursorY = inY;
    endWire(ed);
    st.cursorX = outX;
    st.cursorY = outY;
    startWire(ed);
}

}  // namespace

// --- connectors -----------------------------------------------------------------

int placeConnector(Editor& ed, int kind) {
    EditorState& st = ed.st;
    const int e = ed.freeElement();
    // Contacts are asked for only once an element row is found; 0 from either means there is none
    // and nothing is placed.
    const int c = e ? ed.freeContacts(1) : 0;
    if (e == 0 || c == 0) return 0;

    // Snapping comes before the distance test, so the distance is measured from the point where
    // the connector would really stand.
    ed.gridSnapCursor();
    float d = 0;
    ed.nearestContact(st.cursorX, st.cursorY, d);
    // A contact closer than 2 units refuses the connector before any field of the row is written;
    // exactly 2 is accepted.
    if (d < 2) {
        ed.refuseTooClose();
        return 0;
    }

    Element& el = ed.model.item(e);
    el.itemt = static_cast<int16_t>(kind);
    el.itemx = rounded(st.cursorX);
    el.itemy = rounded(st.cursorY);
    el.itemw = 0;
    el.itemh = 0;
    el.itemd = East;
    placePins(ed.model, e, c);
    drawElement(ed.model, e, ed.display, ed.platform);
    return e;
}

void cmdInput(Editor& ed, bool wire) {
    placeConnector(ed, KindInput);
    if (wire) {
        // The connector comes first because placeConnector snaps the cursor to the grid, and
        // startWire then begins from that snapped point.
        ed.clearTopRow();
        startWire(ed);
    }
    ed.showPromptAgain();
}

void cmdOutput(Editor& ed) {
    placeConnector(ed, KindOutput);
    // The wire is ended after the connector is placed, so the output's contact already exists when
    // endWire looks at the cursor position.
    if (ed.st.wireInProgress) endWire(ed);
    ed.showPromptAgain();
}

// --- blocks -----------------------------------------------------------------------

void cmdBlock(Editor& ed) {
    EditorState& st = ed.st;
    Model& model = ed.model;
    const int e = ed.freeElement();
    const int c = e ? ed.freeContacts(2) : 0;
    if (e == 0 || c == 0) return;
    const float w = static_cast<float>(model.defaultHalfWidth);
    const float h = static_cast<float>(model.defaultHalfHeight);

    // The block extends away from the cursor in the direction of approach,
    // its input side touching the cursor.
    const float dx = st.wireInProgress ? st.cursorX - st.anchorX : st.lastDx;
    // The approach is the run from the wire's anchor to the cursor, or the last cursor move when
    // no wire is being drawn. Positive dy means up.
    const float dy = st.wireInProgress ? st.cursorY - st.anchorY : st.lastDy;
    int dir = East;
    float ox = w, oy = 0;
    // (ox, oy) leads from the input side to the centre. North needs dy strictly greater than |dx|:
    // (3, 5) goes North, while the diagonal (4, 4) fails every test in the chain and keeps the
    // initial East.
    if (std::fabs(dx) < dy) {
        dir = North, ox = 0, oy = h;
    } else if (dx == 0 && dy == 0) {
        // Has to be tested before West: with dx and dy both 0 the next condition reads 0 <= 0 and
        // would turn the block West.
        dir = East, ox = w, oy = 0;
    } else if (std::fabs(dy) <= -dx) {
        // The <= gives both leftward diagonals to West: (-4, 4) fails the strict North test and
        // lands here.
        dir = West, ox = -w, oy = 0;
    } else if (std::fabs(dx) < -dy) {
        dir = South, ox = 0, oy = -h;
    }

    // Kept from before the offset and the snap, so a refusal puts the cursor back exactly where
    // the user had it.
    const float oldX = st.cursorX, oldY = st.cursorY;
    st.cursorX += ox;
    st.cursorY += oy;
    // It is the centre that is snapped, not the input side. With w = 10 and a cursor at 50 heading
    // East, the centre is first 60 and then moves to the grid, so the input side may end up
    // slightly off 50.
    ed.gridSnapCursor();

    const Element before = model.item(e);
    Element& el = model.item(e);
    el.itemt = KindBlock;
    el.itemx = rounded(st.cursorX);
    el.itemy = rounded(st.cursorY);
    el.itemw = static_cast<int16_t>(w);
    el.itemh = static_cast<int16_t>(h);
    el.itemd = static_cast<int16_t>(dir);
    // Empties the texts so that nothing left in a reused row shows up when the block is drawn.
    el.itemtxt.clear();
    el.itemset.clear();
    el.itemnum.clear();
    el.itemden.clear();
    placePins(model, e, c);
    // The test needs the contacts placePins has just written, so the refusal comes after the row
    // is filled and has to undo it. Unlike for a summer, it applies in block diagram mode only.
    if (ed.blockDiagramMode() && contactsOverlap(model, e)) {
        ed.flash("Cancelled. Contacts will overlap", 1.0);
        undoPlacement(ed, e, before, c, 2);
        st.cursorX = oldX;
        st.cursorY = oldY;
        return;
    }
    drawElement(model, e, ed.display, ed.platform);

    const Contact& out = outputContact(ed, e);
    // Plain copies, because the splice below ends and starts wires before these values are used
    // for the last time.
    const float outX = out.x, outY = out.y;
    st.cursorX = outX;
    st.cursorY = outY;
    circleMark(ed, outX, outY);

    // The input point is worked back from the stored, snapped centre, not from the old cursor:
    // centre 60 with ox = 10 gives 50.
    if (st.wireInProgress)
        spliceIntoWire(ed, static_cast<float>(el.itemx) - ox, static_cast<float>(el.itemy) - oy, outX, outY);

    st.pendingOutX = outX;
    st.pendingOutY = outY;
    // blockAttributeEntry finds its block through this index, as the entry happens later, after
    // this command has returned.
    st.pendingBlock = e;
    ed.clearTopRow();
    ed.platform.print("RETURN now to enter attributes");
    st.attributesPending = true;
}

void blockAttributeEntry(Editor& ed) {
    EditorState& st = ed.st;
    const int e = st.pendingBlock;
    // The table may have changed since the block was placed, so the index has to lie in 1..modsize
    // and still name a block.
    if (e < 1 || e > ed.model.modsize() || ed.model.item(e).itemt != KindBlock) return;
    Element& el = ed.model.item(e);
    // The prompts run with the cursor on the block's centre; the user's position comes back at the
    // end.
    const float savedX = st.cursorX, savedY = st.cursorY;
    st.cursorX = el.itemx;
    st.cursorY = el.itemy;

    auto ask = [&](const char* prompt, std::string& into, const std::string& above) {
        ed.clearTopRow();
        ed.platform.print(prompt);
        std::string line;
        // The line starts empty, so the old text is not offered for editing. The returned key is
        // not looked at: whatever the line holds is stored, after Esc too.
        editLine(ed, line, "", "", above);
        into = line;
    };
    ask("Txt = ", el.itemtxt, "");
    ed.clearTopRow();
    // Drawn here already, so the block shows its Txt while the remaining prompts are answered.
    drawElement(ed.model, e, ed.display, ed.platform);
    const std::string txt = el.itemtxt;
    if (ed.model.typesetting) ask("Set = ", el.itemset, txt);
    ask("Num = ", el.itemnum, txt);
    ask("Den = ", el.itemden, txt);
    ed.clearTopRow();

    ed.redraw();
    st.attributesPending = false;
    st.cursorX = savedX;
    st.cursorY = savedY;
}

// --- summers ----------------------------------------------------------------------

void cmdSummer(Editor& ed) {
    EditorState& st = ed.st;
    Model& model = ed.model;
    const int e = ed.freeElement();
    const int c = e ? ed.freeContacts(4) : 0;
    if (e == 0 || c == 0) return;
    const int fg = ed.display.foreground();

    ed.gridSnapCursor();
    const float cx = st.cursorX, cy = st.cursorY;
    // The approach has to be read now: the anchor and lastDx, lastDy are overwritten below while
    // the output is chosen, and the splice at the end still needs it.
    const float ax = st.wireInProgress ? st.cursorX - st.anchorX : st.lastDx;
    const float ay = st.wireInProgress ? st.cursorY - st.anchorY : st.lastDy;

    ed.display.circle(cx, cy, 4, fg);
    const bool savedAutocorner = st.autocorner;
    // Off only while the cursor picks the output side, then restored to the user's setting.
    st.autocorner = false;
    const bool lineDrawn = st.wireInProgress;
    // Stands in for the wire's elastic line, since the anchor moves to the summer's centre next.
    // It is erased later by drawing the same line in colour 0.
    if (lineDrawn) ed.display.line(st.anchorX, st.anchorY, cx, cy, fg);
    const float savedAnchorX = st.anchorX, savedAnchorY = st.anchorY;
    st.anchorX = cx;
    st.anchorY = cy;

    // The output goes where the cursor moves next; other keys are ignored.
    ed.message("Move cursor to summer's output");
    // Ends once the horizontal and vertical distances add up to 4, so 2 across and 2 up is enough.
    while (std::fabs(st.cursorX - cx) + std::fabs(st.cursorY - cy) < 4) {
        ed.feedbackAndMovement(ed.platform.inkey());
    }
    ed.clearMessageLine();
    st.autocorner = savedAutocorner;
    const float dx = st.cursorX - cx, dy = st.cursorY - cy;
    // The move that chose the output counts as the last direction, which cmdBlock reads when no
    // wire is in progress.
    st.lastDx = dx;
    st.lastDy = dy;
    // The wire's own anchor has to be back before the line is erased and before the splice ends
    // the wire.
    st.anchorX = savedAnchorX;
    st.anchorY = savedAnchorY;
    if (lineDrawn) ed.display.line(st.anchorX, st.anchorY, cx, cy, 0);

    int dir = East;
    // All tests are strict, so any exact diagonal keeps East.
    if (std::fabs(dx) < dy)
        dir = North;
    else if (std::fabs(dy) < -dx)
        dir = West;
    else if (std::fabs(dx) < -dy)
        dir = South;

    const Element before = model.item(e);
    Element& el = model.item(e);
    el.itemt = KindSummer;
    el.itemx = rounded(cx);
    el.itemy = rounded(cy);
    // Half sizes, equal to the radius of the circle drawn while the output was chosen.
    el.itemw = 4;
    el.itemh = 4;
    el.itemd = static_cast<int16_t>(dir);
    placePins(model, e, c);
    if (contactsOverlap(model, e)) {
        ed.flash("Cancelled. Contacts will overlap", 1.0);
        ed.platform.print(std::string(32, ' '));
        undoPlacement(ed, e, before, c, 4);
        ed.wait(1.0);
        // Clears away the provisional circle, which has no element behind it after the undo.
        ed.redraw();
        return;
    }
    drawElement(model, e, ed.display, ed.platform);
    const Contact& out = outputContact(ed, e);
    const float outX = out.x, outY = out.y;
    st.cursorX = outX;
    st.cursorY = outY;
    circleMark(ed, outX, outY);

    if (st.wireInProgress) {
        // The wire enters at the input that faces it.
        float tx = cx, ty = cy;
        // Starting from the centre, the dominant axis moves the target to one side: an approach of
        // (10, 3) comes from the left and gives cx - 4.
        if (std::fabs(ay) < ax) tx = cx - 4;
        if (std::fabs(ax) < ay) ty = cy - 4;
        if (std::fabs(ay) < -ax) tx = cx + 4;
        if (std::fabs(ax) < -ay) ty = cy + 4;
        // An exact diagonal approach passes every test above and would leave
        // the target on the centre, nearest the output. It takes the
        // horizontal input on the side the wire comes from, or the vertical
        // one when the output lies there.
        if (ax != 0 && std::fabs(ax) == std::fabs(ay)) {
            tx = ax > 0 ? cx - 4 : cx + 4;
            ty = cy;
            // A distance under 1 means the output is there. For ax = ay = 5 and an output at (cx -
            // 4, cy), the target becomes (cx, cy - 4).
            if (std::fabs(tx - outX) + std::fabs(ty - outY) < 1) {
                tx = cx;
                ty = ay > 0 ? cy - 4 : cy + 4;
            }
        }
        spliceIntoWire(ed, tx, ty, outX, outY);
    }
    ed.showPromptAgain();
}

// --- labels and circles -----------------------------------------------------------

void cmdLabel(Editor& ed) {
    EditorState& st = ed.st;
    const float x = st.cursorX, y = st.cursorY;
    ed.clearTopRow();
    const int e = ed.freeElement();
    if (e == 0) return;

    ed.platform.print("Txt = ");
    std::string txt;
    // Esc at Txt leaves before any field is written, so the row stays as it was.
    if (editLine(ed, txt, "", "", "") == KeyEsc) {
        ed.clearTopRow();
        return;
    }
    ed.clearTopRow();
    // The label is stored and drawn as soon as its Txt is known, so the user
    // sees it while typing the Set text.
    Element& el = ed.model.item(e);
    el.itemt = KindLabel;
    el.itemx = rounded(x);
    el.itemy = rounded(y);
    el.itemtxt = txt;
    // Set defaults to Txt, and stays so when typesetting is off and no Set prompt appears.
    el.itemset = txt;
    el.itemnum.clear();
    el.itemden.clear();
    drawElement(ed.model, e, ed.display, ed.platform);
    if (ed.model.typesetting) {
        ed.platform.print("Set = ");
        std::string set = txt;
        // Esc here keeps the label but stores an empty Set instead of the default.
        if (editLine(ed, set, "", txt, txt) == KeyEsc) set.clear();
        el.itemset = set;
    }
    ed.clearTopRow();
}

void cmdCircle(Editor& ed) {
    EditorState& st = ed.st;
    const int e = ed.freeElement();
    if (e == 0) return;
    ed.clearMessageLine();
    const std::string answer = ed.platform.input("Enter integer radius of circle => ");
    ed.clearMessageLine();
    char* end = nullptr;
    const double r = std::strtod(answer.c_str(), &end);
    // Only input without a leading number is refused as unparsed; "12abc" reads as 12. The 30000
    // limit keeps the radius inside int16_t.
    if (end == answer.c_str() || !std::isfinite(r) || std::fabs(r) > 30000) {
        ed.flash("The radius must be a number", 0.7);
        return;
    }
    const int16_t radius = static_cast<int16_t>(std::nearbyint(r));
    Element& el = ed.model.item(e);
    el.itemt = KindCircle;
    el.itemx = rounded(st.cursorX);
    el.itemy = rounded(st.cursorY);
    el.itemw = radius;
    el.itemh = radius;
    el.itemd = DirNone;
    // A zero or negative radius is stored but not drawn here.
    if (radius > 0) ed.display.circle(st.cursorX, st.cursorY, radius, ed.display.foreground());
}

// --- zoom and junction back to corner -----------------------------------------------

void cmdZoom(Editor& ed) {
    float d = 0;
    const int e = ed.nearestElement(ed.st.cursorX, ed.st.cursorY, d);
    if (e == 0 || d > 5) {
        ed.beep();
        return;
    }
    Element& el = ed.model.item(e);
    if (el.itemt != KindBlock) return;
    el.itemw = static_cast<int16_t>(ed.model.defaultHalfWidth);
    el.itemh = static_cast<int16_t>(ed.model.defaultHalfHeight);
    // The block's size has changed, so the contacts have to be derived again before the redraw; a
    // wire in progress is kept on its pin.
    rebuildContacts(ed);
    ed.redraw();
}

void cmdJunctionToCorner(Editor& ed) {
    float d = 0;
    const int e = ed.nearestElement(ed.st.cursorX, ed.st.cursorY, d);
    if (e == 0 || d > 5 || ed.model.item(e).itemt != KindJunction) {
        ed.platform.tone(20000, 0.2);
        return;
    }
    int outgoing = 0;
    // linkfrom carries a sign, so its magnitude is compared with the element number; 0 is skipped.
    for (const Link& l : ed.model.links) outgoing += (l.linkfrom != 0 && std::abs(l.linkfrom) == e);
    // Only a junction with exactly one outgoing link turns into a corner; with none, or with two
    // or more, it stays as it is.
    if (outgoing != 1) return;
    ed.model.item(e).itemt = KindCorner;
    ed.redraw();
}

}  // namespace zeb
