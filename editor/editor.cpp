// Editor's shared operations: the message line, prompts, screens, the loop's
// input step (cursor feedback, movement, mouse buttons), the nearest-item
// searches, grid snap and the free-slot searches every placement uses.
//
// Sections:
//   construction
//   message line and prompts
//   screens and view
//   cursor feedback, movement and mouse buttons
//   searches and free slots
//   orphan removal
#include "editor/editor.h"
#include "editor/pointer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/contacts.h"
#include "core/numfmt.h"
#include "editor/commands.h"

namespace zeb {

// --- construction -----------------------------------------------------------

Editor::Editor(Model& m, Platform& p, const Options& o)
    : model(m), platform(p), display(p.display), options(o) {
    model.holdAllRows();
    model.typesetting = options.typesetting;
    model.textDisplay = options.textDisplay;
    model.defaultHalfWidth = options.defaultHalfWidth;
    model.defaultHalfHeight = options.defaultHalfHeight;
    recomputeSteps();
}

// --- message line and prompts ----------------------------------------------

void Editor::clearMessageLine() {
    platform.locate(1, 1);
    platform.print(std::string(68, ' '));
    platform.locate(1, 1);
}

void Editor::clearTopRow() {
    display.clearRow(1);
    platform.locate(1, 1);
}

// Records the prompt that does not fit the wire state: Normal while a wire is in progress, Wire
// otherwise. printPrompt chooses the other way round, so the record disagrees with the prompt now
// due.
void Editor::showPromptAgain() {
    st.promptShown = st.wireInProgress ? PromptShown::Normal : PromptShown::Wire;
}

// Two fields of six characters fill columns 69 to 80, beside the message area. The text position
// goes back to column 1 for whatever prints next.
void Editor::printCoordinates() {
    platform.locate(1, 69);
    platform.print(pictureForm("######", st.cursorX) + pictureForm("######", st.cursorY));
    platform.locate(1, 1);
}

void Editor::message(const std::string& text) {
    clearMessageLine();
    platform.print(text);
}

void Editor::flash(const std::string& text, double seconds) {
    message(text);
    wait(seconds);
    clearMessageLine();
}

void Editor::flashTopRow(const std::string& text, double seconds) {
    clearTopRow();
    platform.print(text);
    wait(seconds);
    clearTopRow();
}

// Wipes 30 columns, exactly the length of this message, rather than the whole message area.
void Editor::refuseTooClose() {
    message("Too close to existing contact.");
    wait(0.7);
    platform.locate(1, 1);
    platform.print(std::string(30, ' '));
    platform.locate(1, 1);
}

// Overwrites from column 1 without clearing first and leaves `promptShown` alone; the caller keeps
// that record.
void Editor::printPrompt() {
    platform.locate(1, 1);
    platform.print(st.wireInProgress ? WirePrompt : NormalPrompt);
}

// --- screens and view -------------------------------------------------------

void Editor::textScreen() {
    st.drawingShown = false;
    const DisplaySettings& d = options.display;
    display.setMode(d.alphaMode);
    if (d.paletteFlag) {
        display.color(1, 0);
        display.palette(0, d.alphaBack);
        display.palette(1, d.alphaFore);
    } else if (d.colourFlag) {
        display.color(d.alphaFore, d.alphaBack);
    }
    platform.locate(1, 1);
}

void Editor::graphicsScreen() {
    st.drawingShown = false;
    const DisplaySettings& d = options.display;
    display.setMode(d.graphicsMode);
    if (d.paletteFlag) {
        display.palette(0, d.graphicsBack);
        display.palette(15, d.graphicsFore);
    }
    if (d.colourFlag) display.color(d.graphicsFore, d.graphicsBack);
}

// The order matters: the mode is set first, then the view is applied to the display in that mode,
// and the drawing comes last because it depends on both.
void Editor::backToGraphics() {
    graphicsScreen();
    setView(view, display);
    recomputeSteps();
    redraw();
}

// With g = 16 the small step is 8 when the grid is shown and 4 when it is hidden; the large step
// is 128 or 64. Call this again after changing `view.g` or `view.gridShown`, or the keys keep the
// old steps.
void Editor::recomputeSteps() {
    const float small = static_cast<float>(view.g) / (view.gridShown ? 2.0f : 4.0f);
    st.smallStepX = st.smallStepY = small;
    st.largeStepX = st.largeStepY = 16.0f * small;
}

// Moves the view, not the cursor. The centre is a whole multiple of g: with g = 8, a cursor at 20
// gives 2.5, which rounds to 2, so the centre is 16; at 28, 3.5 rounds to 4 and gives 32.
void Editor::centreOnCursor() {
    const float g = static_cast<float>(view.g);
    // nearbyint: halves go to the even neighbour.
    view.cx = view.g * static_cast<int>(std::nearbyint(st.cursorX / g));
    view.cy = view.g * static_cast<int>(std::nearbyint(st.cursorY / g));
    setView(view, display);
    recomputeSteps();
    redraw();
}

void Editor::redraw(bool blockTexts) {
    RedrawOptions o;
    o.blockTexts = blockTexts;
    // The wires are resolved before the drawing; what the resolution says
    // shows on the screen where the drawing of the wires ends (afterRedraw).
    heldLines_ = resolveAllWires(model).messages;
    fullRedraw(model, view, display, platform, this, o);
    const EditorState::Selection& s = st.selection;
    if (s.active) display.box(s.x1, s.y1, s.x2, s.y2, display.foreground(), 0xCCCC);
    st.drawingShown = true;
}

// There is one set of saved values, so the pair does not nest: a second call before afterRedraw
// replaces the first. Changes made to cursor or anchor in between are discarded by afterRedraw.
void Editor::beforeRedraw() {
    savedCursorX_ = st.cursorX;
    savedCursorY_ = st.cursorY;
    savedAnchorX_ = st.anchorX;
    savedAnchorY_ = st.anchorY;
}

void Editor::afterRedraw() {
    st.cursorX = savedCursorX_;
    st.cursorY = savedCursorY_;
    st.anchorX = savedAnchorX_;
    st.anchorY = savedAnchorY_;
    for (const std::string& line : heldLines_) {
        platform.print(line);
        platform.newline();
    }
    heldLines_.clear();
}

// --- cursor feedback, movement and mouse buttons ---------------------------

void Editor::drawCursor() {
    if (st.cursorImage.width == 0) return;
    int px = 0, py = 0;
    display.toDevice(st.cursorX, st.cursorY, px, py);
    display.putXor(px - st.cursorHotX, py - st.cursorHotY, st.cursorImage);
}

namespace {

// sx and sy are -1, 0 or 1, with positive sy pointing up as in model coordinates.
struct Step {
    int sx, sy;     // multiples of the step
    bool large;
};

// The movement keys: extended arrows and keypad keys move by the small step,
// the digits (keypad with NumLock on or Shift) by the large step.
bool movementStep(const std::string& key, Step& step) {
    // The scan code is the second character of an extended key. The same character as a plain key
    // must not be mistaken for it, hence the separate branch and the length test below.
    if (isExtended(key)) {
        switch (key[1]) {
            case scan::Right: step = {1, 0, false}; return true;
            case scan::Left: step = {-1, 0, false}; return true;
            case scan::Up: step = {0, 1, false}; return true;
            case scan::Down: step = {0, -1, false}; return true;
            case scan::Home: step = {-1, 1, false}; return true;
            case scan::End: step = {-1, -1, false}; return true;
            case scan::PgUp: step = {1, 1, false}; return true;
            case scan::PgDn: step = {1, -1, false}; return true;
            default: return false;
        }
    }
    if (key.size() != 1) return false;
    switch (key[0]) {
        case '6': step = {1, 0, true}; return true;
        case '4': step = {-1, 0, true}; return true;
        case '8': step = {0, 1, true}; return true;
        case '2': step = {0, -1, true}; return true;
        case '7': step = {-1, 1, true}; return true;
        case '9': step = {1, 1, true}; return true;
        case '1': step = {-1, -1, true}; return true;
        case '3': step = {1, -1, true}; return true;
        default: return false;
    }
}

// The pixels of a device rectangle (clipped to the screen), to be put back.
struct SavedPixels {
    int x = 0, y = 0;
    Image image;
};

SavedPixels savePixels(const Display& display, int x1, int y1, int x2, int y2) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, display.width() - 1);
    y2 = std::min(y2, display.height() - 1);
    return {x1, y1, display.getImage(x1, y1, x2 - x1 + 1, y2 - y1 + 1)};
}

