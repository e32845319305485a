// ZEBPLOT: converts one model file into an HPGL plotter file (.hpg).
//
// One run: the start-up options, the two file-name questions, the preview
// (which resolves the wires), the plot, the report. ZEBPLOT traps no errors:
// a file error ends the run with the error's message and number.
#pragma once

#include <string>
#include <vector>

#include "base/exit_status.h"
#include "core/command_line.h"

namespace zeb {

class Console;

// The file names the dialog settles on. The rules about "." look at the last
// path component only (after the last "/"; a "\" is part of the name).
// `loadname` up to and including the first "." of its last path component.
std::string baseName(const std::string& loadname);
// HPGL name: empty -> basename + "hpg"; no "." in the last path component -> ".hpg" added.
std::string completeHpglName(const std::string& answer, const std::string& basename);

// The command line: "zebplot [OPTIONS] [MODEL [OUTPUT]]", --help, --version.
ProgramInfo zebplotProgram();

// Runs the whole program. `args` are the command-line arguments (without the
// program name); a model and an output name among them answer the two
// questions (shown as if typed). Questions and messages go through `console`.
int runZebplot(const std::vector<std::string>& args, Console& console);

}  // namespace zeb
