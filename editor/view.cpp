// Magnification, grid and the overlays ("M" "g" "e" "n" "N" "?" "/" "R").
//
// The overlays draw on top of the present picture and leave the tables alone;
// the next full redraw removes them.
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/contacts.h"
#include "core/model.h"
#include "core/numfmt.h"
#include "editor/commands.h"
#include "editor/editor.h"
#include "editor/rebuild.h"
#include "screen/drawing.h"

namespace zeb {
namespace {

// Below this magnification the grid dots would crowd the screen.
constexpr float kFinestGrid = 0.33f;
// Model coordinates are 16-bit: the view's rectangle must stay within them.
constexpr int kPlaneLimit = 32767;

// The factor typed at the "M" prompt, or nothing when it is not a decimal
// number (words such as "inf" and hexadecimal forms are not factors).
std::optional<double> parseFactor(const std::string& answer) {
    const size_t start = answer.find_first_not_of(' ');
    if (start == std::string::npos) return std::nullopt;
    const size_t end = answer.find_last_not_of(' ') + 1;
    const std::string text = answer.substr(start, end - start);
    if (text.find_first_not_of("0123456789+-.eE") != std::string::npos) return std::nullopt;
    char* used = nullptr;
    const double f = std::strtod(text.c_str(), &used);
    if (used != text.c_str() + text.size() || !std::isfinite(f)) return std::nullopt;
    return f;
}

// The view rectangle a magnification and centre would give fits the plane.
bool viewFits(float m, int cx, int cy, int g) {
    const double hh = (std::nearbyint(96.0 / m / g) + 1) * g;
    const double hw = std::floor(1.3333 * hh / g + 1) * g;
    return std::abs(cx) + hw <= kPlaneLimit && std::abs(cy) + hh <= kPlaneLimit;
}

void refuse(Editor& ed, const char* text) { ed.flash(text, 1.0); }

int nearestGridMultiple(float v, int g) {
    return g * static_cast<int>(std::nearbyint(v / static_cast<float>(g)));
}

enum class NumberKind { Elements, Blocks, LargeBlocks, All };

// The numbers overlay. Blocks counted for "n" and "N" follow element order,
// as the exported script numbers them.
void showNumbers(Editor& ed, NumberKind kind) {
    Model& model = ed.model;
    const bool byElement = kind == NumberKind::Elements || kind == NumberKind::All;
    // "e" starts from a picture without block texts; "?" marks the present one.
    if (kind == NumberKind::Elements) ed.redraw(false);
    // The numbers are drawn over the classic frame only: the window shows
    // that frame until the next redraw, in the modern view too.
    ed.st.drawingShown = false;
    const float saveX = ed.st.cursorX, saveY = ed.st.cursorY;
    int blockCount = 0;
    for (int i = 1; i <= model.modsize(); ++i) {
        const Element& e = model.item(i);
        int t = e.itemt;
        if (t <= 0) continue;
        if (kind == NumberKind::All) t = KindInput;
        const bool numbered = t == KindInput || t == KindOutput || t == KindBlock ||
                              (t == KindSummer && byElement);
        if (!numbered) continue;

        const double x = e.itemx, y = e.itemy;
        const double w = e.itemw, h = e.itemh;
        std::string text;
        double tx = x, ty = y;
        if (byElement) {
            text = compactForm(i);
            if (t == KindBlock) {
                text = "\\L" + text;
            } else if (t == KindSummer) {
                tx = x + 8;
                ty = y + 4;
            } else {
                ty = y + 4;
            }
        } else if (t == KindBlock) {
            text = compactForm(++blockCount);
            tx = x + w + 0.5 * h;
            ty = y + 1.8 * h;
        } else {
            // Inputs and outputs show the number the export gave them.
            if (e.itemh == 0) continue;
            text = compactForm(std::abs(static_cast<int>(e.itemh)));
            tx = t == KindInput ? x - 8 : x + 4;
        }
        if (kind == NumberKind::LargeBlocks) text = "\\L" + text;
        drawText(ed.display, ed.platform, text.c_str(), tx, ty, KindLabel);
    }
    ed.st.cursorX = saveX;
    ed.st.cursorY = saveY;
}

// Circles on the contacts of everything but connectors: radius 1 for all of
// them, or 1 for signal sources (pin 1) and 0.5 for inputs.
void showContacts(Editor& ed, bool all) {
    const Model& model = ed.model;
    const int fg = ed.display.foreground();
    for (int c = 1; c <= model.contactRows(); ++c) {
        const Contact& k = model.contact(c);
        if (k.x == FreeContactX || k.owner == 0) continue;
        const long owner = k.owner;
        if (owner < 1 || owner > model.modsize()) continue;
        if (std::abs(static_cast<int>(model.item(static_cast<int>(owner)).itemt)) <= KindOutput)
            continue;
        const bool source = k.pin == 1;
        ed.display.circle(k.x, k.y, all || source ? 1.0 : 0.5, fg);
    }
}

}  // namespace

void cmdMagnify(Editor& ed) {
    View& view = ed.view;
    ed.clearMessageLine();
    ed.platform.print("Magnification = " + pictureForm("###.###", view.m) + " * ");
    const std::string answer = ed.platform.input("");
    ed.clearMessageLine();

    if (answer.find_first_not_of(' ') == std::string::npos) return;  // nothing typed
    const std::optional<double> factor = parseFactor(answer);
    if (!factor) return refuse(ed, "Magnification factor must be a number.");
    const double f = *factor;
    if (f < 0) return refuse(ed, "Magnification factor must not be negative.");

    if (f == 0) {
        // The documented reset: default size and position.
        ed.st.cursorX = ed.st.cursorY = 0;
        showView(ed, 1.0f, 0, 0);
        return;
    }
    magnifyAbout(ed, f, ed.st.cursorX, ed.st.cursorY, 0.0);
}

// The view that "M" sets for the factor `f`, its centre the grid point nearest
// (x, y) + `offsetKept` * (old centre - (x, y)): 0 centres on (x, y), as "M"
// does; 1 / f leaves (x, y) where it is on the screen, as the wheel zooms.
void magnifyAbout(Editor& ed, double f, double x, double y, double offsetKept) {
    const View& view = ed.view;
    const float m = static_cast<float>(view.m * f);
    if (!std::isfinite(m) || m <= 0.0f) return refuse(ed, "Magnification out of range.");
    const int cx = nearestGridMultiple(static_cast<float>(x + (view.cx - x) * offsetKept), view.g);
    const int cy = nearestGridMultiple(static_cast<float>(y + (view.cy - y) * offsetKept), view.g);
    if (!viewFits(m, cx, cy, view.g)) return refuse(ed, "Magnification too small.");
    showView(ed, m, cx, cy);
}

void panView(Editor& ed, int dx, int dy) {
    const View& view = ed.view;
    const int cx = view.cx + dx, cy = view.cy + dy;
    if (!viewFits(view.m, cx, cy, view.g)) return ed.beep();
    showView(ed, view.m, cx, cy);
}

void showView(Editor& ed, float m, int cx, int cy) {
    View& view = ed.view;
    view.m = m;
    view.cx = cx;
    view.cy = cy;
    const bool tooFine = view.m < kFinestGrid;
    if (tooFine) view.gridShown = false;
    setView(view, ed.display);
    ed.redraw();
    if (tooFine) ed.message("Grid disabled - too fine.");
}

void cmdToggleGrid(Editor& ed) {
    View& view = ed.view;
    if (!view.gridShown) {
        view.gridShown = true;
        drawGrid(view, ed.display);
    } else {
        // The dots stay on the screen until the next redraw.
        view.gridShown = false;
        setView(view, ed.display);
    }
    ed.recomputeSteps();
}

void cmdShowElementNumbers(Editor& ed) { showNumbers(ed, NumberKind::Elements); }

// `large` is "N": the same numbers as "n" in large text.
void cmdShowBlockNumbers(Editor& ed, bool large) {
    showNumbers(ed, large ? NumberKind::LargeBlocks : NumberKind::Blocks);
}

void cmdShowContacts(Editor& ed) {
    showNumbers(ed, NumberKind::All);
    showContacts(ed, true);
}

void cmdRecomputeContacts(Editor& ed) {
    rebuildContacts(ed);
    ed.redraw();
    if (ed.blockDiagramMode()) showContacts(ed, false);
}

}  // namespace zeb
