#include "editor/undo.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

namespace zeb {

namespace {

// Capacity rather than length, since the budget is about memory held, not characters in use.
size_t textBytes(const Element& e) {
    return e.itemtxt.capacity() + e.itemset.capacity() + e.itemnum.capacity() + e.itemden.capacity();
}

// The rows that differ, with their old and new values.
template <class Row, class Change>
void collect(const std::vector<Row>& before, const std::vector<Row>& after, std::vector<Change>& out) {
    // Rows are paired by index and only the common length is compared; record and absorb reset the
    // history first when the element tables differ in size.
    const size_t n = std::min(before.size(), after.size());
    for (size_t i = 0; i < n; ++i)
        if (!(before[i] == after[i])) out.push_back({static_cast<int>(i), before[i], after[i]});
}

// The same rows changed to the same values.
template <class Change>
bool sameAfter(const std::vector<Change>& a, const std::vector<Change>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].index != b[i].index || !(a[i].after == b[i].after)) return false;
    return true;
}

bool isCornerLike(const Element& e) { return e.itemt == KindCorner || e.itemt == KindJunction; }

// A row of the file: what a save writes of element i (nothing of a free row
// or of a corner or junction no wire touches, no first contact row, the
// direction of a corner or junction 0).
bool inFile(const Element& e, bool unlinked) { return e.itemt != KindFree && !(isCornerLike(e) && unlinked); }

Element fileRow(Element e) {
    e.itemcon = 0;
    if (isCornerLike(e)) e.itemd = 0;
    return e;
}

Link fileRow(Link l) {
    l.linkfromcon = l.linktocon = 0;
    return l;
}

// A saved row (fileRow) against a row of the model.
bool sameFileRow(const Element& saved, const Element& e) {
    const bool cornerLike = isCornerLike(e);
    return saved.itemt == e.itemt && saved.itemx == e.itemx && saved.itemy == e.itemy && saved.itemw == e.itemw &&
           saved.itemh == e.itemh && saved.itemd == (cornerLike ? 0 : e.itemd) && saved.itemtxt == e.itemtxt &&
           saved.itemset == e.itemset && saved.itemnum == e.itemnum && saved.itemden == e.itemden;
}

bool sameFileRow(const Link& saved, const Link& l) {
    return saved.linkfrom == l.linkfrom && saved.linkfrompin == l.linkfrompin && saved.linkto == l.linkto &&
           saved.linktopin == l.linktopin;
}

// The elements no wire starts or ends at.
std::vector<bool> unlinkedElements(const Model& model) {
    std::vector<bool> unlinked(model.items.size(), true);
    auto mark = [&](int e) {
        if (e >= 0 && static_cast<size_t>(e) < unlinked.size()) unlinked[static_cast<size_t>(e)] = false;
    };
    for (const Link& l : model.links) {
        if (l.linkfrom == 0) continue;
        mark(std::abs(static_cast<int>(l.linkfrom)));
        mark(l.linkto);
    }
    return unlinked;
}

}  // namespace

UndoHistory::Tables UndoHistory::copyOf(const Model& model) {
    return Tables{model.items, model.links, model.contacts, model.sketch, model.loadname};
}

std::shared_ptr<const UndoHistory::FileContent> UndoHistory::fileContentOf(const Model& model) {
    auto content = std::make_shared<FileContent>();
    content->itemRows = model.items.size();
    content->linkRows = model.links.size();
    const std::vector<bool> unlinked = unlinkedElements(model);
    for (size_t i = 1; i < model.items.size(); ++i)
        if (inFile(model.items[i], unlinked[i])) content->items.emplace_back(static_cast<int>(i), fileRow(model.items[i]));
    for (size_t k = 1; k < model.links.size(); ++k)
        if (model.links[k].linkfrom != 0) content->links.emplace_back(static_cast<int>(k), fileRow(model.links[k]));
    content->items.shrink_to_fit();
    content->links.shrink_to_fit();
    content->sketch = model.sketch;
    content->loadname = model.loadname;
    return content;
}

void UndoHistory::reset(const Model& model) {
    undo_.clear();
    redo_.clear();
    used_ = 0;
    baseline_ = copyOf(model);
    clearPending();
    saved_ = fileContentOf(model);
    savedBeforeCommand_.reset();
}

