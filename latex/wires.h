// What both writers need of a wire: its two end points, found in the contact
// table by element and pin, and whether it carries an arrowhead.
#pragma once

namespace zeb {

class Model;

struct WireEnds {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool arrowhead = true;
    bool negative = false;
};

// The first contact row (from 1, over the whole table) owned by element e
// with pin p; 0 when there is none.
int findContact(const Model& model, int element, int pin);

// The ends of wire k; false when a pin has no contact row (the wire is not
// written; the preview has reported it).
bool wireEnds(const Model& model, int k, WireEnds& ends);

// The point of a negative wire's minus sign, beside its end.
void minusPoint(const WireEnds& ends, float& px, float& py);

}  // namespace zeb
