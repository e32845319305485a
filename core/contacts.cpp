// Contacts: the pin positions derived from the element table, and the match of
// each wire (element and pin numbers) to its two contact rows.
//
// Contacts are handed out consecutively from row 1 in element order; each
// element records its first row in itemcon. A wire's end is the first row at
// or above the element's itemcon that the element owns with the pin, so it
// normally lies among the element's own rows. Model files can name any
// element or pin, so every index is checked before it is used.
#include "core/contacts.h"

#include <algorithm>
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
    c.owner = static_cast<int16_t>(owner);
    c.pin = static_cast<int16_t>(pin);
}

WireResolution resolveWireWith(Model& model, const ContactIndex& contacts, int k) {
    const int n = model.modsize();
    if (k < 1 || k > n) return {Resolve::Missing, {}};
    Link& link = model.link(k);

    // The sign of linkfrom is the wire's polarity, not part of the element number.
    const int from = std::abs(static_cast<int>(link.linkfrom));
    const int fromRow = contacts.find(from, link.linkfrompin);
    const int toRow = fromRow == 0 ? 0 : contacts.find(link.linkto, link.linktopin);
    if (fromRow == 0 || toRow == 0) return {Resolve::Missing, "Insufficient contacts. Use `u' to check"};

    link.linkfromcon = static_cast<int16_t>(fromRow);
    link.linktocon = static_cast<int16_t>(toRow);
    if (toRow > n - 5) {
        return {Resolve::Warning,
                "WARNING: Only " + printForm(static_cast<double>(n - toRow)) + " contacts left. Use `u' to check"};
    }
    return {};
}

}  // namespace

ContactIndex::ContactIndex(const Model& model) : model_(model) {
    // Rows from N up are the reserve of the editor's additions: no wire ends there.
    const int last = std::min(model.modsize() - 1, model.heldContacts());
    int owners = 0;
    for (int row = 1; row <= last; ++row) owners = std::max(owners, int{model.contact(row).owner});
    first_.assign(static_cast<size_t>(owners) + 2, 0);
    for (int row = 1; row <= last; ++row) {
        const int owner = model.contact(row).owner;
        if (owner >= 1) ++first_[static_cast<size_t>(owner) + 1];
    }
    for (size_t e = 1; e < first_.size(); ++e) first_[e] += first_[e - 1];
    rows_.resize(static_cast<size_t>(first_.back()));
    std::vector<int> next(first_.begin(), first_.end() - 1);
    for (int row = 1; row <= last; ++row) {
        const int owner = model.contact(row).owner;
        if (owner >= 1) rows_[static_cast<size_t>(next[static_cast<size_t>(owner)]++)] = static_cast<int16_t>(row);
    }
}

int ContactIndex::find(int element, int pin) const {
    if (!validElement(model_, element) || static_cast<size_t>(element) + 1 >= first_.size()) return 0;
    const int from = std::max(1, int{model_.item(element).itemcon});
    for (int i = first_[static_cast<size_t>(element)]; i < first_[static_cast<size_t>(element) + 1]; ++i) {
        const int row = rows_[static_cast<size_t>(i)];
        if (row >= from && model_.contact(row).pin == pin) return row;
    }
    return 0;
}

bool wireResolved(const Model& model, const Link& link) {
    auto valid = [&](int row) { return row >= 1 && row <= model.contactRows(); };
    return valid(link.linkfromcon) && valid(link.linktocon);
}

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

WireResolution resolveWire(Model& model, int k) { return resolveWireWith(model, ContactIndex(model), k); }

ContactsReport resolveAllWires(Model& model) {
    ContactsReport report;
    std::optional<ContactIndex> contacts;  // built when a wire needs it
    for (int k = 1; k <= model.heldLinks(); ++k) {
        const Link& link = model.link(k);
        if (link.linkfrom == 0 || wireResolved(model, link)) continue;
        if (!contacts) contacts.emplace(model);
        WireResolution wire = resolveWireWith(model, *contacts, k);
        // After the first wire without contacts the rest resolve without a word.
        if (report.complete && !wire.message.empty()) report.messages.push_back(std::move(wire.message));
        if (wire.status == Resolve::Missing) report.complete = false;
    }
    return report;
}

bool contactsOverlap(const Model& model, int e) { return overlappingContact(model, e) != 0; }

int overlappingContact(const Model& model, int e) {
    if (!validElement(model, e)) return 0;
    const int n = model.modsize();
    const int owner = e;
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
