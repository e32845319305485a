// What every program answers before it starts its own work: --help, --version
// and the refusal of a long flag it does not know. The option string shared by
// all programs (-ec, -#2000, ...) is left to the options reader.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace zeb {

struct ProgramInfo {
    std::string name;                     // "zeblat": the command and the manual page
    std::string usage;                    // "zeblat [OPTIONS] [MODEL [OUTPUT]]"
    std::string summary;                  // one or two lines on what the program does
    std::string ownOptions;               // help lines of the program's own flags, or empty
    std::vector<std::string> longFlags;   // the program's own --flags besides --help and --version
    bool sharedOptions = true;            // takes the option string of all programs
    int mostNames = -1;                   // file names it takes (MODEL, OUTPUT); -1: no limit
    std::string moreStatuses;             // lines after the exit statuses of all programs, or empty
};

// The version of the whole tool set, from the build.
const char* toolVersion();

// "zeblat 2.0"
std::string versionLine(const ProgramInfo& info);

// Usage, summary, the program's own flags, the shared option table, the exit
// statuses and where the manual is.
std::string helpText(const ProgramInfo& info);

// The words of the command line that name files: those that do not begin
// with "-", and every word after "--". The option string is read from the
// whole line all the same (an option is found inside a name too).
std::vector<std::string> fileNames(const std::vector<std::string>& args);

// The status to end with when the command line asked for help or the version
// (text on `out`, status 0), or holds a --flag the program does not know or
// more file names than it takes (one line and the usage on `err`, status 2);
// nothing when the program should run. A flag taking a value may be written
// "--flag=value".
std::optional<int> answerStandardFlags(const ProgramInfo& info, const std::vector<std::string>& args,
                                       std::ostream& out, std::ostream& err);

}  // namespace zeb
