// The diagram's transfer functions as the response plots take them, and the
// choice of pairs (--pair yJ/uI or by labels, y/r).
#pragma once

#include <string>
#include <vector>

#include "analysis/transfer_functions.h"
#include "plot/metrics.h"

namespace zeb {

// One function of the diagram, measured, and which output and input it joins.
struct ShownPair : MeasuredSystem {
    int output = 0, input = 0;
};

// Every function of the diagram in the order of the text, named as the text
// names it, each measured once.
std::vector<ShownPair> responsePairs(const DiagramTransfer& transfer);

// The pairs `wanted` names ("y2/u1", or a name as the text gives it), in the
// order asked; all of them when `wanted` is empty. A name that matches no
// pair is returned in `unknown`.
std::vector<ShownPair> choosePairs(const std::vector<ShownPair>& all, const std::vector<std::string>& wanted,
                                   std::string& unknown);

std::vector<MeasuredSystem> systemsOf(const std::vector<ShownPair>& pairs);

}  // namespace zeb