void restorePixels(Display& display, const SavedPixels& saved) {
    const Image& image = saved.image;
    for (int j = 0; j < image.height; ++j)
        for (int i = 0; i < image.width; ++i)
            display.setPixel(saved.x + i, saved.y + j, image.pixels[static_cast<size_t>(j) * image.width + i]);
}

// Model coordinates are 16-bit: the cursor stops short of the ends of that
// range, leaving room for a block's half-size and its contacts, so an element
// placed at the cursor never wraps round to the other side of the drawing.
constexpr float kCursorLimit = 32000.0f;

// The limit leaves 767 units before 32767, the largest 16-bit value. Each axis is clamped on its
// own, so a diagonal step at one edge still slides along the other.
void keepCursorInRange(EditorState& st) {
    st.cursorX = std::clamp(st.cursorX, -kCursorLimit, kCursorLimit);
    st.cursorY = std::clamp(st.cursorY, -kCursorLimit, kCursorLimit);
}

}  // namespace

bool Editor::feedbackAndMovement(const std::string& key) {
    // Feedback.
    if (cursorOutOfSight(*this)) centreOnCursor();
    st.moved = false;
    const int fg = display.foreground();
    switch (st.feedback) {
        case Feedback::Normal:
            drawCursor();
            wait(0.03);
            drawCursor();
            break;
        case Feedback::ElasticWire:
            display.line(st.anchorX, st.anchorY, st.cursorX, st.cursorY, fg, 0xCCCC);
            wait(0.05);
            display.line(st.anchorX, st.anchorY, st.cursorX, st.cursorY, 0, 0xCCCC);
            break;
        case Feedback::ElasticBox: {
            // What lies under the outline is put back afterwards, so the
            // wires the box crossed stay whole.
            int ax = 0, ay = 0, bx = 0, by = 0;
            display.toDevice(st.boxX1, st.boxY1, ax, ay);
            display.toDevice(st.boxX2, st.boxY2, bx, by);
            const int left = std::min(ax, bx), right = std::max(ax, bx);
            const int top = std::min(ay, by), bottom = std::max(ay, by);
            const SavedPixels under[] = {savePixels(display, left, top, right, top),
                                         savePixels(display, left, bottom, right, bottom),
                                         savePixels(display, left, top, left, bottom),
                                         savePixels(display, right, top, right, bottom)};
            display.box(st.boxX1, st.boxY1, st.boxX2, st.boxY2, fg, 0xCCCC);
            wait(0.04);
            for (const SavedPixels& saved : under) restorePixels(display, saved);
            break;
        }
    }

    // Movement: the mouse first; the pointer where there is one (its motion
    // counts then go unused), else the motion counts.
    if (st.mousePresent && platform.hasPointer()) {
        int mx = 0, my = 0;
        platform.mouseMotion(mx, my);
        if (cursorToPointer(*this)) {
            keepCursorInRange(st);
            return true;
        }
        pointerToCursor(*this);
    } else if (st.mousePresent) {
        int mx = 0, my = 0;
        platform.mouseMotion(mx, my);
        st.mouseRemX += mx;
        st.mouseRemY += my;
        const int divisor = blockDiagramMode() ? 4 : 16;
        const int qx = st.mouseRemX / divisor;  // truncates toward zero
        const int qy = st.mouseRemY / divisor;
        st.mouseRemX -= qx * divisor;
        st.mouseRemY -= qy * divisor;
        if (qx != 0 || qy != 0) {
            st.cursorX += static_cast<float>(qx);
            st.cursorY -= static_cast<float>(qy);
            keepCursorInRange(st);
            st.lastDx = static_cast<float>(qx);
            st.lastDy = static_cast<float>(-qy);
            st.moved = true;
            return false;
        }
    }

    // Keyboard movement.
    if (key == "5") {
        st.cursorX = 0;
        st.cursorY = 0;
        centreOnCursor();
        st.lastDx = st.lastDy = 0;
        st.moved = true;
        return false;
    }
    Step step{};
    if (!movementStep(key, step)) return false;
    const float dx = static_cast<float>(step.sx) * (step.large ? st.largeStepX : st.smallStepX);
    const float dy = static_cast<float>(step.sy) * (step.large ? st.largeStepY : st.smallStepY);
    st.cursorX += dx;
    st.cursorY += dy;
    keepCursorInRange(st);
    st.lastDx = dx;
    st.lastDy = dy;
    st.moved = true;
    if (st.autocorner && st.wireInProgress) autoCorner(*this);
    pointerToCursor(*this);
    return false;
}

