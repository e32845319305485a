#include "hpgl/plot.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <variant>

#include "core/model.h"
#include "core/numfmt.h"
#include "core/strokefont.h"
#include "hpgl/plotter.h"
#include "platform/console.h"
#include "present/strokes.h"
#include "scene/scene.h"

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

void plotChevron(HpglPlotter& plotter, float x, float y) {
    plotter.plotVector(x - ChevronSize, y - ChevronSize, x, y);
    plotter.plotVector(x - ChevronSize, y + ChevronSize, x, y);
}

void plotOutline(HpglPlotter& plotter, float x, float y, float w, float h) {
    plotter.plotVector(x - w, y + h, x + w, y + h);
    plotter.plotVector(x - w, y - h, x + w, y - h);
    plotter.plotVector(x - w, y - h, x - w, y + h);
    plotter.plotVector(x + w, y - h, x + w, y + h);
}

void plotStrokeText(const std::string& text, int x, int y, int kind, HpglPlotter& plotter, Console& console) {
    PlotterSink sink(plotter, console);
    strokeFont().plotText(text, x, y, kind, sink);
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

void plotElement(const SceneElement& element, int textDisplay, HpglPlotter& plotter, Console& console) {
    std::visit(Overloaded{
                   // The same ">" for both, its point on the element, whatever the direction.
                   [&](const InputPart& p) { plotChevron(plotter, float(p.x), float(p.y)); },
                   [&](const OutputPart& p) { plotChevron(plotter, float(p.x), float(p.y)); },
                   [&](const BlockPart& p) {
                       plotOutline(plotter, float(p.x), float(p.y), float(p.halfWidth), float(p.halfHeight));
                       if (textDisplay == 1) plotStrokeText(p.strokeText, p.x, p.y, KindBlock, plotter, console);
                   },
                   // A summer's circle, or a circle element's as the editor shows it.
                   [&](const SigmaCirclePart& p) { plotter.plotCircle(float(p.x), float(p.y), float(p.radius)); },
                   [&](const LabelPart& p) {
                       if (textDisplay == -1) {
                           plotOutline(plotter, float(p.x), float(p.y), LabelBoxHalf, LabelBoxHalf);
                       } else {
                           plotStrokeText(p.strokeText, p.x, p.y, KindLabel, plotter, console);
                       }
                   },
                   [&](const JunctionPart& p) { plotter.plotCircle(float(p.x), float(p.y), JunctionRadius); },
                   [](const NoPart&) {},  // corners and unknown kinds draw nothing
               },
               element.part);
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

int plotWires(const Scene& scene, HpglPlotter& plotter, Console& console) {
    int leftOut = 0;
    for (const SceneWire& wire : scene.wires) {
        if (!wire.drawn) {
            reportUnplottedWire(wire.number, wire.missingElement, wire.missingPin, console);
            ++leftOut;
            continue;
        }
        if (wire.toRow > scene.capacity - 5) {
            console.printLine("WARNING: Only " + printForm(double(scene.capacity - wire.toRow)) +
                              " contacts left. Use `u' to check");
        }
        const WireEnds& e = wire.ends;
        plotter.plotVector(e.x1, e.y1, e.x2, e.y2);
        if (e.arrowhead) plotArrow(plotter, e.x1, e.y1, e.x2, e.y2, e.negative);
    }
    return leftOut;
}

static int plotScene(const Scene& scene, HpglPlotter& plotter, Console& console) {
    plotter.writePrologue();
    for (const SceneElement& e : scene.elements) plotElement(e, scene.textDisplay, plotter, console);
    const int leftOut = plotWires(scene, plotter, console);
    plotter.writeEpilogue();
    return leftOut;
}

int plotModel(const Model& model, HpglPlotter& plotter, Console& console) {
    return plotScene(buildScene(model, {}), plotter, console);
}

}  // namespace zeb
