// The scene: what the converters draw of a model, each element as its part
// and each wire as its ends, with the texts chosen for the run. It is built
// from a model whose wires are resolved, which it leaves as it is; the
// writers read the scene, never the model's tables.
#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "scene/elementparts.h"
#include "scene/settings.h"
#include "scene/wires.h"

namespace zeb {

class Model;
struct Element;

// An input or output connector at its point; `connector` is its number
// (the element's half-height), 0 for none.
struct InputPart {
    int x, y, connector;
};
struct OutputPart {
    int x, y, connector;
};
// A block: its centre and half-sizes as the model holds them, its corners,
// its title, the Num and Den chosen for the run, its ZEB number (0 for a
// block the numbering did not reach) and the text the stroke font draws.
struct BlockPart {
    int x, y, halfWidth, halfHeight;
    BlockCorners corners;
    std::string title;
    std::string numerator, denominator;
    int zebNumber = 0;
    std::string strokeText;
};
// A circle with a sigma in it: a summer (radius 4) or a circle element.
struct SigmaCirclePart {
    int x, y, radius;
};
struct LabelPart {
    int x, y;
    std::string text;        // with its codes
    std::string strokeText;  // what the stroke font draws
};
struct JunctionPart {
    int x, y;
};
// Corners and unknown kinds: nothing drawn.
struct NoPart {};

using ElementPart = std::variant<InputPart, OutputPart, BlockPart, SigmaCirclePart, LabelPart, JunctionPart, NoPart>;

struct SceneElement {
    int number;  // in the model
    ElementPart part;
};

struct SceneWire {
    int number;  // in the model
    bool drawn;  // false: a pin without a contact row
    WireEnds ends;
    int toRow = 0;                         // drawn: the contact row of its end
    int missingElement = 0, missingPin = 0;  // not drawn: the first end without a row
};

struct Scene {
    std::vector<SceneElement> elements;  // every element in use, in element order
    std::vector<SceneWire> wires;        // every wire in use, in link order
    int capacity = 0;                    // the tables' capacity (-#)
    int textDisplay = 1;                 // the model's: 1 shows the stroke texts, -1 hides them
};

// The texts of a run: how the blocks show, how their Num and Den are
// rewritten for the writer (empty: as typed), and the highest element number
// read from the model file (the blocks up to it are numbered).
struct SceneTexts {
    BlockMode blockmode = BlockMode::Titles;
    int lastElementRead = 0;
    std::function<std::string(const std::string&)> blockText;
};

// Blocks are numbered 1, 2, 3, ... in element order up to lastElementRead; in
// ZEB-number mode their Num becomes that number at normal size over a Den of 1.
Scene buildScene(const Model& model, const SceneTexts& texts);

// One element's part with its texts as typed and no ZEB number, for a
// drawing of single elements.
ElementPart elementPart(const Element& item);

// The visitor of an ElementPart made of one lambda per part:
// std::visit(Overloaded{[](const InputPart&) {...}, ...}, element.part).
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Spelled out for compilers without class template argument deduction for
// aggregates.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace zeb
