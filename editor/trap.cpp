// The editor's error trap: the common report, then "Error.  Press any key."
// with the key left for the command loop, and the guard against error loops:
// a second error within five seconds of the last survived one saves the model
// to "zebsalve.zem" and ends the program.
//
// The crash save is the last chance for the drawing, so a "zebsalve.zem" that
// cannot be written (read-only, a folder of that name) does not end it: the
// model goes to a name of this process's own, and standard error says where.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/exit_status.h"
#include "core/errortrap.h"
#include "core/model.h"
#include "core/modelfile.h"
#include "core/numfmt.h"
#include "editor/commands.h"
#include "editor/editor.h"
#include "platform/files.h"
#include "platform/locations.h"

namespace zeb {

namespace {

constexpr const char* CrashFile = "zebsalve.zem";
// The status of a run that ended by the crash save and saved the model.
constexpr int ExitCrashSaved = 2;

// "zebsalve.zem", then names that hold the process id, which no other running
// program uses: beside it first, then in the temporary folder (for a folder
// that cannot be written at all).
std::vector<std::string> crashFileNames() {
    std::vector<std::string> names = {CrashFile};
    const char* tmp = std::getenv("TMPDIR");
    const std::string tmpFolder = tmp && *tmp ? tmp : "/tmp";
    const std::string pid = std::to_string(::getpid());
    for (const std::string& folder : {std::string(), tmpFolder + "/"}) {
        for (int n = 0; n < 5; ++n) {
            names.push_back(folder + "zebsalve-" + pid + (n ? "-" + std::to_string(n) : "") + ".zem");
        }
    }
    return names;
}

// A file, a folder, or a link (even one that leads nowhere).
bool taken(const std::string& name) {
    struct stat st {};
    return ::lstat(name.c_str(), &st) == 0;
}

}  // namespace

std::string crashSave(Model& model, Console& console) {
    tidyForSave(model);
    for (const std::string& name : crashFileNames()) {
        // A second name is never one that is there already.
        if (name != CrashFile && taken(name)) continue;
        // An error inside the crash save is reported and moves on to the next
        // name; it never enters the trap again, so the program cannot loop here.
        try {
            saveModel(model, name, console);
            if (name != CrashFile) console.printLine("The model was saved in " + name + ".");
            return name;
        } catch (const ZebError& e) {
            try {
                reportError(e, console);
            } catch (...) {
            }
            closeAllFiles();
        }
    }
    try {
        console.printLine("The model could not be saved in ZEBSALVE.ZEM.");
    } catch (...) {
    }
    return {};
}

void editorTrap(Editor& ed, const ZebError& error) {
    Platform& p = ed.platform;
    if (loc::isOutputLocation(error.location())) ed.st.outputFailed = true;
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
        const std::string saved = crashSave(ed.model, p);
        if (saved.empty()) {
            std::fprintf(stderr, "zebedit: two errors within five seconds; the model could not be saved\n");
            throw ProgramExit(ExitError);
        }
        std::fprintf(stderr, "zebedit: two errors within five seconds; the model was saved to %s\n",
                     saved.c_str());
        throw ProgramExit(ExitCrashSaved);
    }
    ed.st.lastErrorTime = now;
    ed.backToGraphics();
}

}  // namespace zeb
