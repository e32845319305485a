#include "hpgl/plot.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "core/contacts.h"
#include "core/model.h"
#include "core/numfmt.h"
#include "core/strokefont.h"
#include "hpgl/plotter.h"
#include "platform/console.h"
#include "present/strokes.h"

namespace zeb {

namespace {

// Sizes of the plotted shapes, model units.
constexpr float ChevronSize = 2.0f;    // depth and half-height of the In/Out ">"
constexpr float SummerRadius = 4.0f;
constexpr float JunctionRadius = 1.0f;
constexpr float LabelBoxHalf = 4.0f;  // a label drawn as a square when texts are hidden
constexpr float ArrowLength = 1.72f;
constexpr float MinusLength = 2.0f;
constexpr float LengthGuard = 1e-20f;  // keeps a zero-length wire from dividing by zero

// The stroke font draws into the plotter: each stroke is one vector.
class PlotterSink : public ConsoleStrokeSink {
public:
    PlotterSink(HpglPlotter& plotter, Console& console) : ConsoleStrokeSink(console), plotter_(plotter) {}
    void stroke(double x1, double y1, double x2, double y2) override {
        // The font's points are single-precision reals, widened exactly.
        plotter_.plotVector(float(x1), float(y1), float(x2), float(y2));
    }

private:
    HpglPlotter& plotter_;
};

void plotOutline(HpglPlotter& plotter, float x, float y, float w, float h) {
    plotter.plotVector(x - w, y + h, x + w, y + h);
    plotter.plotVector(x - w, y - h, x + w, y - h);
    plotter.plotVector(x - w, y - h, x - w, y + h);
    plotter.plotVector(x + w, y - h, x + w, y + h);
}

void plotElementText(const Element& e, HpglPlotter& plotter, Console& console) {
    PlotterSink sink(plotter, console);
    strokeFont().plotText(e.itemtxt, e.itemx, e.itemy, e.itemt, sink);
}

// A model loaded with too few contacts has one of these for most wires:
// laid out in one text.
void reportUnplottedWire(int k, int element, int pin, Console& console) {
    std::string text = "Wire";
    appendStringForm(text, double(k));
    text += " not plotted: element";
    appendStringForm(text, double(element));
    text += " has no contact for pin";
    appendStringForm(text, double(pin));
    console.printLine(text);
}

}  // namespace

void plotElement(const Model& model, int i, HpglPlotter& plotter, Console& console) {
    const Element& e = model.item(i);
    const float x = e.itemx, y = e.itemy, w = e.itemw, h = e.itemh;
    switch (e.itemt) {
    case KindInput:
    case KindOutput:
        // The same ">" for both, its point on the element, whatever the direction.
        plotter.plotVector(x - ChevronSize, y - ChevronSize, x, y);
        plotter.plotVector(x - ChevronSize, y + ChevronSize, x, y);
        break;
    case KindBlock:
        plotOutline(plotter, x, y, w, h);
        if (model.textDisplay == 1) plotElementText(e, plotter, console);
        break;
    case KindSummer:
        plotter.plotCircle(x, y, SummerRadius);
        break;
    case KindLabel:
        if (model.textDisplay == -1) {
            plotOutline(plotter, x, y, LabelBoxHalf, LabelBoxHalf);
        } else {
            plotElementText(e, plotter, console);
        }
        break;
    case KindJunction:
        plotter.plotCircle(x, y, JunctionRadius);
        break;
    case KindCircle:
        // Drawn as the editor shows it, so sketches plot completely.
        plotter.plotCircle(x, y, h);
        break;
    default:  // corners and unknown kinds draw nothing
        break;
    }
}

void plotArrow(HpglPlotter& plotter, float fromx, float fromy, float tox, float toy,
               bool negative) {
    const float dx = fromx - tox, dy = fromy - toy;
    const float length = LengthGuard + std::sqrt(dx * dx + dy * dy);
    const float ux = dx / length, uy = dy / length;  // from the tip back along the wire
    plotter.plotVector(tox + ArrowLength * ux + uy, toy + ArrowLength * uy - ux, tox, toy);
    plotter.plotVector(tox + ArrowLength * ux - uy, toy + ArrowLength * uy + ux, tox, toy);
    if (negative) {
        const float mx = tox + ArrowLength * ux - 4 * uy - 1;
        const float my = toy + uy + 3 * ux;
        plotter.plotVector(mx, my, mx + MinusLength, my);
    }
}

int plotWires(const Model& model, HpglPlotter& plotter, Console& console) {
    const int n = model.modsize();
    int leftOut = 0;
    // A wire left unresolved (the contacts overflowed, say) names the end
    // without a row; the index is built the first time one is needed.
    std::optional<ContactIndex> contacts;
    for (int k = 1; k <= model.heldLinks(); ++k) {
        const Link& link = model.link(k);
        if (link.linkfrom == 0) continue;
        if (!wireResolved(model, link)) {
            if (!contacts) contacts.emplace(model);
            const int fromElement = std::abs(int{link.linkfrom});
            if (contacts->find(fromElement, link.linkfrompin) == 0) {
                reportUnplottedWire(k, fromElement, link.linkfrompin, console);
            } else {
                reportUnplottedWire(k, link.linkto, link.linktopin, console);
            }
            ++leftOut;
            continue;
        }
        const int toContact = link.linktocon;
        if (toContact > n - 5) {
            console.printLine("WARNING: Only " + printForm(double(n - toContact)) +
                              " contacts left. Use `u' to check");
        }
        const Contact& from = model.contact(link.linkfromcon);
        const Contact& to = model.contact(toContact);
        plotter.plotVector(from.x, from.y, to.x, to.y);
        const int owner = to.owner;
        const int ownerKind = owner >= 1 && owner <= n ? int{model.item(owner).itemt} : int{KindFree};
        if (ownerKind != KindCorner && ownerKind != KindJunction) {
            plotArrow(plotter, from.x, from.y, to.x, to.y, link.linkfrom < 0);
        }
    }
    return leftOut;
}

int plotModel(const Model& model, HpglPlotter& plotter, Console& console) {
    plotter.writePrologue();
    for (int i = 1; i <= model.heldElements(); ++i) {
        if (model.item(i).itemt != KindFree) plotElement(model, i, plotter, console);
    }
    const int leftOut = plotWires(model, plotter, console);
    plotter.writeEpilogue();
    return leftOut;
}

}  // namespace zeb