namespace {

// A click on `button` gives `single`; a second press within `window` seconds
// gives `twice`. Both presses of a quick double click may already be counted
// when the editor looks (it was busy redrawing, say): that is a double click
// too. "" when the button was not pressed.
// With `dragged`, a press that the pointer drags is the drag's (and
// *dragged says so), not a click.
std::string clickKey(Editor& ed, int button, double window, const char* single, const char* twice,
                     bool* dragged = nullptr) {
    const int presses = ed.platform.mousePresses(button);
    if (presses <= 0) return "";
    if (dragged && (*dragged = leftDrag(ed))) return "";
    if (presses >= 2) return twice;
    ed.wait(window);
    return ed.platform.mousePresses(button) > 0 ? twice : single;
}

}  // namespace

std::string Editor::mouseButtonKey(const std::string& key, bool mayDrag) {
    if (!st.mousePresent) return key;
    bool dragged = false;
    std::string k = clickKey(*this, 0, 0.3, "c", "w", mayDrag ? &dragged : nullptr);
    if (dragged) return "";   // the drag was this pass's work
    if (k.empty()) k = clickKey(*this, 1, 0.4, "b", "s");
    if (k.empty() && st.mouseButtons == 3) k = clickKey(*this, 2, 0.4, "m", "t");
    if (k.empty()) return key;
    if (!blockDiagramMode() && (k == "b" || k == "s")) k = ".";
    return k;
}

