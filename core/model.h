// The model tables: elements, links (wires) and contacts (pin positions).
//
// modsize is the capacity of all three: the most rows they may hold. They
// hold rows as they fill, growing up to it; a row beyond those held is a
// free row (the const accessors return one). Numbers start at 1; row 0
// exists but is never used. A row is free when its kind (itemt), start element
// (linkfrom) or owner is 0. Contact x = 30000 also marks a free row.
// Every 16-bit column is int16_t; contact positions are single precision.
#pragma once

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace zeb {

enum Kind : int16_t {
    KindFree = 0,
    KindInput = 1,
    KindOutput = 2,
    KindCorner = 3,
    KindBlock = 4,
    KindSummer = 5,
    KindLabel = 6,
    KindJunction = 7,
    KindCircle = 8,
};

enum Direction : int16_t { DirNone = 0, East = 1, North = 2, West = 3, South = 4 };

// Name of a kind as written in model files ("In ", "G(s)  ", ...); "" for others.
const char* kindName(int kind);
// Number of pins of a kind (In 1, Out 1, corner 1, block 2, summer 4, others 0).
int pinCount(int kind);

inline constexpr float FreeContactX = 30000.0f;

struct Element {
    int16_t itemt = 0;
    int16_t itemx = 0;
    int16_t itemy = 0;
    int16_t itemw = 0;
    int16_t itemh = 0;
    int16_t itemd = 0;
    int16_t itemcon = 0;
    std::string itemtxt;
    std::string itemset;
    std::string itemnum;
    std::string itemden;
    friend bool operator==(const Element&, const Element&) = default;
};

struct Link {
    int16_t linkfrom = 0;     // negative: sign-inverted wire from element -linkfrom
    int16_t linkfrompin = 0;
    int16_t linkto = 0;
    int16_t linktopin = 0;
    int16_t linkfromcon = 0;  // resolved contact rows, 0 until resolved
    int16_t linktocon = 0;
    friend bool operator==(const Link&, const Link&) = default;
};

struct Contact {
    float x = FreeContactX;
    float y = 0.0f;
    int16_t owner = 0;  // owning element number, 0 = free
    int16_t pin = 0;    // pin number within the element, 1-based
    friend bool operator==(const Contact&, const Contact&) = default;
};

class Model {
public:
    // Smallest capacity the tables accept.
    static constexpr int MinModsize = 50;
    // Largest capacity: contact rows (modsize + 4) must stay within 16 bits.
    static constexpr int MaxModsize = 32000;

    explicit Model(int modsize = 200);

    int modsize() const { return modsize_; }
    int contactRows() const { return modsize_ + 4; }

    // Rows are 1-based; index 0 exists and is never used. The rows held so
    // far: items and links up to modsize, contacts up to modsize+4.
    std::vector<Element> items;
    std::vector<Link> links;
    std::vector<Contact> contacts;

    // A row of the capacity; std::out_of_range beyond it. The non-const
    // accessors grow the table to hold the row, so a reference taken from
    // one may move when a later call reaches past the rows held.
    Element& item(int i) { return row(items, i, modsize_); }
    const Element& item(int i) const { return row(items, i, modsize_); }
    Link& link(int k) { return row(links, k, modsize_); }
    const Link& link(int k) const { return row(links, k, modsize_); }
    Contact& contact(int c) { return row(contacts, c, contactRows()); }
    const Contact& contact(int c) const { return row(contacts, c, contactRows()); }

    // Every row above these is free.
    int heldElements() const { return static_cast<int>(items.size()) - 1; }
    int heldLinks() const { return static_cast<int>(links.size()) - 1; }
    int heldContacts() const { return static_cast<int>(contacts.size()) - 1; }
    // The tables hold every row of the capacity from now on (the editor's
    // undo compares whole tables).
    void holdAllRows();

    // Model-wide state.
    bool sketch = false;          // sketch mode (file version -1.0)
    bool typesetting = true;      // Set texts asked for and shown (off by -TT)
    int textDisplay = 1;          // +1 texts shown, -1 bare blocks and label boxes
    int defaultHalfWidth = 8;     // -X
    int defaultHalfHeight = 5;    // -Y
    std::string loadname;         // model file last loaded or saved

    // Clear the model: kinds, positions and texts of elements, all link columns,
    // all contact rows freed; a sketch returns to block-diagram mode.
    // Returns true when the model was a sketch (callers show the mode message).
    bool clear();

    // Frees element row i: kind, position and texts cleared. Half-sizes and
    // direction stay as they are: they mean nothing while the row is free,
    // and placement overwrites them.
    void freeElement(int i);

    void freeAllContacts();

    int highestElement() const;
    int highestLink() const;
    int highestContact() const;

private:
    template <typename Row>
    static Row& row(std::vector<Row>& table, int i, int last) {
        if (i < 0 || i > last) throw std::out_of_range("model row");
        if (static_cast<size_t>(i) >= table.size()) grow(table, i, last);
        return table[static_cast<size_t>(i)];
    }
    template <typename Row>
    static const Row& row(const std::vector<Row>& table, int i, int last) {
        static const Row Free{};
        if (i < 0 || i > last) throw std::out_of_range("model row");
        return static_cast<size_t>(i) < table.size() ? table[static_cast<size_t>(i)] : Free;
    }
    // To hold row i: twice the rows held, at least i, at most `last`.
    template <typename Row>
    static void grow(std::vector<Row>& table, int i, int last) {
        const size_t wanted = std::max(static_cast<size_t>(i) + 1, 2 * table.size());
        table.resize(std::min(wanted, static_cast<size_t>(last) + 1));
    }

    int modsize_;
};

}  // namespace zeb
