// Diagram drawing: the view (model units onto the screen), the full redraw
// and the shape of every element's part.
//
// The picture has no state of its own: a full redraw rebuilds it from the
// model tables, each element drawn from its scene part. It resolves no wire:
// it stops at the first wire whose contacts are not known yet.
#include "screen/drawing.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>

#include "core/contacts.h"
#include "core/model.h"
#include "core/strokefont.h"
#include "platform/display.h"
#include "present/strokes.h"
#include "scene/scene.h"

namespace zeb {
namespace {

// The view's half-height in grid steps is capped so that the half-width
// (about 4/3 of it) still fits a 16-bit coordinate: magnifications below
// about 0.0039 all show this largest view.
constexpr float kMaxHalfHeightSteps = 3070.0f;

int ink(const Display& display, int colour) { return colour < 0 ? display.foreground() : colour; }

// Strokes of the stroke font as solid lines on the screen.
class ScreenStrokes : public ConsoleStrokeSink {
public:
    ScreenStrokes(Display& display, Console& console, int colour)
        : ConsoleStrokeSink(console), display_(display), colour_(colour) {}
    void stroke(double x1, double y1, double x2, double y2) override {
        display_.line(x1, y1, x2, y2, colour_);
    }

private:
    Display& display_;
    int colour_;
};

bool validElement(const Model& model, int e) { return e >= 1 && e <= model.modsize(); }

// The part of the model plane on the screen (a few pixels wider), to pass
// over what lies outside it without drawing: the pixels do not change, and a
// redraw costs what is in view rather than the whole model.
class VisibleArea {
public:
    explicit VisibleArea(const Display& display) {
        display.visibleArea(2, x1_, y1_, x2_, y2_);
        // A circle of radius r reaches r·aspect_ up and down (round on the
        // 4:3 screen); half as much again keeps the test on the safe side.
        double ax, ay, bx, by;
        display.visibleArea(0, ax, ay, bx, by);
        const double w = display.width(), h = display.height();
        aspect_ = 1.5 * (4.0 / 3.0) * (h / w) * ((w - 1) / (bx - ax)) / ((h - 1) / (by - ay));
    }
    // Written so that a box with a NaN edge counts as meeting the area: only
    // what is sure to miss the screen is passed over.
    bool meets(double x1, double y1, double x2, double y2) const {
        return !(x2 < x1_ || x1 > x2_ || y2 < y1_ || y1 > y2_);
    }
    bool meetsAround(double x, double y, double rx, double ry) const {
        return meets(x - rx, y - ry, x + rx, y + ry);
    }
    bool meetsCircle(double x, double y, double r) const {
        r = std::fabs(r) + 1;
        return meetsAround(x, y, r, r * aspect_);
    }

private:
    double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    double aspect_ = 1;
};

// False when the text is sure to draw nothing on the screen.
bool textMayShow(const VisibleArea& area, const char* text, double x, double y) {
    double x1, y1, x2, y2;
    return !strokeFont().textBox(text, x, y, x1, y1, x2, y2) || area.meets(x1, y1, x2, y2);
}

// False when nothing drawn for the element can reach the screen. It reads
// the element itself, not its part: the redraw asks this of every element of
// the model and builds the part only of those that may show.
bool elementMayShow(const Model& model, const Element& item, const VisibleArea& area, bool blockTexts) {
    const double x = item.itemx, y = item.itemy;
    switch (item.itemt) {
    case KindInput:
    case KindOutput:
        return area.meetsAround(x, y, 3, 3);
    case KindBlock:
        return area.meetsAround(x, y, std::abs(item.itemw) + 1, std::abs(item.itemh) + 1) ||
               (blockTexts && model.textDisplay == 1 && textMayShow(area, item.itemtxt.c_str(), x, y));
    case KindSummer:
        return area.meetsCircle(x, y, 4);
    case KindLabel:
        return model.textDisplay == -1 ? area.meetsAround(x, y, 5, 3)
                                       : textMayShow(area, item.itemtxt.c_str(), x, y);
    case KindJunction:
        return area.meetsCircle(x, y, 1);
    case KindCircle:
        return area.meetsCircle(x, y, item.itemh);
    default:  // corners and unknown kinds draw nothing
        return false;
    }
}

void drawPart(const ElementPart& part, int textDisplay, Display& display, Console& console, bool blockTexts,
              int colour) {
    const int c = ink(display, colour);
    std::visit(Overloaded{
                   [&](const InputPart& p) { display.box(p.x - 2, p.y - 2, p.x + 2, p.y + 2, c); },
                   [&](const OutputPart& p) {
                       // An arrowhead pointing East with its tip at the centre, whatever
                       // the output's direction.
                       const double x = p.x, y = p.y;
                       display.line(x - 1.72, y - 1, x, y, c);
                       display.line(x - 1.72, y + 1, x, y, c);
                   },
                   [&](const BlockPart& p) {
                       const double x = p.x, y = p.y, w = p.halfWidth, h = p.halfHeight;
                       display.box(x - w, y - h, x + w, y + h, c);
                       if (blockTexts && textDisplay == 1) {
                           drawText(display, console, p.strokeText.c_str(), x, y, KindBlock, c);
                       }
                   },
                   [&](const SigmaCirclePart& p) { display.circle(p.x, p.y, p.radius, c); },
                   [&](const LabelPart& p) {
                       const double x = p.x, y = p.y;
                       if (textDisplay == -1) {
                           display.box(x - 4, y + 1.25, x + 4, y - 1.25, c);
                       } else {
                           drawText(display, console, p.strokeText.c_str(), x, y, KindLabel, c);
                       }
                   },
                   [&](const JunctionPart& p) {
                       display.circle(p.x, p.y, 1, c);
                       display.paint(p.x, p.y, c, c);
                   },
                   [](const NoPart&) {},  // corners and unknown kinds draw nothing
               },
               part);
}

// Room around a wire's ends for its arrowhead and minus bar.
constexpr double kWireReach = 10;

}  // namespace

void setView(View& view, Display& display) {
    if (!(view.m > 0.0f) || !std::isfinite(view.m)) view.m = 1.0f;  // no inverted views
    if (view.g <= 0) view.g = 8;
    const float g = static_cast<float>(view.g);

    // Half-height: 96 units at magnification 1, raised to the next multiple of
    // the grid above the nearest one (halves go to the even neighbour).
    const float steps = std::min(std::nearbyint(96.0f / view.m / g), kMaxHalfHeightSteps);
    view.hh = (static_cast<int>(steps) + 1) * view.g;
    view.hw = static_cast<int>(std::floor(1.3333f * static_cast<float>(view.hh) / g + 1.0f)) * view.g;

    view.left = view.cx - view.hw;
    view.right = view.cx + view.hw;
    view.bottom = view.cy - view.hh;
    view.top = view.cy + view.hh;

    // A margin of 1/20 around the view, wider (1/7) at the top where the
    // message line is.
    const double hw = view.hw;
    const double hh = view.hh;
    display.window(view.left - hw / 20.0, view.bottom - hh / 20.0, view.right + hw / 20.0,
                   view.top + hh / 7.0);
}

bool fullRedraw(const Model& model, const View& view, Display& display, Console& console,
                RedrawHooks* hooks, RedrawOptions options) {
    RedrawHooks none;
    RedrawHooks& hook = hooks ? *hooks : none;
    const int fg = display.foreground();

    hook.beforeRedraw();
    display.clear();

    if (options.frame) {
        const double hw = view.hw;
        const double hh = view.hh;
        display.box(view.left - hw / 20.0, view.bottom - hh / 20.0, view.right + hw / 20.0,
                    view.top + hh / 20.0, fg);
    }

    const bool cull = display.culling();
    const VisibleArea area(display);
    for (int i = 1; i <= model.heldElements(); ++i) {
        const Element& item = model.item(i);
        if (item.itemt == KindFree) continue;
        if (cull && !elementMayShow(model, item, area, options.blockTexts)) continue;
        drawPart(elementPart(item), model.textDisplay, display, console, options.blockTexts, fg);
    }

    for (int k = 1; k <= model.heldLinks(); ++k) {
        const Link& link = model.link(k);
        if (link.linkfrom == 0) continue;
        if (!wireResolved(model, link)) {
            // The redraw stops here: the rest of the wires and the grid stay
            // undrawn and the resolution's message stays on the message line.
            hook.afterRedraw();
            return false;
        }
        const Contact& from = model.contact(link.linkfromcon);
        const Contact& to = model.contact(link.linktocon);
        if (cull && !area.meets(std::min(from.x, to.x) - kWireReach, std::min(from.y, to.y) - kWireReach,
                                std::max(from.x, to.x) + kWireReach, std::max(from.y, to.y) + kWireReach)) {
            continue;
        }
        display.line(from.x, from.y, to.x, to.y, fg);

        const int target = validElement(model, link.linkto)
                               ? static_cast<int>(model.item(link.linkto).itemt)
                               : static_cast<int>(KindFree);
        if (target != KindCorner && target != KindJunction) {
            drawArrowhead(display, from.x, from.y, to.x, to.y, link.linkfrom < 0, fg);
        }
    }

    hook.afterRedraw();
    if (options.grid && view.gridShown) drawGrid(view, display);
    hook.clearTopRow();
    return true;
}

void drawElement(const Model& model, int i, Display& display, Console& console, bool blockTexts,
                 int colour) {
    if (!validElement(model, i)) return;
    drawPart(elementPart(model.item(i)), model.textDisplay, display, console, blockTexts, colour);
}

void drawArrowhead(Display& display, double fx, double fy, double tx, double ty, bool negative,
                   int colour) {
    const int c = ink(display, colour);
    // u points from the tip back along the wire; the barbs sit 1.72 units
    // back and 1 unit to either side.
    const double len = 1e-20 + std::hypot(fx - tx, fy - ty);
    const double ux = (fx - tx) / len;
    const double uy = (fy - ty) / len;
    display.line(tx + 1.72 * ux + uy, ty + 1.72 * uy - ux, tx, ty, c);
    display.line(tx + 1.72 * ux - uy, ty + 1.72 * uy + ux, tx, ty, c);
    if (negative) {
        // The polarity bar: a short horizontal minus beside the barbs.
        const double px = tx + 1.72 * ux - 4 * uy - 1;
        const double py = ty + uy + 3 * ux;
        display.line(px, py, px + 2, py, c);
    }
}

void drawGrid(const View& view, Display& display) {
    if (view.g <= 0) return;
    const int c = display.foreground();
    for (int y = view.bottom; y <= view.top; y += view.g) {
        for (int x = view.left; x <= view.right; x += view.g) display.pset(x, y, c);
    }
}

void drawText(Display& display, Console& console, const char* text, double x, double y, int kind,
              int colour) {
    if (text == nullptr) return;
    if (display.culling() && !textMayShow(VisibleArea(display), text, x, y)) return;
    ScreenStrokes sink(display, console, ink(display, colour));
    strokeFont().plotText(text, x, y, kind, sink);
}

}  // namespace zeb
