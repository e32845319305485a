// Contacts (pin positions derived from the elements) and wire resolution.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zeb {

class Model;
struct Element;
struct Link;

// A pin's place in model units.
struct PinPlace {
    float x = 0, y = 0;
    friend bool operator==(const PinPlace&, const PinPlace&) = default;
};

// Where pin `pin` of an element lies (from its centre, half-sizes, direction
// and kind), as its contact row holds it; none for a pin its kind lacks.
std::optional<PinPlace> pinPlace(const Element& item, int pin);

// Places the pins of element e from contact row `next`; returns the next free row.
int placePins(Model& model, int e, int next);

// What a contacts step did, and the lines it has for the user, in order.
struct ContactsReport {
    bool complete = true;
    std::vector<std::string> messages;
    bool operator==(const ContactsReport&) const = default;
};

// Rebuilds the contact table and clears every wire's resolved contacts.
// Not complete when "CONTACT memory exceeded" stopped it. Callers resolve the
// wires (resolveAllWires) before anything draws or writes.
ContactsReport deriveContacts(Model& model);

// The contact row of an element's pin: the first row from the element's
// first contact row (itemcon) up, below row N, that the element owns with
// that pin. The rows are indexed by owner in one pass over the table, so
// looking up every wire of a large model stays linear, also when many pins
// have no row (the contacts overflowed).
class ContactIndex {
public:
    explicit ContactIndex(const Model& model);
    // The row of pin `pin` of element `element`; 0 when there is none.
    int find(int element, int pin) const;

private:
    const Model& model_;
    std::vector<int> first_;     // the rows of owner e: rows_[first_[e]] .. rows_[first_[e + 1] - 1]
    std::vector<int16_t> rows_;  // ascending within each owner
};

// True when the wire's contact rows are set and lie inside the table.
bool wireResolved(const Model& model, const Link& link);

enum class Resolve { Ok, Warning, Missing };
struct WireResolution {
    Resolve status = Resolve::Ok;
    std::string message;  // "Insufficient contacts" (Missing), "contacts left" (Warning)
    bool operator==(const WireResolution&) const = default;
};
// Resolves wire k (fills linkfromcon and linktocon).
WireResolution resolveWire(Model& model, int k);

// Resolves every wire in use that is not resolved, in link order. The
// messages stop after the first wire without contacts (that message is the
// last); the wires after it are resolved without a word. Not complete when a
// wire is left without contacts.
ContactsReport resolveAllWires(Model& model);

// True when a contact of element e lies within Manhattan distance 3 of a
// contact of another element.
bool contactsOverlap(const Model& model, int e);
// The contact row of e that does so (the first), 0 when none.
int overlappingContact(const Model& model, int e);

}  // namespace zeb
