// The model-file commands: save (S, F2) through the save dialog, load (L, F3)
// and join (J) with their name rules, and clearing the model (K).
#include <memory>
#include <string>

#include "core/contacts.h"
#include "core/model.h"
#include "core/modelfile.h"
#include "editor/commands.h"
#include "editor/editor.h"
#include "editor/rebuild.h"
#include "platform/files.h"
#include "present/load.h"

namespace zeb {

namespace {

constexpr const char* KillQuestion = "Are you sure you want to kill the model in memory? (y/n)";

// Clearing a sketch returns to block-diagram mode, with its message. A
// dragged selection belonged to the model that goes, so it goes too.
void clearModel(Editor& ed) {
    ed.st.selection.active = false;
    if (ed.model.sketch) {
        ed.platform.print("CHANGING BACK TO BLOCK DIAGRAM MODE");
        ed.wait(1.0);
    }
    ed.model.clear();
    ed.recomputeSteps();
}

}  // namespace

void cmdSave(Editor& ed) { saveDialog(ed); }

void cmdLoad(Editor& ed, bool join) {
    Model& model = ed.model;
    Platform& p = ed.platform;
    ed.clearTopRow();
    const std::string name = completeModelName(p.input("Loadfilename = "));
    p.printLine("Loading from " + name);
    // A missing file goes to the error trap before anything is cleared.
    std::unique_ptr<InputFile> file = openInput(name);

    const int offset = model.highestElement();
    const LoadMode mode = (join && offset > 0) ? LoadMode::Join : LoadMode::Load;
    if (mode == LoadMode::Load && offset > 0) {
        ed.clearMessageLine();
        p.print(KillQuestion);
        if (p.waitKey(false) != "y") {
            // The model in memory stays as it is; nothing is read.
            file->close();
            ed.redraw();
            return;
        }
        ed.clearMessageLine();
        clearModel(ed);
    }
    if (mode == LoadMode::Load) {
        ed.st.wireInProgress = false;
        ed.st.feedback = Feedback::Normal;
    }
    model.loadname = name;
    const LoadReport result = loadModel(model, *file, mode, p);
    file->close();
    if (!result.complete) {
        // The reader's messages say what was not taken in; the redraw below
        // would clear them at once.
        p.print("Press any key.");
        p.waitKey(false);
    }

    // A model loaded whole is what its file holds; a Join is a change.
    if (mode == LoadMode::Load && result.complete) {
        ed.history.markSaved(model);
        ed.st.savedAs.clear();
    }

    // A Join keeps a wire being drawn: it goes on from its own start pin.
    rebuildContacts(ed);
    ed.redraw();
    p.discardKeys(100);
}

void cmdKill(Editor& ed) {
    EditorState& st = ed.st;
    ed.clearMessageLine();
    ed.platform.print(KillQuestion);
    if (ed.platform.waitKey(false) != "y") {
        ed.redraw();
        return;
    }
    ed.clearMessageLine();
    clearModel(ed);
    st.wireInProgress = false;
    st.feedback = Feedback::Normal;
    st.attributesPending = false;
    st.cursorX = st.cursorY = 0;
    st.anchorX = st.anchorY = 0;
    ed.redraw();
    ed.model.loadname.clear();
    // A fresh start: the empty model has nothing to lose (undo brings the
    // old one back, as a change).
    ed.history.markSaved(ed.model);
    ed.st.savedAs.clear();
}

}  // namespace zeb
