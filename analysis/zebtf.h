// ZEBTF: the transfer functions of a model file's diagram on standard output.
//   zebtf [OPTIONS] MODEL
// The last argument is the model; the ones before it are the option string
// that all programs share (-# for the model size above all).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace zeb {

struct ProgramInfo;

const ProgramInfo& zebtfInfo();

// Prints the text on `out`; a refusal or a file error goes to `err` (and
// the model reader's messages to standard error). Returns the exit status.
int runZebtf(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace zeb
