/*
 * Bundles the plot functions into one ZebtfAdditions value. takeFlags fills the caller's request
 * and writeFiles uses it later through the same captured reference, so the flags have to be taken
 * before the figures.
 */
#include "apps/zebtf/response_additions.h"

#include <string>
#include <vector>

namespace zeb {

ZebtfAdditions responseAdditions(PlotRequest& request) {
    ZebtfAdditions a;
    a.help = plotFlagsHelp();
    a.flags = plotFlagNames();
    a.takeFlags = [&request](std::vector<std::string>& args, std::string& error) {
        return takePlotFlags(args, request, error);
    };
    a.moreText = [](const DiagramTransfer& t) { return responseLines(t); };
    a.moreJson = responseJson;
    a.writeFiles = [&request](const DiagramTransfer& t, const std::string& modelFile) {
        return writePlotFigures(request, t, modelFile);
    };
    return a;
}

}  // namespace zeb
