// What ZEBTF adds for the responses: its plot flags, the step metrics and
// margins after the text, the JSON members of each function, and the
// figures.
//   --step OUT --impulse OUT --bode OUT --nyquist OUT   figures (.svg .tikz .pdf .eps)
//   --pair P          only pair P (yJ/uI or the text's name, y/r); repeatable
//   --time T          the time axis from 0 to T seconds
//   --freq LO:HI      the frequency axis from LO to HI rad/s
//   --width W         the figures' width as zebfig reads it (default 84 mm)
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/transfer_functions.h"
#include "plot/from_transfer.h"
#include "plot/ranges.h"

namespace zeb {

struct PlotRequest {
    std::vector<std::string> step, impulse, bode, nyquist;  // the figures' files, each flag's in the order given
    std::vector<std::string> pairs;
    std::optional<double> time;
    std::optional<FrequencyRange> freq;
    std::optional<double> widthMm;

    bool anyFigure() const { return !step.empty() || !impulse.empty() || !bode.empty() || !nyquist.empty(); }
};

// The flags above, taken out of `args` (the rest stays); false with `error`
// for a flag without its value or a value that is wrong.
bool takePlotFlags(std::vector<std::string>& args, PlotRequest& request, std::string& error);

// The help lines of the flags.
const char* plotFlagsHelp();
// The flags' names, for the command line's check of --flags.
std::vector<std::string> plotFlagNames();

// The lines after the transfer functions: every function but those that are
// 0, each line at most `width` columns. `pairs` are responsePairs' of the transfer.
std::vector<std::string> responseLines(const std::vector<ShownPair>& pairs, size_t width = 80);

// The members `"step": {...}, "margins": {...}` of each function, in order.
std::vector<std::string> responseJson(const std::vector<ShownPair>& pairs);

// Writes the requested figures, none over `modelFile`; returns what went
// wrong, one message each (empty when every figure was written).
std::vector<std::string> writePlotFigures(const PlotRequest& request, const std::vector<ShownPair>& pairs,
                                          const std::string& modelFile);

}  // namespace zeb
