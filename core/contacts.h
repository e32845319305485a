// Contacts (pin positions derived from the elements) and wire resolution.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zeb {

class Model;
struct Element;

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
// Not complete when "CONTACT memory exceeded" stopped it. Does not redraw:
// callers redraw (which resolves the wires).
ContactsReport deriveContacts(Model& model);

enum class Resolve { Ok, Warning, Missing };
struct WireResolution {
    Resolve status = Resolve::Ok;
    std::string message;  // "Insufficient contacts" (Missing), "contacts left" (Warning)
    bool operator==(const WireResolution&) const = default;
};
// Resolves wire k (fills linkfromcon and linktocon).
WireResolution resolveWire(Model& model, int k);

// Resolves every unresolved wire (what a redraw does); not complete when one
// is missing (its message is the last).
ContactsReport resolveAllWires(Model& model);

// True when a contact of element e lies within Manhattan distance 3 of a
// contact of another element.
bool contactsOverlap(const Model& model, int e);
// The contact row of e that does so (the first), 0 when none.
int overlappingContact(const Model& model, int e);

}  // namespace zeb
