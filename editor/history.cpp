// Undo and redo (Ctrl-Z; Ctrl-Y and Ctrl-Shift-Z), the undo step each command
// key makes (its row of the keymap, editor/keymap.h), and the window title with the model's name and its unsaved mark.
//
// The dispatch calls afterCommand once per command, whatever the command did:
// a key that changes the tables makes a step of what changed, any other key
// leaves its side effects pending in the history. The loop also calls it after
// a cursor move that may have placed an autocorner corner. The command families
// themselves know nothing of undo; only save, load and clear tell the history
// when the model is what its file holds (markSaved).
#include <string>

#include "editor/commands.h"
#include "editor/editor.h"
#include "editor/keymap.h"
#include "platform/files.h"

namespace zeb {

namespace {

void showUndoMessage(Editor& ed, const std::string& text) {
    ed.message(text);
    ed.showPromptAgain();
}

// Undo and redo work on a model at rest: a wire being drawn is cancelled
// first, as Esc does.
void cancelWireInProgress(Editor& ed) {
    if (ed.st.wireInProgress || ed.st.feedback != Feedback::Normal) cmdCancel(ed);
}

// After the tables were put back: the picture, the cursor steps of the mode,
// the title.
void afterRestore(Editor& ed, bool wasSketch) {
    if (wasSketch != ed.model.sketch) ed.recomputeSteps();
    ed.st.attributesPending = false;
    ed.redraw();
    ed.history.absorb(ed.model);  // the redraw resolved the wires again
}

}  // namespace

const char* undoStepName(const std::string& key) {
    const KeyCommand* command = findCommand(key);
    return command ? command->stepName : nullptr;
}

void afterCommand(Editor& ed, const char* stepName) {
    if (stepName)
        ed.history.record(ed.model, stepName);
    else
        ed.history.absorb(ed.model);
    updateWindowTitle(ed);
}

void afterAutocorner(Editor& ed) { afterCommand(ed, undoStepName("c")); }

void cmdUndo(Editor& ed) {
    cancelWireInProgress(ed);
    ed.history.absorb(ed.model);
    if (!ed.history.canUndo()) {
        showUndoMessage(ed, "Nothing to undo");
        return;
    }
    const bool wasSketch = ed.model.sketch;
    const std::string name = ed.history.undo(ed.model);
    afterRestore(ed, wasSketch);
    showUndoMessage(ed, "Undone: " + name);
}

void cmdRedo(Editor& ed) {
    cancelWireInProgress(ed);
    ed.history.absorb(ed.model);
    if (!ed.history.canRedo()) {
        showUndoMessage(ed, "Nothing to redo");
        return;
    }
    const bool wasSketch = ed.model.sketch;
    const std::string name = ed.history.redo(ed.model);
    afterRestore(ed, wasSketch);
    showUndoMessage(ed, "Redone: " + name);
}

std::string modelDisplayName(const Editor& ed) {
    return ed.model.loadname.empty() ? std::string("zebedit.zem") : lastComponent(ed.model.loadname);
}

void updateWindowTitle(Editor& ed) {
    const bool unsaved = ed.history.unsaved(ed.model);
    ed.platform.setWindowTitle("ZEBEDIT - " + modelDisplayName(ed) + (unsaved ? " *" : ""));
}

}  // namespace zeb
