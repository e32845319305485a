// Drawing a model on the plotter: each element of its scene as its part, the
// wires with their arrowheads and minus signs, and the whole plot in its
// fixed order (prologue, elements in table order, wires, epilogue).
#pragma once

namespace zeb {

class Model;
class Console;
class HpglPlotter;
struct Scene;
struct SceneElement;

// Draws an element's part (corners draw nothing); `textDisplay` is the
// model's: 1 draws the stroke texts of blocks, -1 draws labels as squares.
void plotElement(const SceneElement& element, int textDisplay, HpglPlotter& plotter, Console& console);

// The arrowhead at `to` of a wire coming from `from`, with the minus sign
// beside it when the wire is sign-inverted.
void plotArrow(HpglPlotter& plotter, float fromx, float fromy, float tox, float toy,
               bool negative);

// Draws every wire of the scene; a wire whose pin has no contact row is left
// out with a message. Returns the number of wires left out.
int plotWires(const Scene& scene, HpglPlotter& plotter, Console& console);

// The whole plot of a model whose wires are resolved (resolveAllWires):
// prologue, elements, wires, epilogue. Returns the number of wires left out.
int plotModel(const Model& model, HpglPlotter& plotter, Console& console);

}  // namespace zeb
