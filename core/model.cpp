// The model tables and the built-in tables of element kinds.
#include "core/model.h"

#include <algorithm>

namespace zeb {

namespace {

// Indexed by kind code; the names are written into model files as they stand,
// trailing blanks included.
constexpr const char* KindNames[] = {"", "In ", "Out", "Cor", "G(s)  ", "Sum", "Lab ", "Jun", "Cir"};
// Runs parallel to KindNames: pinCount checks its index only against that table's length, so a new
// kind needs an entry in both.
constexpr int PinCounts[] = {0, 1, 1, 1, 2, 4, 0, 1, 0};
constexpr int KindCount = static_cast<int>(std::size(KindNames));

}  // namespace

const char* kindName(int kind) {
    return (kind >= 0 && kind < KindCount) ? KindNames[kind] : "";
}

int pinCount(int kind) {
    return (kind >= 0 && kind < KindCount) ? PinCounts[kind] : 0;
}

namespace {

// The rows a table holds at the start: a model of the default capacity holds
// them all.
constexpr int FirstRows = 200;

}  // namespace

Model::Model(int modsize) : modsize_(std::clamp(modsize, MinModsize, MaxModsize)) {
    items.resize(static_cast<size_t>(std::min(modsize_, FirstRows)) + 1);
    links.resize(static_cast<size_t>(std::min(modsize_, FirstRows)) + 1);
    contacts.resize(static_cast<size_t>(std::min(contactRows(), FirstRows + 4)) + 1);
}

void Model::holdAllRows() {
    items.resize(static_cast<size_t>(modsize_) + 1);
    links.resize(static_cast<size_t>(modsize_) + 1);
    contacts.resize(static_cast<size_t>(contactRows()) + 1);
}

// itemcon also keeps its old value here; clearing itemt is what marks the row free.
void Model::freeElement(int i) {
    Element& e = item(i);
    e.itemt = 0;
    e.itemx = 0;
    e.itemy = 0;
    e.itemtxt.clear();
    e.itemset.clear();
    e.itemnum.clear();
    e.itemden.clear();
}

bool Model::clear() {
    for (int i = 0; i <= heldElements(); ++i) freeElement(i);
    std::fill(links.begin(), links.end(), Link{});
    freeAllContacts();
    bool wasSketch = sketch;
    sketch = false;
    return wasSketch;
}

void Model::freeAllContacts() { std::fill(contacts.begin(), contacts.end(), Contact{}); }

int Model::highestElement() const {
    for (int i = heldElements(); i >= 1; --i)
        if (items[static_cast<size_t>(i)].itemt != 0) return i;
    return 0;
}

int Model::highestLink() const {
    for (int k = heldLinks(); k >= 1; --k)
        if (links[static_cast<size_t>(k)].linkfrom != 0) return k;
    return 0;
}

int Model::highestContact() const {
    for (int c = heldContacts(); c >= 1; --c)
        if (contacts[static_cast<size_t>(c)].owner != 0) return c;
    return 0;
}

}  // namespace zeb
