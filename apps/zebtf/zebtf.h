// ZEBTF: the transfer functions of a model file's diagram on standard output.
//   zebtf [OPTIONS] MODEL
// The word that does not begin with "-" names the model; the option string
// that all programs share is read from the whole line (-# for the model size
// above all).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "core/command_line.h"

namespace zeb {

ProgramInfo zebtfInfo();

// Prints the text on `out`; a refusal or a file error goes to `err` (and
// the model reader's messages to standard error). Returns the exit status.
int runZebtf(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace zeb
