// What ZEBTF adds from the response plots: its flags, the step metrics and
// margins after the text, the JSON members and the figures.
#pragma once

#include "apps/zebtf/zebtf.h"
#include "plot/zebtf_plots.h"

namespace zeb {

// The flags, lines, JSON members and figures of plot/zebtf_plots.h as ZEBTF's
// additions; the flags read fill `request`, which must outlive the run.
ZebtfAdditions responseAdditions(PlotRequest& request);

}  // namespace zeb