// Movement sees only the keyboard key, before any click is turned into a command. Movement keys
// are returned too, so the caller must expect them.
std::string Editor::pollInput() {
    std::string key = platform.inkey();
    feedbackAndMovement(key);
    return mouseButtonKey(key);
}

// Halves go to the lower multiple: with g = 8, h is 4, so 6 becomes 4, 6.5 becomes 8 and -6
// becomes -8. Unlike gridSnap it works with the grid hidden as well.
void Editor::snapToHalfGrid() {
    const double h = static_cast<double>(view.g) / 2.0;
    st.cursorX = static_cast<float>(h * std::ceil(static_cast<double>(st.cursorX) / h - 0.5));
    st.cursorY = static_cast<float>(h * std::ceil(static_cast<double>(st.cursorY) / h - 0.5));
    printCoordinates();
}

// --- searches and free slots ------------------------------------------------

int Editor::nearestContact(float x, float y, float& distance) const {
    int best = 0;
    distance = NoneNear;
    for (int c = 1; c <= model.contactRows(); ++c) {
        const Contact& k = model.contacts[static_cast<size_t>(c)];
        if (k.owner == 0 || k.x == FreeContactX) continue;
        const float d = std::fabs(k.x - x) + std::fabs(k.y - y);
        if (d < distance) {
            distance = d;
            best = c;
        }
    }
    return best;
}

