/*
 * Builds the help and version texts and settles, before a program's own work, whether the command
 * line already decides its exit status. answerStandardFlags walks the words from left to right,
 * and the first standard or unknown long flag ends the walk with a status. Only when none does are
 * the names from fileNames counted, so a help request wins over too many names. An empty result
 * lets the program run.
 */
#include "core/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ostream>

#include "base/exit_status.h"

#ifndef ZEB_VERSION
#define ZEB_VERSION "0.0"
#endif

namespace zeb {

namespace {

constexpr const char* SharedOptionTable =
    "Options shared by all programs (one string, anywhere on the line; a number\n"
    "follows its option without a blank, as in -#300):\n"
    "  -cg -hc -em -ec     display: CGA/Hercules mono, Hercules colour, EGA/VGA mono,\n"
    "                      EGA colour (default -cg)\n"
    "  -AMn -AFn -ABn      text screen mode, foreground, background\n"
    "  -GMn -GFn -GBn      graphics screen mode, foreground, background\n"
    "  -CC                 set colours with a colour statement as well\n"
    "  -Xn, -Yn            default block half-width and half-height (8, 5)\n"
    "  -#n                 capacity of the model tables, 50 to 32000 (200)\n"
    "  -TT                 do not ask for typesetting (Set) texts\n"
    "  -OO                 hide block texts, draw labels as boxes\n";

// Cuts at the first "=", so "--a=b=c" gives "--a"; a word without one comes back whole.
std::string flagName(const std::string& arg) {
    const auto eq = arg.find('=');
    return eq == std::string::npos ? arg : arg.substr(0, eq);
}

}  // namespace

const char* toolVersion() { return ZEB_VERSION; }

std::string versionLine(const ProgramInfo& info) { return info.name + " " + toolVersion(); }

std::string helpText(const ProgramInfo& info) {
    std::string text = "usage: " + info.usage + "\n" + info.summary + "\n\n";
    if (!info.ownOptions.empty()) text += info.ownOptions + "\n";
    text += "  --help              show this help and end\n"
            "  --version           show the version and end\n\n";
    // The table is a plain char pointer, so it has to become a string before "\n" can be added.
    if (info.sharedOptions) text += std::string(SharedOptionTable) + "\n";
    text += ExitStatusTable;
    text += info.moreStatuses;
    text += "\nThe manual: man " + info.name + " (the model file: man 5 zem).\n";
    return text;
}

// A lone "-" and an empty word are dropped before "--" but kept after it, where a second "--" is a
// name too.
std::vector<std::string> fileNames(const std::vector<std::string>& args) {
    std::vector<std::string> names;
    bool afterDashes = false;
    for (const std::string& arg : args) {
        if (!afterDashes && arg == "--") {
            afterDashes = true;
        } else if (afterDashes || (!arg.empty() && arg[0] != '-')) {
            names.push_back(arg);
        }
    }
    return names;
}

std::optional<int> answerStandardFlags(const ProgramInfo& info, const std::vector<std::string>& args,
                                       std::ostream& out, std::ostream& err) {
    for (const std::string& arg : args) {
        if (arg == "--") break;
        if (arg.rfind("--", 0) != 0) continue;
        const std::string flag = flagName(arg);
        if (flag == "--help" || flag == "--version") {
            // Cleared so that a failed write does not report an error left by an earlier call.
            errno = 0;
            // The flush pushes buffered text out now, so a write failure shows in the stream test
            // that follows.
            out << (flag == "--help" ? helpText(info) : versionLine(info) + "\n") << std::flush;
            if (out) return ExitWritten;
            // A full disk or device: an output that cannot be written is a failure.
            const int e = errno;
            err << info.name << ": standard output cannot be written" << (e ? std::string(": ") + std::strerror(e) : "")
                << "\n";
            return ExitError;
        }
        // Entries of longFlags must carry their dashes and no "=": "--scale=3" is looked up as
        // "--scale", its value unchecked.
        if (std::find(info.longFlags.begin(), info.longFlags.end(), flag) == info.longFlags.end()) {
            err << info.name << ": unknown option " << flag << "\n"
                << "usage: " << info.usage << "\n";
            return ExitUsage;
        }
    }
    if (info.mostNames >= 0) {
        const std::vector<std::string> names = fileNames(args);
        // The cast relies on the test for a negative limit above. With mostNames 2 and three
        // names, names[2], the first one too many, is reported.
        if (names.size() > static_cast<size_t>(info.mostNames)) {
            err << info.name << ": too many file names: " << names[static_cast<size_t>(info.mostNames)]
                << "\n"
                << "usage: " << info.usage << "\n";
            return ExitUsage;
        }
    }
    return std::nullopt;
}

}  // namespace zeb
