// Undo and redo of the commands that change the model, and whether the model
// holds changes that are not saved.
//
// Implementation notes. The history keeps a copy of the three tables, the
// sketch flag and `loadname` as they stood after the last command (the
// baseline). After each command the dispatch hands the model back: rows that
// differ from the baseline, each with its old and its new value, make one
// step, and the baseline takes the new rows. Undo writes a step's old rows
// back, redo its new rows, so the tables come back exactly, free rows and
// derived columns included. A step holds only the rows its command changed,
// which keeps long sessions at the largest `modsize` within the memory
// budget; past the budget the oldest steps go first.
//
// Commands that are not undone (views, overlays, saves) still change a few
// columns (a redraw resolves the wires, a save removes corners without wires).
// The baseline does not take those in: `absorb` only remembers them as
// pending. The next step holds them with the command's own rows, and an undo
// or redo starts from the baseline, so they are undone with the step they
// came after. A save's removal of a corner is thus undone together with the
// undo or redo that needs the corner again, and every state the history
// gives back is one the editor was in. A command that changed nothing beyond
// the pending rows makes no step.
//
// Unsaved changes: the history also keeps the file content as it was last
// saved or loaded (element rows in use as a save writes them, wire ends, the
// sketch flag) and compares the model with it, so undoing back to the saved
// state counts as saved again. A step whose command loaded or cleared the model also keeps
// the saved content before it: undoing a load gives back the old model and
// what its own file holds.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/model.h"

namespace zeb {

class UndoHistory {
public:
    static constexpr size_t DefaultBudget = size_t{64} << 20;

    explicit UndoHistory(size_t budgetBytes = DefaultBudget) : budget_(budgetBytes) {}

    // Forgets every step; the model as it is becomes the baseline and counts
    // as saved (start-up, with or without a model loaded).
    void reset(const Model& model);

    // After an undoable command: the rows it changed become one step named
    // `name` ("delete", "block"); a new step clears the redo steps. False
    // when the command changed nothing.
    bool record(const Model& model, const std::string& name);
    // After a command that is not undone: its changes are kept pending (they
    // join the next step, an undo or redo drops them); a new model name
    // (a save under another name) stays.
    void absorb(const Model& model);

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    // Puts the model back as it was before the newest step (after the newest
    // undone step); returns the step's name. Call only when canUndo/canRedo.
    std::string undo(Model& model);
    std::string redo(Model& model);

    // The model as it is now is what the file holds (after a save or load).
    void markSaved(const Model& model);
    // True when the model's file content differs from the one last saved.
    bool unsaved(const Model& model) const;

    size_t undoDepth() const { return undo_.size(); }
    size_t redoDepth() const { return redo_.size(); }
    size_t bytesUsed() const { return used_; }
    size_t budget() const { return budget_; }
    void setBudget(size_t bytes);

private:
    // The state a step is taken against.
    struct Tables {
        std::vector<Element> items;
        std::vector<Link> links;
        std::vector<Contact> contacts;
        bool sketch = false;
        std::string loadname;
    };
    // What a model file holds (no contacts: they are derived): the element
    // rows in use as a save writes them (corners and junctions without
    // wires left out, their direction 0), the wires, the sketch flag. Rows
    // go by number; only rows in use are kept, whatever the table size.
    struct FileContent {
        size_t itemRows = 0, linkRows = 0;
        std::vector<std::pair<int, Element>> items;
        std::vector<std::pair<int, Link>> links;
        bool sketch = false;
        std::string loadname;
    };
    template <class Row>
    struct RowChange {
        int index;
        Row before, after;
    };
    struct Step {
        std::string name;
        std::vector<RowChange<Element>> items;
        std::vector<RowChange<Link>> links;
        std::vector<RowChange<Contact>> contacts;
        bool sketchBefore = false, sketchAfter = false;
        std::string loadnameBefore, loadnameAfter;
        // Set when the command marked the model saved (a load, a clear).
        bool savedChanged = false;
        std::shared_ptr<const FileContent> savedBefore, savedAfter;
        size_t bytes = 0;
    };

    static Tables copyOf(const Model& model);
    // The differences between the baseline and the model; empty when none.
    Step difference(const Model& model) const;
    static bool empty(const Step& step);
    // Both change the same rows to the same values.
    static bool sameRows(const Step& a, const Step& b);
    // Nothing pending: the model is the baseline.
    void clearPending();
    static size_t sizeOf(const Step& step);
    // The baseline takes a step's new rows.
    static void apply(Tables& tables, const Step& step);
    // The model becomes the baseline with one side of a step written over
    // it; the baseline follows.
    void applySide(Model& model, const Step& step, bool after);
    void dropOldest();
    // A step's saved contents of the file just saved become what it holds now.
    void refreshSaved(Step& step) const;

    static std::shared_ptr<const FileContent> fileContentOf(const Model& model);

    size_t budget_;
    size_t used_ = 0;
    Tables baseline_;
    // What commands that are not undone changed since the baseline.
    Step pending_;
    std::shared_ptr<const FileContent> saved_;
    // What was saved before the command now running marked the model saved.
    std::shared_ptr<const FileContent> savedBeforeCommand_;
    std::deque<Step> undo_;
    std::vector<Step> redo_;
};

}  // namespace zeb
