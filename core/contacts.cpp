// Contacts: the pin positions derived from the element table, and the match of
// each wire (element and pin numbers) to its two contact rows.
//
// Contacts are handed out consecutively from row 1 in element order; each
// element records its first row in itemcon. A wire is resolved by searching
// up the table from the element's itemcon, so the search normally ends inside
// the element's own rows. Model files can name any element or pin, so every
// index is checked before it is used.
#include "core/contacts.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/model.h"
#include "core/numfmt.h"

namespace zeb {
namespace {

struct Side {
    int sx, sy;
};

// Side selectors by direction (1 East .. 4 South) and pin slot (1..4): the
// side of the centre a pin lies on, in half-widths and half-heights. Slot 1
// is the side the direction names; the others follow counter-clockwise.
constexpr Side kSides[4][4] = {
    {{1, 0}, {0, 1}, {-1, 0}, {0, -1}},   // East
    {{0, 1}, {-1, 0}, {0, -1}, {1, 0}},   // North
    {{-1, 0}, {0, -1}, {1, 0}, {0, 1}},   // West
    {{0, -1}, {1, 0}, {0, 1}, {-1, 0}},   // South
};

Side sideOf(int direction, int slot) {
    // A direction outside 1..4 (a damaged file) is taken as East, so the
    // element keeps distinct pins.
    if (direction < East || direction > South) direction = East;
    return kSides[direction - 1][slot - 1];
}

bool validElement(const Model& model, int e) { return e >= 1 && e <= model.modsize(); }

void setContact(Model& model, int row, float x, float y, int owner, int pin) {
    if (row < 1 || row > model.contactRows()) return;  // past the reserve
    Contact& c = model.contact(row);
    c.x = x;
    c.y = y;
    c.owner = static_cast<float>(owner);
    c.pin = static_cast<float>(pin);
}

// Searches up the contact table from element e's first row for its pin;
// returns the row, or 0 when the search reached row N.
int findContact(const Model& model, int e, int pin) {
    const int n = model.modsize();
    if (!validElement(model, e)) return 0;
    int row = model.item(e).itemcon;
    if (row < 1) row = 1;
    // The rows beyond those held are free: they match no element.
    for (; row < n && row <= model.heldContacts(); ++row) {
        const Contact& c = model.contact(row);
        if (std::fabs(c.pin - static_cast<float>(pin)) + std::fabs(c.owner - static_cast<float>(e)) <=
            0.01f)
            return row;
    }
    return 0;
}

}  // namespace

std::optional<PinPlace> pinPlace(const Element& item, int pin) {
    if (pin < 1 || pin > pinCount(item.itemt)) return std::nullopt;
    const float x = item.itemx, y = item.itemy;
    // Blocks have their output on the side the direction names and their
    // input opposite; a summer's pins take the four sides in turn.
    const int slot = item.itemt == KindBlock ? (pin == 1 ? 1 : 3) : pin;
    if (item.itemt != KindBlock && item.itemt != KindSummer) return PinPlace{x, y};
    const Side side = sideOf(item.itemd, slot);
    return PinPlace{x + static_cast<float>(side.sx) * static_cast<float>(item.itemw),
                    y + static_cast<float>(side.sy) * static_cast<float>(item.itemh)};
}

int placePins(Model& model, int e, int next) {
    if (!validElement(model, e)) return next;
    Element& item = model.item(e);
    item.itemcon = static_cast<int16_t>(next);
    // Labels and circles have no pins and fill no row.
    for (int pin = 1; pin <= pinCount(item.itemt); ++pin) {
        const PinPlace at = *pinPlace(item, pin);
        setContact(model, next, at.x, at.y, e, pin);
        ++next;
    }
    return next;
}

ContactsReport deriveContacts(Model& model) {
    const int n = model.modsize();
    // Every row is freed, the reserve rows too, so that nothing an earlier
    // incremental addition left there survives a derivation.
    for (int row = 1; row <= model.heldContacts(); ++row) model.contact(row) = Contact{};
    for (int k = 1; k <= model.heldLinks(); ++k) {
        Link& link = model.link(k);
        link.linkfromcon = 0;
        link.linktocon = 0;
    }

    int next = 1;
    for (int e = 1; e <= model.heldElements(); ++e) {
        if (model.item(e).itemt == KindFree) continue;
        if (next > n - 5) return {false, {"CONTACT memory exceeded. See COMMAND LINE OPTIONS in help file"}};
        next = placePins(model, e, next);
    }
    return {};
}

WireResolution resolveWire(Model& model, int k) {
    const int n = model.modsize();
    if (k < 1 || k > n) return {Resolve::Missing, {}};
    Link& link = model.link(k);

    // The sign of linkfrom is the wire's polarity, not part of the element number.
    const int from = std::abs(static_cast<int>(link.linkfrom));
    const int fromRow = findContact(model, from, link.linkfrompin);
    const int toRow = fromRow == 0 ? 0 : findContact(model, link.linkto, link.linktopin);
    if (fromRow == 0 || toRow == 0) return {Resolve::Missing, "Insufficient contacts. Use `u' to check"};

    link.linkfromcon = static_cast<int16_t>(fromRow);
    link.linktocon = static_cast<int16_t>(toRow);
    if (toRow > n - 5) {
        return {Resolve::Warning,
                "WARNING: Only " + printForm(static_cast<double>(n - toRow)) + " contacts left. Use `u' to check"};
    }
    return {};
}

ContactsReport resolveAllWires(Model& model) {
    ContactsReport report;
    for (int k = 1; k <= model.heldLinks(); ++k) {
        const Link& link = model.link(k);
        if (link.linkfrom == 0 || link.linkfromcon != 0) continue;
        WireResolution wire = resolveWire(model, k);
        if (!wire.message.empty()) report.messages.push_back(std::move(wire.message));
        if (wire.status == Resolve::Missing) {
            report.complete = false;
            break;
        }
    }
    return report;
}

bool contactsOverlap(const Model& model, int e) { return overlappingContact(model, e) != 0; }

int overlappingContact(const Model& model, int e) {
    if (!validElement(model, e)) return 0;
    const int n = model.modsize();
    const float owner = static_cast<float>(e);
    for (int a = 1; a <= n; ++a) {
        const Contact& mine = model.contact(a);
        if (mine.owner != owner) continue;
        // Free rows take part too; their x of 30000 keeps them away.
        for (int b = 1; b <= n; ++b) {
            const Contact& other = model.contact(b);
            if (other.owner == owner) continue;
            if (std::fabs(mine.x - other.x) + std::fabs(mine.y - other.y) < 3.0f) return a;
        }
    }
    return 0;
}

}  // namespace zeb