int Editor::nearestElement(float x, float y, float& distance) const {
    int best = 0;
    distance = NoneNear;
    for (int i = 1; i <= model.modsize(); ++i) {
        const Element& e = model.items[static_cast<size_t>(i)];
        if (e.itemt == KindFree) continue;
        const float d = std::fabs(static_cast<float>(e.itemx) - x) +
                        std::fabs(static_cast<float>(e.itemy) - y);
        if (d < distance) {
            distance = d;
            best = i;
        }
    }
    return best;
}

void Editor::gridSnap(float& x, float& y) const {
    if (!view.gridShown) return;
    const float g = static_cast<float>(view.g);
    x = g * std::nearbyint((x - 0.01f) / g);
    y = g * std::nearbyint((y - 0.01f) / g);
}

int Editor::freeElement(bool report) {
    const int n = model.modsize();
    for (int i = 1; i <= n; ++i) {
        if (model.items[static_cast<size_t>(i)].itemt != KindFree) continue;
        if (i == n && report) cmdMemoryReport(*this);
        return i;
    }
    if (report) cmdMemoryReport(*this);
    return 0;
}

int Editor::freeContacts(int count, bool report) {
    const int rows = model.contactRows();
    for (int c = 1; c + count - 1 <= rows; ++c) {
        bool free = true;
        for (int j = 0; j < count && free; ++j)
            free = model.contacts[static_cast<size_t>(c + j)].owner == 0;
        if (!free) continue;
        if (c + count - 1 == rows && report) cmdMemoryReport(*this);
        return c;
    }
    if (report) cmdMemoryReport(*this);
    return 0;
}

int Editor::freeLink(bool report) {
    for (int k = 1; k < model.modsize(); ++k)
        if (model.links[static_cast<size_t>(k)].linkfrom == 0) return k;
    if (report) cmdMemoryReport(*this);
    return 0;
}

// `c` must be a real first row: the range test works row by row, so c = 0 with count 2 skips row 0
// but still clears row 1.
void Editor::releaseContacts(int c, int count) {
    for (int j = 0; j < count; ++j) {
        const int row = c + j;
        if (row < 1 || row > model.contactRows()) continue;
        model.contacts[static_cast<size_t>(row)] = Contact{};
    }
}

// --- orphan removal -----------------------------------------------------------

void removeOrphans(Model& model) {
    const int n = model.modsize();
    std::vector<bool> orphan(static_cast<size_t>(n) + 1, false);
    for (int i = 1; i <= n; ++i) {
        const int t = model.items[static_cast<size_t>(i)].itemt;
        orphan[static_cast<size_t>(i)] = (t == KindCorner || t == KindJunction);
    }
    for (int k = 1; k <= n; ++k) {
        const Link& l = model.links[static_cast<size_t>(k)];
        if (l.linkfrom == 0) continue;
        const int from = std::abs(static_cast<int>(l.linkfrom));
        if (from <= n) orphan[static_cast<size_t>(from)] = false;
        if (l.linkto >= 1 && l.linkto <= n) orphan[static_cast<size_t>(l.linkto)] = false;
    }
    bool any = false;
    for (int i = 1; i <= n; ++i) {
        if (!orphan[static_cast<size_t>(i)]) continue;
        model.items[static_cast<size_t>(i)].itemt = KindFree;
        any = true;
    }
    if (!any) return;
    // Every contact row an orphan owns, found in one pass over the table.
    for (int c = 1; c <= model.contactRows(); ++c) {
        Contact& k = model.contacts[static_cast<size_t>(c)];
        if (k.owner >= 1 && k.owner <= n && orphan[static_cast<size_t>(k.owner)]) k.x = FreeContactX;
    }
}

// Works on the live model, not on a copy. Orphans go first; they are then KindFree, so the loop
// passes over them.
void tidyForSave(Model& model) {
    removeOrphans(model);
    for (Element& e : model.items)
        if (e.itemt == KindCorner || e.itemt == KindJunction) e.itemd = 0;
}

}  // namespace zeb
