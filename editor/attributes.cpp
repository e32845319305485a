// Attribute mode ("a"): point at blocks and labels, see their Txt, Set, Num
// and Den in the text rows under the message line, and edit them line by line.
//
// The rows are blanked again by the widest text shown in each since the last
// reset, because the text cells sit on the graphics screen and nothing else
// would erase them.
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/model.h"
#include "core/numfmt.h"
#include "editor/commands.h"
#include "editor/editor.h"
#include "screen/drawing.h"

namespace zeb {
namespace {

const char* const kModePrompt =
    "Attribute mode.                       Move cursor, refresh (r), or ESC to exit.";
const char* const kEditPrompt =
    "          Edit then RETURN.    Page Up/Dn copies up/down.    Esc restores line.";
const char* const kReadyTail = "              Press return to edit, else move cursor or ESC.";
constexpr int kFarAway = 10000;
constexpr int kFirstAttributeRow = 2;

struct AttributeMode {
    Editor& ed;
    int highest = 0;        // highest element number in use
    int previousDistance = 0;
    int displayed = 0;      // element shown in the rows; -1 forces the next display
    int ready = 0;          // the block or label that Enter edits
    // Widest "Txt = ..." etc. shown since the last reset, one per row.
    size_t txtWidth = 0, setWidth = 0, numWidth = 0, denWidth = 0;

    Model& model() { return ed.model; }
    bool typesetting() { return ed.model.typesetting; }

    void resetWidths() { txtWidth = setWidth = numWidth = denWidth = 0; }

    void enlargeWidths(const Element& e) {
        txtWidth = std::max(txtWidth, 6 + e.itemtxt.size());
        setWidth = std::max(setWidth, 6 + e.itemset.size());
        numWidth = std::max(numWidth, 6 + e.itemnum.size());
        denWidth = std::max(denWidth, 6 + e.itemden.size());
    }

    void blankRows() {
        Console& d = ed.platform;
        int row = kFirstAttributeRow;
        d.locate(row++, 1);
        d.print(std::string(txtWidth, ' '));
        if (typesetting()) {
            d.locate(row++, 1);
            d.print(std::string(setWidth, ' '));
        }
        d.locate(row++, 1);
        d.print(std::string(numWidth, ' '));
        d.locate(row, 1);
        d.print(std::string(denWidth, ' '));
        d.locate(1, 1);
    }

    // The attribute rows of an element, each from column 1.
    void writeRows(const Element& e) {
        Console& d = ed.platform;
        int row = kFirstAttributeRow;
        d.locate(row++, 1);
        d.print("Txt = " + e.itemtxt);
        if (typesetting()) {
            d.locate(row++, 1);
            d.print("Set = " + e.itemset);
        }
        if (e.itemt == KindBlock) {
            d.locate(row++, 1);
            d.print("Num = " + e.itemnum);
            d.locate(row, 1);
            d.print("Den = " + e.itemden);
        }
    }

    void putCursorOn(const Element& e) {
        ed.st.cursorX = e.itemx;
        ed.st.cursorY = e.itemy;
    }

    static bool editable(const Element& e) { return e.itemt == KindBlock || e.itemt == KindLabel; }

    // ZEB number: blocks counted in element order up to and including i.
    int zebNumber(int i) {
        int k = 0;
        for (int j = 1; j <= i; ++j)
            if (model().item(j).itemt == KindBlock) ++k;
        return k;
    }

    void showAttribs(int i) {
        const Element& e = model().item(i);
        displayed = i;
        putCursorOn(e);
        if (!editable(e)) {
            ed.clearTopRow();
            blankRows();
            ed.platform.print("El. " + printForm(static_cast<double>(i)) + std::string(58, ' ') +
                             "ESC to exit.");
            return;
        }
        ed.clearTopRow();
        std::string head = "El. " + printForm(static_cast<double>(i));
        head += e.itemt == KindBlock ? "  ZEB " + stringForm(static_cast<double>(zebNumber(i)))
                                     : std::string(9, ' ');
        ed.platform.print(head + kReadyTail);
        writeRows(e);
        enlargeWidths(e);
        ed.feedbackAndMovement("");
        putCursorOn(e);
        ready = i;
    }

