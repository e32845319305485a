/*
 * Turns a link into drawable end points: wireEnds looks up both pins with findContact, and
 * minusPoint works from the ends it fills in.
 */
#include "latex/wires.h"

#include <cmath>
#include <cstdlib>

#include "core/model.h"

namespace zeb {

int findContact(const Model& model, int element, int pin) {
    for (int c = 1; c < static_cast<int>(model.contacts.size()); ++c) {
        const Contact& row = model.contact(c);
        // The two differences are added, so pin and owner must both match within one small
        // tolerance.
        if (std::fabs(row.pin - static_cast<float>(pin)) +
                std::fabs(row.owner - static_cast<float>(element)) <= 0.01f) {
            return c;
        }
    }
    return 0;
}

bool wireEnds(const Model& model, int k, WireEnds& ends) {
    const Link& link = model.link(k);
    // The sign of linkfrom only marks a negative wire; its absolute value is the element number.
    const int from = findContact(model, std::abs(int(link.linkfrom)), link.linkfrompin);
    const int to = findContact(model, link.linkto, link.linktopin);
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

void minusPoint(const WireEnds& ends, float& px, float& py) {
    const float dx = ends.x2 - ends.x1;
    const float dy = ends.y2 - ends.y1;
    // The tiny term prevents division by zero when the ends coincide. A wire running 10 units
    // right puts the sign at x2 - 2, y2 - 2.67.
    const float l = std::sqrt(dx * dx + dy * dy + 1e-10f);
    px = ends.x2 + 4.0f * (dy - dx / 2.0f) / l;
    py = ends.y2 - 4.0f * (dx / 1.5f + dy / 2.0f) / l;
}

}  // namespace zeb
