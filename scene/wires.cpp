/*
 * Reads wire geometry from resolved contact rows, counts the wires that cannot be drawn and words
 * the message about them. countWires asks wireEnds about each link in use, so the count follows
 * the same test that decides whether a wire has ends.
 */
#include "scene/wires.h"

#include <cmath>
#include <cstdlib>

#include "core/contacts.h"
#include "core/model.h"
#include "core/numfmt.h"

namespace zeb {

bool wireEnds(const Model& model, int k, WireEnds& ends) {
    const Link& link = model.link(k);
    // This comes before any row is read; on false, ends is left untouched.
    if (!wireResolved(model, link)) return false;
    const int from = link.linkfromcon, to = link.linktocon;
    ends.x1 = model.contact(from).x;
    ends.y1 = model.contact(from).y;
    ends.x2 = model.contact(to).x;
    ends.y2 = model.contact(to).y;
    int target = 0;
    // An out-of-range linkto leaves target at 0 instead of indexing the element table.
    if (link.linkto >= 1 && link.linkto <= model.modsize()) target = std::abs(int(model.item(link.linkto).itemt));
    ends.arrowhead = target != KindCorner && target != KindJunction;
    ends.negative = link.linkfrom < 0;
    return true;
}

WireCount countWires(const Model& model, int notLoaded) {
    // Wires not loaded count in both figures: 2 of them plus 5 held links, one unresolved, give 3
    // missing of 7.
    WireCount wires{notLoaded, notLoaded};
    for (int k = 1; k <= model.heldLinks(); ++k) {
        if (model.link(k).linkfrom == 0) continue;
        ++wires.total;
        WireEnds ends;
        if (!wireEnds(model, k, ends)) ++wires.missing;
    }
    return wires;
}

std::string wiresNotDrawn(const WireCount& wires) {
    return compactForm(double(wires.missing)) + " of " + compactForm(double(wires.total)) + " wires not drawn";
}

std::string missingWiresLine(const WireCount& wires, const std::string& program, const std::string& kind) {
    return wiresNotDrawn(wires) + ": " + program + " wrote an incomplete " + kind + " file.";
}

void minusPoint(const WireEnds& ends, float& px, float& py) {
    const float dx = ends.x2 - ends.x1;
    const float dy = ends.y2 - ends.y1;
    // The small term keeps l above zero when both ends coincide; the point is then the end itself.
    // A wire from (0, 0) to (10, 0) gives about (8, -2.67).
    const float l = std::sqrt(dx * dx + dy * dy + 1e-10f);
    px = ends.x2 + 4.0f * (dy - dx / 2.0f) / l;
    py = ends.y2 - 4.0f * (dx / 1.5f + dy / 2.0f) / l;
}

}  // namespace zeb