UndoHistory::Step UndoHistory::difference(const Model& model) const {
    Step step;
    collect(baseline_.items, model.items, step.items);
    collect(baseline_.links, model.links, step.links);
    collect(baseline_.contacts, model.contacts, step.contacts);
    step.sketchBefore = baseline_.sketch;
    step.sketchAfter = model.sketch;
    step.loadnameBefore = baseline_.loadname;
    step.loadnameAfter = model.loadname;
    return step;
}

bool UndoHistory::sameRows(const Step& a, const Step& b) {
    return sameAfter(a.items, b.items) && sameAfter(a.links, b.links) && sameAfter(a.contacts, b.contacts) &&
           a.sketchAfter == b.sketchAfter && a.loadnameAfter == b.loadnameAfter;
}

void UndoHistory::clearPending() {
    pending_ = Step{};
    pending_.sketchBefore = pending_.sketchAfter = baseline_.sketch;
    pending_.loadnameBefore = pending_.loadnameAfter = baseline_.loadname;
}

bool UndoHistory::empty(const Step& step) {
    return step.items.empty() && step.links.empty() && step.contacts.empty() &&
           step.sketchBefore == step.sketchAfter && step.loadnameBefore == step.loadnameAfter;
}

size_t UndoHistory::sizeOf(const Step& step) {
    size_t bytes = sizeof(Step) + step.name.capacity() + step.loadnameBefore.capacity() +
                   step.loadnameAfter.capacity();
    bytes += step.items.capacity() * sizeof(RowChange<Element>);
    for (const auto& c : step.items) bytes += textBytes(c.before) + textBytes(c.after);
    bytes += step.links.capacity() * sizeof(RowChange<Link>);
    bytes += step.contacts.capacity() * sizeof(RowChange<Contact>);
    for (const auto& saved : {step.savedBefore, step.savedAfter}) {
        if (!saved) continue;
        bytes += sizeof(FileContent) + saved->items.capacity() * sizeof(std::pair<int, Element>) +
                 saved->links.capacity() * sizeof(std::pair<int, Link>);
        for (const auto& row : saved->items) bytes += textBytes(row.second);
    }
    return bytes;
}

bool UndoHistory::record(const Model& model, const std::string& name) {
    if (baseline_.items.size() != model.items.size()) reset(model);
    Step step = difference(model);
    std::shared_ptr<const FileContent> savedBefore = std::move(savedBeforeCommand_);
    savedBeforeCommand_.reset();
    if (empty(step) || sameRows(step, pending_)) return false;
    step.name = name;
    if (savedBefore) {
        step.savedChanged = true;
        step.savedBefore = std::move(savedBefore);
        step.savedAfter = saved_;
    }
    step.items.shrink_to_fit();
    step.links.shrink_to_fit();
    step.contacts.shrink_to_fit();
    step.bytes = sizeOf(step);
    for (const Step& r : redo_) used_ -= r.bytes;
    redo_.clear();
    apply(baseline_, step);
    clearPending();
    used_ += step.bytes;
    undo_.push_back(std::move(step));
    // The newest step always stays, however large it is.
    while (used_ > budget_ && undo_.size() > 1) dropOldest();
    return true;
}

void UndoHistory::absorb(const Model& model) {
    if (savedBeforeCommand_) {
        // A save: the file of that name now holds this content, also for the
        // steps that go back to a model of the same name.
        for (Step& st : undo_) refreshSaved(st);
        for (Step& st : redo_) refreshSaved(st);
    }
    savedBeforeCommand_.reset();
    if (baseline_.items.size() != model.items.size()) {
        reset(model);
        return;
    }
    // The name a save gave stays, whatever is undone or redone later.
    baseline_.loadname = model.loadname;
    pending_ = difference(model);
}

void UndoHistory::apply(Tables& tables, const Step& step) {
    // Writes rows by index without growing the tables, so the step must come from tables of the
    // same size.
    for (const auto& c : step.items) tables.items[static_cast<size_t>(c.index)] = c.after;
    for (const auto& c : step.links) tables.links[static_cast<size_t>(c.index)] = c.after;
    for (const auto& c : step.contacts) tables.contacts[static_cast<size_t>(c.index)] = c.after;
    tables.sketch = step.sketchAfter;
    tables.loadname = step.loadnameAfter;
}

