// Contacts (pin positions derived from the elements) and wire resolution.
#pragma once

#include <optional>

namespace zeb {

class Model;
class Console;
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

// Rebuilds the contact table and clears every wire's resolved contacts.
// Returns false when "CONTACT memory exceeded" stopped it. Does not redraw:
// callers redraw (which resolves the wires).
bool deriveContacts(Model& model, Console& console);

enum class Resolve { Ok, Warning, Missing };
// Resolves wire k (fills linkfromcon and linktocon); Missing after the
// "Insufficient contacts" message, Warning after the "contacts left" message.
Resolve resolveWire(Model& model, int k, Console& console);

// Resolves every unresolved wire (what a redraw does); false when one is missing.
bool resolveAllWires(Model& model, Console& console);

// True when a contact of element e lies within Manhattan distance 3 of a
// contact of another element.
bool contactsOverlap(const Model& model, int e);
// The contact row of e that does so (the first), 0 when none.
int overlappingContact(const Model& model, int e);

}  // namespace zeb
