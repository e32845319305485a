// ZEBTF: the transfer functions of a model file's diagram on standard output.
//   zebtf [OPTIONS] MODEL
// The word that does not begin with "-" names the model; the option string
// that all programs share is read from the whole line (-# for the model size
// above all).
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "core/command_line.h"

namespace zeb {

struct DiagramTransfer;

// What the program adds from the layers above the analysis (the response
// plots): flags taken out of the command line before it is read, lines
// after the text, members of each function's JSON object, and files written
// from the transfer functions. Every part may be left empty.
struct ZebtfAdditions {
    std::string help;                // the help lines of its flags
    std::vector<std::string> flags;  // its --flags
    // Takes its flags out of `args`; false with `error` for a wrong one.
    std::function<bool(std::vector<std::string>& args, std::string& error)> takeFlags;
    std::function<std::vector<std::string>(const DiagramTransfer&)> moreText;
    // The members added to each function's JSON object, one string a function.
    std::function<std::vector<std::string>(const DiagramTransfer&)> moreJson;
    // Writes its files (never over the model file); returns what went wrong, a line each.
    std::function<std::vector<std::string>(const DiagramTransfer&, const std::string& modelFile)> writeFiles;
};

ProgramInfo zebtfInfo(const ZebtfAdditions& additions = {});

// Prints the text on `out`; a refusal or a file error goes to `err` (and
// the model reader's messages to standard error). Returns the exit status.
int runZebtf(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const ZebtfAdditions& additions = {});

}  // namespace zeb
