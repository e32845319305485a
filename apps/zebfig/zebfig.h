// ZEBFIG: one model to the figures that papers and web pages use, without a
// question: `zebfig [OPTIONS] MODEL -o OUTPUT [-o OUTPUT ...]`, the format of
// each output from its extension (fig/formats.h).
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "scene/figure.h"

namespace zeb {

class Console;
struct ProgramInfo;

// What the command line asks for.
struct FigureRequest {
    std::string model;
    std::vector<std::string> outputs;
    FigureOptions figure;
    std::optional<double> scale;  // --scale: millimetres per model unit
    std::optional<double> width;  // --width: millimetres
    double texTimeout = 60;       // --tex-timeout: seconds each TeX run may take
    std::string optionString;     // the shared option string (-ec, -#2000, ...)
};

const ProgramInfo& zebfigInfo();

// Reads the arguments (without the program name); a wrong command line gives
// its message in `error` and nothing.
std::optional<FigureRequest> parseFigureRequest(const std::vector<std::string>& args, std::string& error);

// Runs the whole program: messages go to `err`, --help and --version to
// `out`; `console` is where an output named "con" goes. Returns the exit status.
int runZebfig(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, Console& console);

}  // namespace zeb
