// What both writers need of a wire: its two end points, found in the contact
// table by element and pin, and whether it carries an arrowhead.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace zeb {

class Model;

struct WireEnds {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool arrowhead = true;
    bool negative = false;
};

// The contact rows by element and pin. A wire's end is the first row (from 1,
// over the whole table) whose owner and pin lie within 0.01 of the element
// and pin numbers; searching the table for every wire end made writing a
// large model quadratic, so the first row of every (owner, pin) is found in
// one pass over the table instead. The owners and pins that derived contacts
// have (the model's elements, pins 0 to 4) are looked up in one array; any
// other pair, which only a damaged table holds, in a map.
class ContactIndex {
public:
    explicit ContactIndex(const Model& model);
    // The first row owned by element e with pin p; 0 when there is none.
    int find(int element, int pin) const;

private:
    static constexpr int64_t DirectPins = 5;
    bool direct(int64_t element, int64_t pin) const {
        return element >= 0 && element < owners_ && pin >= 0 && pin < DirectPins;
    }
    static int64_t key(int64_t element, int64_t pin) { return (element + 65536) * 131072 + pin + 65536; }

    int64_t owners_;            // owners 0 .. owners_ - 1 are in the array
    std::vector<int> direct_;   // element * DirectPins + pin -> first row, 0 for none
    std::unordered_map<int64_t, int> others_;
};

// The ends of wire k; false when a pin has no contact row (the wire is not
// written; the preview has reported it).
bool wireEnds(const Model& model, const ContactIndex& contacts, int k, WireEnds& ends);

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
