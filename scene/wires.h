// What the writers need of a wire: its two end points, from the contact rows
// the resolution found, and whether it carries an arrowhead.
#pragma once

#include <string>

namespace zeb {

class Model;

struct WireEnds {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool arrowhead = true;
    bool negative = false;
};

// The ends of wire k, read from its resolved contact rows; false when the
// wire has none (a pin without a contact row: the wire is not written, the
// resolution has reported it).
bool wireEnds(const Model& model, int k, WireEnds& ends);

// The wires of a conversion, and how many of them its picture lacks: those a
// writer cannot draw because a pin has no contact row (the contacts
// overflowed), and the `notLoaded` wire lines the model reader left out
// (unreadable, naming an element the model lacks or a pin the element lacks).
struct WireCount {
    int total = 0;
    int missing = 0;
};
WireCount countWires(const Model& model, int notLoaded);

// The last line of a conversion whose picture lacks wires: "3 of 101 wires
// not drawn: ZEBLAT wrote an incomplete TEX file."
std::string missingWiresLine(const WireCount& wires, const std::string& program, const std::string& kind);
// Its first part: "3 of 101 wires not drawn".
std::string wiresNotDrawn(const WireCount& wires);

// The point of a negative wire's minus sign, beside its end.
void minusPoint(const WireEnds& ends, float& px, float& py);

}  // namespace zeb
