#include "scene/scene.h"

#include <algorithm>
#include <cstdlib>

#include "core/model.h"
#include "core/numfmt.h"

namespace zeb {
namespace {

// The one place that turns an element of each kind into its part.
ElementPart partOf(const Element& item, const std::string& numerator, const std::string& denominator,
                   int zebNumber) {
    const int x = item.itemx, y = item.itemy;
    switch (item.itemt) {
    case KindInput: return InputPart{x, y, std::max(0, int{item.itemh})};
    case KindOutput: return OutputPart{x, y, std::max(0, int{item.itemh})};
    case KindBlock: return BlockPart{blockCorners(item), item.itemset, numerator, denominator, zebNumber};
    case KindSummer: return SigmaCirclePart{x, y, 4};
    case KindLabel: return LabelPart{x, y, item.itemset};
    case KindJunction: return JunctionPart{x, y};
    case KindCircle: return SigmaCirclePart{x, y, item.itemh};
    default: return NoPart{};  // corners and unknown kinds
    }
}

}  // namespace

Scene buildScene(const Model& model, const SceneTexts& texts) {
    Scene scene;
    const int last = std::min(texts.lastElementRead, model.modsize());
    int blocks = 0;
    for (int i = 1; i <= model.heldElements(); ++i) {
        const Element& item = model.item(i);
        if (item.itemt == KindFree) continue;
        std::string numerator = item.itemnum, denominator = item.itemden;
        int zebNumber = 0;
        if (item.itemt == KindBlock && i <= last) {
            zebNumber = ++blocks;
            if (texts.blockmode == BlockMode::ZebNumbers) {
                numerator = "\\normalsize " + stringForm(double(zebNumber));
                denominator = "1";
            } else if (texts.blockText) {
                numerator = texts.blockText(numerator);
                denominator = texts.blockText(denominator);
            }
        }
        scene.elements.push_back({i, partOf(item, numerator, denominator, zebNumber)});
    }
    for (int k = 1; k <= model.heldLinks(); ++k) {
        if (model.link(k).linkfrom == 0) continue;
        SceneWire wire{k, false, {}};
        wire.drawn = wireEnds(model, k, wire.ends);
        scene.wires.push_back(wire);
    }
    return scene;
}

}  // namespace zeb
