// The exit statuses every program of the tool set ends with.
#pragma once

namespace zeb {

inline constexpr int ExitWritten = 0;     // the output was completely written (or the run succeeded)
inline constexpr int ExitError = 1;       // an error ended the run; nothing was written
inline constexpr int ExitEndOfInput = 2;  // the answers ran out
inline constexpr int ExitUsage = 2;       // a wrong command line (an unknown --flag)
inline constexpr int ExitNothing = 3;     // the user quit before converting

// The table as the programs' --help and the manuals show it.
inline constexpr const char* ExitStatusTable =
    "Exit status:\n"
    "  0  the output was written\n"
    "  1  an error ended the run (a file error, a damaged model, a refusal)\n"
    "  2  the answers ran out, or the command line was wrong\n"
    "  3  quit before converting\n";

}  // namespace zeb