void UndoHistory::applySide(Model& model, const Step& step, bool after) {
    // The model first goes back to the baseline: what commands that are not
    // undone changed since (wires resolved by a redraw) is not kept over a
    // step's rows, and the result is exactly a state the history knows.
    model.items = baseline_.items;
    model.links = baseline_.links;
    model.contacts = baseline_.contacts;
    model.sketch = baseline_.sketch;
    model.loadname = baseline_.loadname;
    for (const auto& c : step.items) model.items[static_cast<size_t>(c.index)] = after ? c.after : c.before;
    for (const auto& c : step.links) model.links[static_cast<size_t>(c.index)] = after ? c.after : c.before;
    for (const auto& c : step.contacts)
        model.contacts[static_cast<size_t>(c.index)] = after ? c.after : c.before;
    // The mode and the name change back only with a step that changed them
    // (a load, a clear): a save since keeps the name it gave.
    if (step.sketchBefore != step.sketchAfter) model.sketch = after ? step.sketchAfter : step.sketchBefore;
    if (step.loadnameBefore != step.loadnameAfter)
        model.loadname = after ? step.loadnameAfter : step.loadnameBefore;
    if (step.savedChanged) saved_ = after ? step.savedAfter : step.savedBefore;
    baseline_ = copyOf(model);
    clearPending();
}

std::string UndoHistory::undo(Model& model) {
    // Takes in changes made since the last step, so they survive in rows the step does not touch.
    // If row 3 was absorbed and the step holds only row 7, undo restores row 7 and leaves row 3 as
    // it is now.
    absorb(model);
    Step step = std::move(undo_.back());
    undo_.pop_back();
    applySide(model, step, false);
    const std::string name = step.name;
    // used_ stays the same, as the step keeps its bytes while it changes lists.
    redo_.push_back(std::move(step));
    return name;
}

std::string UndoHistory::redo(Model& model) {
    absorb(model);
    Step step = std::move(redo_.back());
    redo_.pop_back();
    applySide(model, step, true);
    const std::string name = step.name;
    undo_.push_back(std::move(step));
    return name;
}

// Needs a non-empty undo_. With a budget of 100 and steps of 60, 30 and 40 bytes, used_ is 130;
// dropping the 60 leaves 70 and the loop in the caller stops.
void UndoHistory::dropOldest() {
    used_ -= undo_.front().bytes;
    undo_.pop_front();
}

void UndoHistory::setBudget(size_t bytes) {
    budget_ = bytes;
    while (used_ > budget_ && undo_.size() > 1) dropOldest();
}

// Snapshots are matched by loadname. For a step that loaded "b" over "a", saving "b" replaces
// savedAfter and leaves savedBefore, which still describes "a".
void UndoHistory::refreshSaved(Step& step) const {
    if (!step.savedChanged) return;
    for (auto* side : {&step.savedBefore, &step.savedAfter})
        if (*side && (*side)->loadname == saved_->loadname) *side = saved_;
}

void UndoHistory::markSaved(const Model& model) {
    // Only the first call within a command keeps the old content; a second call would otherwise
    // overwrite it with content the command itself had marked.
    if (!savedBeforeCommand_) savedBeforeCommand_ = saved_;
    saved_ = fileContentOf(model);
}

bool UndoHistory::unsaved(const Model& model) const {
    if (!saved_) return true;
    const FileContent& saved = *saved_;
    if (saved.itemRows != model.items.size() || saved.linkRows != model.links.size() || saved.sketch != model.sketch)
        return true;
    // The rows the file would hold, one by one against the saved ones (no
    // copies: this runs after every command).
    const std::vector<bool> unlinked = unlinkedElements(model);
    auto item = saved.items.begin();
    for (size_t i = 1; i < model.items.size(); ++i) {
        if (!inFile(model.items[i], unlinked[i])) continue;
        if (item == saved.items.end() || item->first != static_cast<int>(i) ||
            !sameFileRow(item->second, model.items[i]))
            return true;
        ++item;
    }
    auto link = saved.links.begin();
    for (size_t k = 1; k < model.links.size(); ++k) {
        if (model.links[k].linkfrom == 0) continue;
        if (link == saved.links.end() || link->first != static_cast<int>(k) ||
            !sameFileRow(link->second, model.links[k]))
            return true;
        ++link;
    }
    return item != saved.items.end() || link != saved.links.end();
}

}  // namespace zeb
