// Numbers in SVG attributes: user units (millimetres) to a thousandth, through
// the one number formatter, without the sign position's blank and never in
// exponent form.
#pragma once

#include <string>

namespace zeb {

std::string svgNumber(double v);

}  // namespace zeb
