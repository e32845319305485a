// The step metrics and margins as the text of "V" and ZEBTF prints them
// (after the transfer functions), and as ZEBTF's JSON members.
//
//   y1/u1 step: rise time 0.819 s, settling time 4.04 s, overshoot 16.3 %,
//     peak 1.16 at 1.81 s, final value 1
//   y1/u1 margins: gain margin infinite (no phase crossover), phase margin
//     35.4 deg at 2.06 rad/s, delay margin 0.3 s, bandwidth 1.27 rad/s
//
// Numbers carry six significant digits (the JSON twelve). What is infinite or does not exist
// is said in words ("no final value: the response does not settle"), and
// so is a step response whose partial fractions cannot be summed in double
// precision ("not computed (poles too close together ...)").
#pragma once

#include <string>
#include <vector>

#include "plot/metrics.h"
#include "plot/system.h"

namespace zeb {

// The two lines of one function, each at most `width` columns, continued
// on lines indented by four blanks.
std::vector<std::string> responseText(const MeasuredSystem& g, size_t width = 80);

// The metrics' phrases one by one, for the narrow column beside a plot.
std::vector<std::string> stepPhrases(const StepMetrics& s);
std::vector<std::string> marginPhrases(const Margins& m);

// `"step": {...}, "margins": {...}` for the function's JSON object: numbers
// in seconds, rad/s, dB and degrees, "inf" where a value is infinite and null
// where it does not exist.
std::string responseJsonMembers(const MeasuredSystem& g);

// A number of the text: six significant digits in the readable form of the
// transfer functions ("0.5", "1.5e-06").
std::string metricNumber(double v);

}  // namespace zeb
