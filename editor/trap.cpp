// The editor's error trap: the common report, then "Error.  Press any key."
// with the key left for the command loop, and the guard against error loops:
// a second error within five seconds of the last survived one saves the model
// to "zebsalve.zem" and ends the program.
#include <cmath>

#include "base/error.h"
#include "core/errortrap.h"
#include "core/model.h"
#include "core/modelfile.h"
#include "core/numfmt.h"
#include "editor/commands.h"
#include "editor/editor.h"
#include "platform/files.h"

namespace zeb {

namespace {
constexpr const char* CrashFile = "zebsalve.zem";
}

bool crashSave(Model& model, Console& console) {
    // An error inside the crash save is reported and ends the save; it never
    // enters the trap again, so the program cannot loop here.
    try {
        saveModel(model, CrashFile, console);
        return true;
    } catch (const ZebError& e) {
        try {
            reportError(e, console);
            console.printLine("The model could not be saved in ZEBSALVE.ZEM.");
        } catch (...) {
        }
        closeAllFiles();
        return false;
    }
}

void editorTrap(Editor& ed, const ZebError& error) {
    Platform& p = ed.platform;
    reportError(error, p);
    p.print("Error.  Press any key.");
    p.waitKey(true);

    const double now = p.timer();
    if (std::fabs(now - ed.st.lastErrorTime) < 5.0) {
        p.newline();
        p.printLine("Two errors found in < 5 seconds.");
        p.printLine("Please attempt to reproduce and then report cause");
        p.print("Press any key to save model in ZEBSALVE.ZEM and quit.");
        p.keyboard.discard(1);
        p.waitKey(false);
        p.newline();
        const bool saved = crashSave(ed.model, p);
        throw ProgramExit(saved ? 2 : 3);
    }
    ed.st.lastErrorTime = now;
    ed.backToGraphics();
}

}  // namespace zeb
