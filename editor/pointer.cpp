#include "editor/pointer.h"

#include <algorithm>
#include <cmath>

#include "editor/commands.h"
#include "editor/editor.h"
#include "editor/elastic_box.h"

namespace zeb {

namespace {

// A press becomes a drag once the pointer is this far (device pixels) from
// where the button went down; a hand that trembles still clicks.
constexpr double kDragPixels = 4;
// The wheel pans by this part of the view's height a step.
constexpr int kPanStepsPerView = 8;
// At most this many wheel steps count at once (a factor of 16 in zoom).
constexpr int kMostZoomSteps = 4;
// The outline dragged with an element that has no box of its own.
constexpr float kMarkHalfSize = 4;

bool havePointer(const Editor& ed) {
    return ed.st.mousePresent && ed.platform.hasPointer() && ed.platform.mouse.pointerKnown;
}

// The modern view's canvas, while it is the frame on the screen.
const CanvasView* shownCanvas(const Editor& ed) {
    const bool shown = ed.st.modernView && ed.platform.painted() && ed.st.canvas.width > 0;
    return shown ? &ed.st.canvas : nullptr;
}

// What the screen shows of the model plane: the canvas, or the view rectangle.
struct Sight {
    double left, right, bottom, top;
};

Sight sight(const Editor& ed) {
    if (const CanvasView* c = shownCanvas(ed)) {
        const Point a = toModel(*c, {0, 0});
        const Point b = toModel(*c, {static_cast<double>(c->width - 1), static_cast<double>(c->height - 1)});
        return {std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)};
    }
    const View& v = ed.view;
    return {static_cast<double>(v.left), static_cast<double>(v.right), static_cast<double>(v.bottom),
            static_cast<double>(v.top)};
}

// The model point under window pixel (wx, wy) (not snapped), kept within
// sight: the pointer in the classic frame's margin or beside it does not push
// the view away.
void modelPointAt(const Editor& ed, double wx, double wy, double& x, double& y) {
    const Sight s = sight(ed);
    if (const CanvasView* c = shownCanvas(ed)) {
        const Point p = toModel(*c, {wx, wy});
        x = std::clamp(p.x, s.left, s.right);
        y = std::clamp(p.y, s.bottom, s.top);
        return;
    }
    const FramePlacement& f = ed.platform.mouse.frame;
    const Display& d = ed.display;
    const int px = std::clamp(static_cast<int>(std::floor((wx - f.left) / f.scaleX)), 0, d.width() - 1);
    const int py = std::clamp(static_cast<int>(std::floor((wy - f.top) / f.scaleY)), 0, d.height() - 1);
    d.toLogical(px, py, x, y);
    x = std::clamp(x, s.left, s.right);
    y = std::clamp(y, s.bottom, s.top);
}

// The nearest multiple of the step, halfway going down (the space-bar rule).
float snapped(double v, float step) {
    return static_cast<float>(step * std::ceil(v / step - 0.5));
}

void pointerPoint(const Editor& ed, double& x, double& y) {
    modelPointAt(ed, ed.platform.mouse.pointerX, ed.platform.mouse.pointerY, x, y);
}

// The snapped point stays in sight: at an edge of the window that is no
// multiple of the step it snaps inward.
void snappedPointAt(const Editor& ed, double wx, double wy, float& x, float& y) {
    double px = 0, py = 0;
    modelPointAt(ed, wx, wy, px, py);
    const Sight s = sight(ed);
    const float sx = ed.st.smallStepX, sy = ed.st.smallStepY;
    x = snapped(px, sx);
    y = snapped(py, sy);
    if (x < s.left) x += sx;
    if (x > s.right) x -= sx;
    if (y < s.bottom) y += sy;
    if (y > s.top) y -= sy;
}

void snappedPointerPoint(const Editor& ed, float& x, float& y) {
    snappedPointAt(ed, ed.platform.mouse.pointerX, ed.platform.mouse.pointerY, x, y);
}

void noteAgreement(Editor& ed);

// The cursor onto the point under the pointer at once (after a drag or a
// view change), without a pass of its own that would swallow the next key.
void cursorOntoPointer(Editor& ed) {
    snappedPointerPoint(ed, ed.st.cursorX, ed.st.cursorY);
    ed.platform.mouse.pointerMoved = false;
    noteAgreement(ed);
}

bool sameView(const Editor& ed) {
    const EditorState::PointerSync& sync = ed.st.pointerSync;
    const View& a = sync.view;
    const View& b = ed.view;
    const CanvasView& c = sync.canvas;
    const CanvasView& d = ed.st.canvas;
    return a.m == b.m && a.cx == b.cx && a.cy == b.cy && c.centreX == d.centreX && c.centreY == d.centreY &&
           c.pixelsPerUnit == d.pixelsPerUnit && c.width == d.width && c.height == d.height;
}

void noteAgreement(Editor& ed) { ed.st.pointerSync = {ed.st.cursorX, ed.st.cursorY, ed.view, ed.st.canvas}; }

// The rectangle a dragged element's outline takes, its centre at (x, y).
void outlineAt(Editor& ed, const Element& e, float x, float y) {
    const float w = e.itemt == KindBlock ? e.itemw : kMarkHalfSize;
    const float h = e.itemt == KindBlock ? e.itemh : kMarkHalfSize;
    setBox(ed, x - w, y + h, x + w, y - h);
}

}  // namespace

