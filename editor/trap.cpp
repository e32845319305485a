// The editor's error trap: the common report, then "Error.  Press any key."
// with the key left for the command loop, and the guard against error loops:
// a second error within five seconds of the last survived one saves the model
// to "zebsalve.zem" and ends the program.
//
// The crash save is the last chance for the drawing, and it never replaces
// an older rescue: "zebsalve.zem" is written only when no file of that name
// exists (another editor's rescue, perhaps written a moment ago). When it
// exists or cannot be written (read-only, a folder of that name) the model
// goes to a name of this process's own, created exclusively: in the current
// folder, then in $TMPDIR, then in /tmp. Standard error says where it went,
// or every place that was tried.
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
#include "platform/quiet_console.h"
#include "present/error_report.h"
#include "present/save.h"

namespace zeb {

namespace {

constexpr const char* CrashFile = "zebsalve.zem";
// The status of a run that ended by the crash save and saved the model.
constexpr int ExitCrashSaved = 2;
// Names of this process's own in each folder, for names that are taken.
constexpr int NamesPerFolder = 5;

// The folders the crash save may use, in order: the current one, $TMPDIR,
// /tmp ("" for the current folder; the others end in "/").
std::vector<std::string> crashFolders() {
    std::vector<std::string> folders = {""};
    const char* tmp = std::getenv("TMPDIR");
    for (std::string folder : {std::string(tmp ? tmp : ""), std::string("/tmp")}) {
        if (folder.empty()) continue;
        if (folder.back() != '/') folder += '/';
        bool known = false;
        for (const std::string& f : folders) known |= f == folder;
        if (!known) folders.push_back(folder);
    }
    return folders;
}

std::string ownName(const std::string& folder, int n) {
    return folder + "zebsalve-" + std::to_string(::getpid()) + (n ? "-" + std::to_string(n) : "") + ".zem";
}

// "zebsalve.zem", then in every folder the names that hold the process id,
// which no other running program uses.
std::vector<std::string> crashFileNames() {
    std::vector<std::string> names = {CrashFile};
    for (const std::string& folder : crashFolders()) {
        for (int n = 0; n < NamesPerFolder; ++n) names.push_back(ownName(folder, n));
    }
    return names;
}

// A file, a folder, or a link (even one that leads nowhere).
bool taken(const std::string& name) {
    struct stat st {};
    return ::lstat(name.c_str(), &st) == 0;
}

// "zebsalve.zem, zebsalve-PID.zem, /var/tmp/zebsalve-PID.zem or
// /tmp/zebsalve-PID.zem": the places tried, for the message that none took
// the model.
std::string placesTried() {
    std::vector<std::string> places = {CrashFile};
    for (const std::string& folder : crashFolders()) places.push_back(ownName(folder, 0));
    std::string text;
    for (size_t i = 0; i < places.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == places.size() ? " or " : ", ") + places[i];
    }
    return text;
}

}  // namespace

std::string crashSave(Model& model, Console& console) {
    tidyForSave(model);
    for (const std::string& name : crashFileNames()) {
        // A name that is there already is never written, "zebsalve.zem" least of all.
        if (taken(name)) continue;
        // An error inside the crash save is reported and moves on to the next
        // name; it never enters the trap again, so the program cannot loop here.
        try {
            saveModel(model, name, console, Existing::Keep);
            if (name != CrashFile) console.printLine("The model was saved in " + name + ".");
            return name;
        } catch (const ZebError& e) {
            try {
                reportError(e, console);
            } catch (...) {
            }
        }
    }
    try {
        console.printLine("The model could not be saved in ZEBSALVE.ZEM.");
    } catch (...) {
    }
    return {};
}

bool crashSaveAndSay(Model& model, Console& console, const std::string& why) {
    const std::string saved = crashSave(model, console);
    if (saved.empty()) {
        std::fprintf(stderr, "zebedit: %s; the model could not be saved to %s\n", why.c_str(),
                     placesTried().c_str());
        return false;
    }
    std::fprintf(stderr, "zebedit: %s; the model was saved to %s\n", why.c_str(), saved.c_str());
    return true;
}

bool saveOnTheWayOut(Model& model, const std::string& why) {
    QuietConsole quiet;
    return crashSaveAndSay(model, quiet, why);
}

int saveAfterSignal(Model& model, int signo) {
    return saveOnTheWayOut(model, "ended by a signal") ? 128 + signo : ExitError;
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
        const bool saved = crashSaveAndSay(ed.model, p, "two errors within five seconds");
        throw ProgramExit(saved ? ExitCrashSaved : ExitError);
    }
    ed.st.lastErrorTime = now;
    ed.backToGraphics();
}

}  // namespace zeb
