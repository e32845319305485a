#include "scene/wires.h"

#include <cmath>
#include <cstdlib>

#include "core/model.h"
#include "core/numfmt.h"

namespace zeb {

namespace {
// Owner and pin numbers lie in 16 bits; a damaged row beyond that matches no wire.
constexpr float kLargest = 40000.0f;
constexpr float kTolerance = 0.01f;
}  // namespace

ContactIndex::ContactIndex(const Model& model)
    : owners_(int64_t{model.heldElements()} + 1), direct_(static_cast<size_t>(owners_ * DirectPins), 0) {
    for (int c = 1; c <= model.heldContacts(); ++c) {
        const Contact& row = model.contact(c);
        if (!(std::fabs(row.owner) < kLargest && std::fabs(row.pin) < kLargest)) continue;
        // A row matches (e, p) exactly when e and p are the nearest integers
        // of its owner and pin and both distances together stay within 0.01.
        const float owner = std::nearbyint(row.owner), pin = std::nearbyint(row.pin);
        if (std::fabs(row.pin - pin) + std::fabs(row.owner - owner) > kTolerance) continue;
        const auto e = static_cast<int64_t>(owner), p = static_cast<int64_t>(pin);
        if (direct(e, p)) {
            int& first = direct_[static_cast<size_t>(e * DirectPins + p)];
            if (first == 0) first = c;
        } else {
            others_.try_emplace(key(e, p), c);
        }
    }
}

int ContactIndex::find(int element, int pin) const {
    if (direct(element, pin)) return direct_[static_cast<size_t>(element * DirectPins + pin)];
    const auto it = others_.find(key(element, pin));
    return it == others_.end() ? 0 : it->second;
}

bool wireEnds(const Model& model, const ContactIndex& contacts, int k, WireEnds& ends) {
    const Link& link = model.link(k);
    const int from = contacts.find(std::abs(int(link.linkfrom)), link.linkfrompin);
    const int to = contacts.find(link.linkto, link.linktopin);
    if (from == 0 || to == 0) return false;
    ends.x1 = model.contact(from).x;
    ends.y1 = model.contact(from).y;
    ends.x2 = model.contact(to).x;
    ends.y2 = model.contact(to).y;
    int target = 0;
    if (link.linkto >= 1 && link.linkto <= model.modsize()) target = std::abs(int(model.item(link.linkto).itemt));
    ends.arrowhead = target != KindCorner && target != KindJunction;
    ends.negative = link.linkfrom < 0;
    return true;
}

WireCount countWires(const Model& model, int notLoaded) {
    const ContactIndex contacts(model);
    WireCount wires{notLoaded, notLoaded};
    for (int k = 1; k <= model.heldLinks(); ++k) {
        if (model.link(k).linkfrom == 0) continue;
        ++wires.total;
        WireEnds ends;
        if (!wireEnds(model, contacts, k, ends)) ++wires.missing;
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
    const float l = std::sqrt(dx * dx + dy * dy + 1e-10f);
    px = ends.x2 + 4.0f * (dy - dx / 2.0f) / l;
    py = ends.y2 - 4.0f * (dx / 1.5f + dy / 2.0f) / l;
}

}  // namespace zeb