bool cursorOutOfSight(const Editor& ed) {
    const Sight s = sight(ed);
    const EditorState& st = ed.st;
    return st.cursorX < s.left || st.cursorX > s.right || st.cursorY > s.top || st.cursorY < s.bottom;
}

bool cursorToPointer(Editor& ed) {
    MouseState& m = ed.platform.mouse;
    if (!havePointer(ed) || !m.pointerMoved) return false;
    m.pointerMoved = false;
    EditorState& st = ed.st;
    float x = 0, y = 0;
    snappedPointerPoint(ed, x, y);
    const bool moves = x != st.cursorX || y != st.cursorY;
    if (moves) {
        st.lastDx = x - st.cursorX;
        st.lastDy = y - st.cursorY;
        st.cursorX = x;
        st.cursorY = y;
        st.moved = true;
    }
    noteAgreement(ed);
    return moves;
}

void pointerToCursor(Editor& ed) {
    const EditorState& st = ed.st;
    if (!havePointer(ed) || ed.platform.mouse.pointerMoved) return;
    const EditorState::PointerSync& sync = st.pointerSync;
    if (sync.cursorX == st.cursorX && sync.cursorY == st.cursorY && sameView(ed)) return;
    if (const CanvasView* c = shownCanvas(ed)) {
        const Point p = toDevice(*c, {st.cursorX, st.cursorY});
        ed.platform.warpPointer(p.x, p.y);
    } else {
        int px = 0, py = 0;
        ed.display.toDevice(st.cursorX, st.cursorY, px, py);
        const FramePlacement& f = ed.platform.mouse.frame;
        ed.platform.warpPointer(f.left + (px + 0.5) * f.scaleX, f.top + (py + 0.5) * f.scaleY);
    }
    noteAgreement(ed);
}

void wheelView(Editor& ed) {
    if (!ed.st.mousePresent) return;
    const Platform::Wheel wheel = ed.platform.takeWheel();
    if (wheel.x == 0 && wheel.y == 0) return;
    double x = ed.st.cursorX, y = ed.st.cursorY;
    if (havePointer(ed)) pointerPoint(ed, x, y);
    if (wheel.ctrl) {
        if (wheel.y == 0) return;
        const double f = std::pow(2.0, std::clamp(wheel.y, -kMostZoomSteps, kMostZoomSteps));
        magnifyAbout(ed, f, x, y, 1.0 / f);
    } else {
        const View& view = ed.view;
        const int step = std::max(view.g, view.g * static_cast<int>(std::lround(
                                                  (view.top - view.bottom) / kPanStepsPerView / double(view.g))));
        int across = wheel.x, up = wheel.y;
        if (wheel.shift) {
            across -= up;
            up = 0;
        }
        panView(ed, across * step, up * step);
    }
    // The cursor goes to the point now under the pointer.
    if (havePointer(ed)) cursorOntoPointer(ed);
}

bool leftDrag(Editor& ed) {
    Platform& platform = ed.platform;
    MouseState& m = platform.mouse;
    EditorState& st = ed.st;
    if (!havePointer(ed) || !m.held[0]) return false;
    if (st.wireInProgress || st.feedback != Feedback::Normal) return false;

    // From where the button went down: the pointer may have gone on since.
    const double startX = m.downX[0], startY = m.downY[0];
    float pressX = 0, pressY = 0;
    snappedPointAt(ed, startX, startY, pressX, pressY);
    const int grabbed = elementAt(ed, pressX, pressY);
    bool dragging = false;
    while (m.held[0]) {
        if (platform.inkey() == KeyEsc) {
            // Let go: nothing moves, no selection.
            platform.mousePresses(0);
            st.feedback = Feedback::Normal;
            st.moved = true;
            ed.redraw();
            ed.showPromptAgain();
            return true;
        }
        if (!dragging && std::hypot(m.pointerX - startX, m.pointerY - startY) >= kDragPixels) {
            dragging = true;
            st.feedback = Feedback::ElasticBox;
        }
        if (dragging && grabbed) {
            const Element& e = ed.model.item(grabbed);
            outlineAt(ed, e, e.itemx + (st.cursorX - pressX), e.itemy + (st.cursorY - pressY));
        } else if (dragging) {
            setBox(ed, pressX, pressY, st.cursorX, st.cursorY);
        }
        ed.feedbackAndMovement("");
        ed.printCoordinates();
    }
    if (!dragging) return false;

    platform.mousePresses(0);   // the press was the drag's, not a click
    st.feedback = Feedback::Normal;
    const float dx = st.cursorX - pressX, dy = st.cursorY - pressY;
    if (grabbed) {
        const Element& e = ed.model.item(grabbed);
        st.cursorX = e.itemx + dx;
        st.cursorY = e.itemy + dy;
        moveElementToCursor(ed, grabbed);
        afterCommand(ed, undoStepName("m"));
    } else {
        EditorState::Selection& s = st.selection;
        s.x1 = std::min(pressX, st.cursorX);
        s.x2 = std::max(pressX, st.cursorX);
        s.y1 = std::min(pressY, st.cursorY);
        s.y2 = std::max(pressY, st.cursorY);
        s.active = s.x1 < s.x2 && s.y1 < s.y2;
        ed.redraw();
    }
    // The cursor back under the pointer, where the drag ended; the pass
    // counts as a move (the prompt and coordinates come back).
    cursorOntoPointer(ed);
    st.moved = true;
    ed.showPromptAgain();
    return true;
}

}  // namespace zeb
