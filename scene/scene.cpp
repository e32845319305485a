/*
 * Builds the drawable scene from the model's element and link tables. buildScene first walks the
 * elements, choosing each block's texts and number before partOf makes the part, then walks the
 * links and stores either a wire's ends or its first pin without a contact row. Both walks count
 * from 1 and skip unused entries, and each result keeps its table number. elementPart takes the
 * same route through partOf for a single element.
 */
#include "scene/scene.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "core/contacts.h"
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
    case KindBlock:
        return BlockPart{x, y, item.itemw, item.itemh, blockCorners(item), item.itemset,
                         numerator, denominator, zebNumber, item.itemtxt};
    case KindSummer: return SigmaCirclePart{x, y, 4};
    case KindLabel: return LabelPart{x, y, item.itemset, item.itemtxt};
    case KindJunction: return JunctionPart{x, y};
    case KindCircle: return SigmaCirclePart{x, y, item.itemh};
    default: return NoPart{};  // corners and unknown kinds
    }
}

}  // namespace

ElementPart elementPart(const Element& item) { return partOf(item, item.itemnum, item.itemden, 0); }

Scene buildScene(const Model& model, const SceneTexts& texts) {
    Scene scene;
    scene.capacity = model.modsize();
    scene.textDisplay = model.textDisplay;
    // Blocks beyond this limit get number 0 and keep their Num and Den as typed, in every block
    // mode.
    const int last = std::min(texts.lastElementRead, model.modsize());
    int blocks = 0;
    for (int i = 1; i <= model.heldElements(); ++i) {
        const Element& item = model.item(i);
        if (item.itemt == KindFree) continue;
        std::string numerator = item.itemnum, denominator = item.itemden;
        int zebNumber = 0;
        if (item.itemt == KindBlock && i <= last) {
            // Counts blocks, not elements: with an input at 1 and blocks at 2 and 4, the blocks
            // become 1 and 2.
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
    // One index serves all later wires without rows, and a model whose wires are all resolved
    // never pays for it.
    std::optional<ContactIndex> contacts;  // built when a wire has no rows
    for (int k = 1; k <= model.heldLinks(); ++k) {
        const Link& link = model.link(k);
        if (link.linkfrom == 0) continue;
        SceneWire wire{k, false, {}};
        wire.drawn = wireEnds(model, k, wire.ends);
        if (wire.drawn) {
            wire.toRow = link.linktocon;
        } else {
            if (!contacts) contacts.emplace(model);
            // The sign of linkfrom only marks a negative wire, so the element number is its
            // magnitude.
            const int from = std::abs(int{link.linkfrom});
            // The start pin is looked up first, so it is the one reported when both ends lack a
            // row; if it is found, the end pin is named.
            const bool fromFound = contacts->find(from, link.linkfrompin) != 0;
            wire.missingElement = fromFound ? link.linkto : from;
            wire.missingPin = fromFound ? link.linktopin : link.linkfrompin;
        }
        scene.wires.push_back(wire);
    }
    return scene;
}

}  // namespace zeb
