// Drawing a loaded model on the plotter: one routine per element kind, the
// wires with their arrowheads and minus signs, and the whole plot in its
// fixed order (prologue, elements in table order, wires, epilogue).
#pragma once

namespace zeb {

class Model;
class Console;
class HpglPlotter;

// Draws element i by its kind (corners draw nothing).
void plotElement(const Model& model, int i, HpglPlotter& plotter, Console& console);

// The arrowhead at `to` of a wire coming from `from`, with the minus sign
// beside it when the wire is sign-inverted.
void plotArrow(HpglPlotter& plotter, float fromx, float fromy, float tox, float toy,
               bool negative);

// Draws every wire of a model whose wires are resolved (resolveAllWires); a
// wire whose pin has no contact is left out with a message. Returns the
// number of wires left out.
int plotWires(const Model& model, HpglPlotter& plotter, Console& console);

// The whole plot: prologue, elements, wires, epilogue. Returns the number of
// wires left out.
int plotModel(const Model& model, HpglPlotter& plotter, Console& console);

}  // namespace zeb