    // One attribute line after its label: Enter keeps the edit, Esc the old value.
    void editAttributeLine(int row, const char* label, std::string& value, const std::string& below,
                  const std::string& above) {
        ed.platform.locate(row, 1);
        ed.platform.print(label);
        std::string line = value;
        const std::string key = zeb::editLine(ed, line, value, below, above);
        if (key == KeyEnter) value = line;
    }

    void editAttribs(int i) {
        Element& e = model().item(i);
        ed.clearTopRow();
        ed.platform.print(kEditPrompt);
        writeRows(e);
        ed.platform.locate(kFirstAttributeRow, 1);

        const std::string txtBefore = e.itemtxt;
        const std::string denBefore = e.itemden;
        int row = kFirstAttributeRow;
        editAttributeLine(row++, "Txt = ", e.itemtxt, typesetting() ? e.itemset : e.itemnum, txtBefore);
        drawText(ed.display, ed.platform, e.itemtxt.c_str(), e.itemx, e.itemy, e.itemt);
        if (typesetting()) editAttributeLine(row++, "Set = ", e.itemset, e.itemnum, e.itemtxt);
        if (e.itemt == KindBlock) {
            editAttributeLine(row++, "Num = ", e.itemnum, e.itemden, e.itemtxt);
            editAttributeLine(row, "Den = ", e.itemden, denBefore, e.itemnum);
        }
        displayed = -1;
        enlargeWidths(e);
        putCursorOn(e);
    }

    void noteNoElements() {
        ed.message("No elements exist");
        ed.wait(1.0);
    }

    // Runs the mode until Esc or "Q"; false when there was nothing to show.
    bool run() {
        for (;;) {
            // (Re)start: "h" and "r" come back here.
            resetWidths();
            previousDistance = 0;
            highest = model().highestElement();
            if (highest == 0) {
                noteNoElements();
                return false;
            }
            displayed = 0;
            if (!passes()) return true;
        }
    }

    // The passes of the mode; true asks for a restart, false means leave.
    bool passes() {
        EditorState& st = ed.st;
        for (;;) {
            std::string key = ed.platform.inkey();
            ed.feedbackAndMovement(key);
            if (key == "Q" || key == KeyEsc) {
                ed.redraw();
                return false;
            }
            // Let the cursor keep up with key repeat.
            if (!ed.platform.keyboard.empty() && st.moved) continue;

            const float cx = std::nearbyint(st.cursorX), cy = std::nearbyint(st.cursorY);
            int nearest = 1;
            float distance = kFarAway;
            for (int i = 1; i <= highest; ++i) {
                const Element& e = model().item(i);
                if (e.itemt == KindFree) continue;
                const float d = std::fabs(cy - static_cast<float>(e.itemy)) +
                                std::fabs(cx - static_cast<float>(e.itemx));
                if (d < distance) {
                    nearest = i;
                    distance = d;
                }
            }
            const int nearDistance = static_cast<int>(distance);

            if (nearDistance != 0 && previousDistance == 0) {
                blankRows();
                ed.clearTopRow();
                ed.platform.print(kModePrompt);
            }
            previousDistance = nearDistance;

            if (key == "h") {
                cmdHelp(ed);
                return true;
            }
            if (key == "r") {
                ed.redraw();
                return true;
            }
            if (key == "m") {
                cmdMove(ed);
                key.clear();
            }
            if (key == KeyEnter && nearest == ready && ready != 0) editAttribs(ready);

            if (static_cast<float>(nearDistance) > st.largeStepX / 8.0f) {
                displayed = 0;
            } else if (nearest != displayed) {
                const bool movedHere = st.moved;  // showAttribs animates the cursor again
                blankRows();
                showAttribs(nearest);
                if (movedHere && editable(model().item(nearest))) {
                    ed.nearMissBeep();
                    ed.wait(0.2);
                    ed.platform.discardKeys(30);
                }
            }
        }
    }
};

}  // namespace

void cmdAttributeMode(Editor& ed) {
    AttributeMode mode{ed};
    mode.run();
    ed.showPromptAgain();
}

}  // namespace zeb
