// Runs of text (typeset/settext.h) as the content of an SVG <text> element.
#pragma once

#include <string>

#include "typeset/settext.h"

namespace zeb {

// The runs as character data and <tspan> elements, for a <text> element of
// `fontSize` user units whose own style is upright and regular. A run that
// differs from that style, or from the baseline the run before it ended on,
// is a <tspan>: its size absolute, its baseline moved by "dy" (y grows
// downward in SVG, and every later character stays on the moved baseline, so
// the next run moves back). "dy" rather than "baseline-shift", which not every
// browser follows.
std::string textMarkup(const TextRuns& runs, double fontSize);

}  // namespace zeb
