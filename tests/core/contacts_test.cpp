// Contacts: pin positions, the derivation of the contact table with its
// capacity limit, wire resolution and the overlap test.
#include "core/contacts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "core/model.h"
#include "tests/core/model_rows.h"

namespace zeb {
namespace {

using test::putElement;

const std::string kInsufficient = "Insufficient contacts. Use `u' to check";
const std::string kExceeded = "CONTACT memory exceeded. See COMMAND LINE OPTIONS in help file";
const ContactsReport kComplete{true, {}};
const WireResolution kOk{Resolve::Ok, ""};
const WireResolution kMissing{Resolve::Missing, kInsufficient};

// Fills a link row but leaves linkfromcon and linktocon alone; those are set by resolving the
// wire. A negative `from` marks a sign-inverted wire.
void wire(Model& model, int k, int from, int fromPin, int to, int toPin) {
    Link& link = model.link(k);
    link.linkfrom = static_cast<int16_t>(from);
    link.linkfrompin = static_cast<int16_t>(fromPin);
    link.linkto = static_cast<int16_t>(to);
    link.linktopin = static_cast<int16_t>(toPin);
}

// Floats as in the contact table. The expected positions are small whole numbers, which a float
// holds exactly, so the tests can compare with plain equality.
struct Pin {
    float x, y;
};

std::vector<Pin> pinsOf(const Model& model, int e, int first, int next) {
    std::vector<Pin> pins;
    for (int row = first; row < next; ++row) {
        const Contact& c = model.contact(row);
        EXPECT_EQ(c.owner, e) << "row " << row;
        EXPECT_EQ(c.pin, row - first + 1) << "row " << row;
        pins.push_back({c.x, c.y});
    }
    return pins;
}

// Pin 1 is the output on the side the element faces. A block at (3, 4) with half-height 5 facing
// South has it at y = 4 - 5 = -1 and its input opposite at 9. A summer's pins turn as a whole:
// facing East they lie right, top, left, bottom, and facing South each moves a quarter turn
// clockwise, to bottom, right, top, left.
TEST(PlacePins, PositionsFollowTheSideSelectors) {
    const struct {
        const char* name;
        int kind, x, y, w, h, d;
        std::vector<Pin> pins;
    } cases[] = {
        {"block East", KindBlock, 0, 0, 8, 5, East, {{8, 0}, {-8, 0}}},
        {"block North", KindBlock, 0, 0, 8, 5, North, {{0, 5}, {0, -5}}},
        {"block West", KindBlock, 0, 0, 8, 5, West, {{-8, 0}, {8, 0}}},
        {"block South", KindBlock, 3, 4, 8, 5, South, {{3, -1}, {3, 9}}},
        {"summer East", KindSummer, 0, 0, 4, 4, East, {{4, 0}, {0, 4}, {-4, 0}, {0, -4}}},
        {"summer South", KindSummer, 10, 10, 4, 4, South, {{10, 6}, {14, 10}, {10, 14}, {6, 10}}},
        {"summer North", KindSummer, 0, 0, 4, 4, North, {{0, 4}, {-4, 0}, {0, -4}, {4, 0}}},
        {"input", KindInput, -7, 2, 0, 0, 0, {{-7, 2}}},
        {"output", KindOutput, 5, 5, 0, 3, West, {{5, 5}}},
        {"corner", KindCorner, 1, -1, 0, 0, 0, {{1, -1}}},
        {"junction", KindJunction, 2, 2, 0, 0, 0, {{2, 2}}},
        {"label", KindLabel, 0, 0, 0, 0, 0, {}},
        {"circle", KindCircle, 0, 0, 0, 9, 0, {}},
        // A direction a damaged file may carry: the pins still lie apart.
        {"block without direction", KindBlock, 0, 0, 8, 5, 0, {{8, 0}, {-8, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Model model(50);
        putElement(model, 3, c.kind, c.x, c.y, c.w, c.h, c.d);
        // Element 3 starts at row 7, so a mix-up of element number and row number shows. The call
        // stores the first row in itemcon and returns the row after the last pin; for a label that
        // is 7 again.
        const int next = placePins(model, 3, 7);
        EXPECT_EQ(model.item(3).itemcon, 7);
        // Must stop the test on a mismatch, because the loop below uses the number of pins read to
        // index the expected ones.
        ASSERT_EQ(next, 7 + static_cast<int>(c.pins.size()));
        const std::vector<Pin> pins = pinsOf(model, 3, 7, next);
        for (size_t p = 0; p < pins.size(); ++p) {
            EXPECT_EQ(pins[p].x, c.pins[p].x) << "pin " << p + 1;
            EXPECT_EQ(pins[p].y, c.pins[p].y) << "pin " << p + 1;
        }
    }
}

TEST(PlacePins, NeverWritesOutsideTheTables) {
    Model model(50);
    putElement(model, 1, KindSummer, 0, 0, 4, 4, East);
    // The last reserve row is 54; pins that would go beyond it are dropped.
    const int next = placePins(model, 1, 53);
    EXPECT_EQ(next, 57);
    EXPECT_EQ(model.contact(54).pin, 2);
    EXPECT_EQ(placePins(model, 0, 5), 5);
    EXPECT_EQ(placePins(model, 51, 5), 5);
}

TEST(DeriveContacts, FillsRowsInElementOrderAndClearsResolvedWires) {
    Model model(50);
    putElement(model, 1, KindInput, -40, 0);
    putElement(model, 3, KindBlock, 0, 0, 8, 5, East);  // element 2 is a hole
    putElement(model, 4, KindLabel, 0, 20);
    putElement(model, 5, KindSummer, 30, 0, 4, 4, East);
    putElement(model, 6, KindOutput, 60, 0);
    wire(model, 1, 1, 1, 3, 2);
    model.link(1).linkfromcon = 9;
    model.link(1).linktocon = 9;
    model.contact(40).owner = 2;  // stale row from some earlier state
    model.contact(40).x = 1;

    ASSERT_EQ(deriveContacts(model), kComplete);
    EXPECT_EQ(model.item(1).itemcon, 1);
    EXPECT_EQ(model.item(3).itemcon, 2);
    EXPECT_EQ(model.item(4).itemcon, 4);  // a label takes no row
    EXPECT_EQ(model.item(5).itemcon, 4);
    EXPECT_EQ(model.item(6).itemcon, 8);
    EXPECT_EQ(model.contact(3).x, -8.0f);  // the block's input
    EXPECT_EQ(model.contact(9).x, FreeContactX);
    EXPECT_EQ(model.contact(40).owner, 0);
    EXPECT_EQ(model.contact(40).x, FreeContactX);
    EXPECT_EQ(model.link(1).linkfromcon, 0);
    EXPECT_EQ(model.link(1).linktocon, 0);

    // The derivation depends on the element table alone.
    const std::vector<Contact> once = model.contacts;
    ASSERT_EQ(deriveContacts(model), kComplete);
    ASSERT_EQ(model.contacts.size(), once.size());
    for (size_t row = 0; row < once.size(); ++row) {
        EXPECT_EQ(model.contacts[row].x, once[row].x) << row;
        EXPECT_EQ(model.contacts[row].y, once[row].y) << row;
        EXPECT_EQ(model.contacts[row].owner, once[row].owner) << row;
        EXPECT_EQ(model.contacts[row].pin, once[row].pin) << row;
    }
}

// Summers take four rows each: with modsize 50 the twelfth starts at row 45
// (the last allowed first row) and the thirteenth would start at 49.
Model summers(int count) {
    Model model(50);
    // Summer e has its centre at x = 16e, its output 4 to the right of that, and its first row at
    // 4(e - 1) + 1.
    for (int e = 1; e <= count; ++e) putElement(model, e, KindSummer, 16 * e, 0, 4, 4, East);
    return model;
}

TEST(DeriveContacts, StopsWhenTheNextRowIsPastTheLimit) {
    Model model = summers(14);
    model.item(13).itemcon = 33;
    EXPECT_EQ(deriveContacts(model), (ContactsReport{false, {kExceeded}}));
    EXPECT_EQ(model.item(12).itemcon, 45);
    EXPECT_EQ(model.contact(48).owner, 12);
    EXPECT_EQ(model.contact(48).pin, 4);
    EXPECT_EQ(model.contact(49).owner, 0);
    for (int row = 1; row <= model.contactRows(); ++row) {
        EXPECT_LT(model.contact(row).owner, 13) << row;
    }
    // Elements before the failing one keep correct contacts.
    EXPECT_EQ(model.contact(1).x, 20.0f);
    EXPECT_EQ(model.contact(45).x, 16.0f * 12 + 4);

    // A wire into an element without contacts cannot be resolved.
    wire(model, 1, 1, 1, 13, 2);
    EXPECT_EQ(resolveWire(model, 1), kMissing);

    Model fits = summers(12);
    EXPECT_EQ(deriveContacts(fits), kComplete);
}

TEST(DeriveContacts, RowFortyFiveIsTheLastFirstRowAtModsizeFifty) {
    for (int corners : {45, 46}) {
        SCOPED_TRACE(corners);
        Model model(50);
        for (int e = 1; e <= corners; ++e) putElement(model, e, KindCorner, 8 * e, 0);
        const ContactsReport derived = deriveContacts(model);
        EXPECT_EQ(derived, (corners == 45 ? kComplete : ContactsReport{false, {kExceeded}}));
        EXPECT_EQ(model.contact(45).owner, 45);
        EXPECT_EQ(model.contact(46).owner, 0);
    }
}

TEST(ResolveWire, FindsBothPinsAndUsesTheMagnitudeOfANegativeStart) {
    Model model(50);
    putElement(model, 1, KindInput, -40, 0);
    putElement(model, 2, KindSummer, 0, 0, 4, 4, East);
    putElement(model, 3, KindBlock, 30, 0, 8, 5, East);
    wire(model, 1, 1, 1, 2, 3);
    wire(model, 2, -3, 1, 2, 4);  // sign-inverted feedback
    ASSERT_EQ(deriveContacts(model), kComplete);

    EXPECT_EQ(resolveWire(model, 1), kOk);
    EXPECT_EQ(model.link(1).linkfromcon, 1);
    EXPECT_EQ(model.link(1).linktocon, 4);  // summer pin 3
    EXPECT_EQ(resolveWire(model, 2), kOk);
    EXPECT_EQ(model.link(2).linkfromcon, 6);  // block output
    EXPECT_EQ(model.link(2).linktocon, 5);
    EXPECT_EQ(model.link(2).linkfrom, -3);

    // Owner and pin match exactly: with summer pin 4 renumbered, pin 4 has no row.
    model.contact(5).pin = 3;
    model.link(2).linktocon = 0;
    EXPECT_EQ(resolveWire(model, 2), kMissing);
}

TEST(ResolveWire, BadWiresFromDamagedFilesAreMissingNotOutOfBounds) {
    const struct {
        const char* name;
        int from, fromPin, to, toPin;
    } cases[] = {
        {"pin 3 of a block", 1, 1, 2, 3},
        {"negative pin", 1, 1, 2, -1},
        {"element 0", 0, 1, 2, 2},
        {"destination 0", 1, 1, 0, 1},
        {"element beyond the table", 1, 1, 51, 1},
        {"negative destination", 1, 1, -2, 2},
        {"start of -32768", -32768, 1, 2, 2},
        {"free element", 7, 1, 2, 2},
        {"label has no pins", 1, 1, 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Model model(50);
        putElement(model, 1, KindInput, -40, 0);
        putElement(model, 2, KindBlock, 0, 0, 8, 5, East);
        putElement(model, 3, KindLabel, 0, 20);
        wire(model, 1, c.from, c.fromPin, c.to, c.toPin);
        ASSERT_EQ(deriveContacts(model), kComplete);
        EXPECT_EQ(resolveWire(model, 1), kMissing);
        EXPECT_EQ(model.link(1).linkfromcon, 0);
        EXPECT_EQ(model.link(1).linktocon, 0);
    }
    Model model(50);
    // Wire numbers outside the table name no wire: nothing to say about them.
    EXPECT_EQ(resolveWire(model, 0), (WireResolution{Resolve::Missing, ""}));
    EXPECT_EQ(resolveWire(model, 51), (WireResolution{Resolve::Missing, ""}));
}

TEST(ResolveWire, WarnsWhenTheEndLiesInTheLastFiveRows) {
    Model model = summers(12);
    wire(model, 1, 1, 1, 12, 2);  // summer 12's pin 2 is row 46
    wire(model, 2, 1, 1, 11, 2);  // row 42: no warning
    ASSERT_EQ(deriveContacts(model), kComplete);
    EXPECT_EQ(resolveWire(model, 1),
              (WireResolution{Resolve::Warning, "WARNING: Only  4  contacts left. Use `u' to check"}));
    EXPECT_EQ(model.link(1).linktocon, 46);
    EXPECT_EQ(resolveWire(model, 2), kOk);
}

TEST(ResolveAllWires, SaysOnlyTheFirstMissingWireAndResolvesTheRest) {
    Model model(50);
    putElement(model, 1, KindInput, -40, 0);
    putElement(model, 2, KindBlock, 0, 0, 8, 5, East);
    putElement(model, 3, KindOutput, 40, 0);
    wire(model, 1, 1, 1, 2, 2);
    wire(model, 3, 2, 1, 2, 3);  // bad pin; link 2 is a hole
    wire(model, 4, 2, 1, 3, 1);
    wire(model, 5, 1, 1, 3, 2);  // an output has no pin 2
    ASSERT_EQ(deriveContacts(model), kComplete);
    EXPECT_EQ(resolveAllWires(model), (ContactsReport{false, {kInsufficient}}));
    EXPECT_EQ(model.link(1).linktocon, 3);
    EXPECT_EQ(model.link(4).linkfromcon, 2);  // past the first missing one, without a word
    EXPECT_EQ(model.link(4).linktocon, 4);
    EXPECT_EQ(model.link(5).linkfromcon, 0);

    // Resolved wires are kept; a row outside the table (a damaged cache) is found again.
    model.link(3).linktopin = 2;
    model.link(5).linktopin = 1;
    model.link(1).linkfromcon = 9;
    model.link(4).linktocon = 60;
    EXPECT_EQ(resolveAllWires(model), kComplete);
    EXPECT_EQ(model.link(1).linkfromcon, 9);
    EXPECT_EQ(model.link(4).linktocon, 4);
    EXPECT_EQ(model.link(5).linktocon, 4);
}

// The one lookup of a wire's ends, on rows a hand-made table can hold: the
// same pin twice, rows below the element's first row, the reserve rows from
// N up, owners out of range.
TEST(ContactIndex, FindsTheFirstRowFromTheElementsFirstRowUp) {
    Model model(50);
    putElement(model, 7, KindSummer, 0, 0, 4, 4, East);
    putElement(model, 9, KindBlock, 20, 0, 8, 5, East);
    putElement(model, 11, KindInput, -20, 0);
    model.item(7).itemcon = 4;
    model.item(9).itemcon = 0;  // no first row: searched from row 1
    model.item(11).itemcon = 30;
    auto row = [&](int c, int owner, int pin) {
        model.contact(c) = Contact{float(c), 0, static_cast<int16_t>(owner), static_cast<int16_t>(pin)};
    };
    row(3, 7, 2);  // below element 7's first row
    row(5, 7, 2);
    row(6, 7, 1);
    row(8, 7, 2);  // a later duplicate
    row(9, 9, 1);
    row(12, 9, 2);
    row(20, 11, 1);  // below element 11's first row, its only row
    row(49, 9, 3);   // the last row below N
    row(50, 7, 3);   // reserve rows
    row(52, 9, 4);
    row(14, -3, 1);
    row(15, 0, 1);
    const ContactIndex index(model);
    const struct {
        int element, pin, row;
    } cases[] = {
        {7, 2, 5}, {7, 1, 6}, {7, 3, 0}, {7, 4, 0}, {9, 1, 9}, {9, 2, 12}, {9, 3, 49}, {9, 4, 0},
        {11, 1, 0}, {-3, 1, 0}, {0, 1, 0}, {0, 0, 0}, {51, 1, 0}, {8, 1, 0}, {7, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(index.find(c.element, c.pin), c.row) << "element " << c.element << " pin " << c.pin;
    }
}

TEST(ContactsOverlap, ManhattanDistanceBelowThree) {
    const struct {
        int dx, dy;
        bool overlap;
    } cases[] = {{2, 0, true}, {3, 0, false}, {1, 1, true}, {2, 1, false}, {0, 0, true}, {0, -2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        Model model(50);
        putElement(model, 1, KindCorner, 0, 0);
        putElement(model, 2, KindCorner, c.dx, c.dy);
        ASSERT_EQ(deriveContacts(model), kComplete);
        EXPECT_EQ(contactsOverlap(model, 2), c.overlap);
        EXPECT_EQ(contactsOverlap(model, 1), c.overlap);
    }
}

TEST(ContactsOverlap, OwnPinsAndElementsWithoutPinsNeverOverlap) {
    Model model(50);
    putElement(model, 1, KindSummer, 0, 0, 1, 1, East);  // its own pins lie 1 apart
    putElement(model, 2, KindLabel, 0, 0);
    putElement(model, 3, KindCorner, 0, -20);
    ASSERT_EQ(deriveContacts(model), kComplete);
    EXPECT_FALSE(contactsOverlap(model, 1));
    EXPECT_FALSE(contactsOverlap(model, 2));
    EXPECT_FALSE(contactsOverlap(model, 0));
    EXPECT_FALSE(contactsOverlap(model, 99));
    // A pin on another element's pin does.
    putElement(model, 3, KindCorner, 1, 0);
    ASSERT_EQ(deriveContacts(model), kComplete);
    EXPECT_TRUE(contactsOverlap(model, 3));
}

}  // namespace
}  // namespace zeb
