// The numbers of the figure flags: zebfig's --width, --scale and
// --tex-timeout, and the response plots' --width, --time and --freq.
#pragma once

#include <string>

namespace zeb {

// A width of --width in millimetres: a number with a unit (mm, cm, in, pt as
// TeX's point, bp), a bare number in millimetres, or a named width: "column"
// (a column of a two-column journal page, 88 mm) or "page" (the text width,
// 180 mm); from 10 mm to 5 m. False for anything else.
bool readFigureWidth(const std::string& text, double& mm);

// The whole of `text` as a finite number above 0 (--scale, --tex-timeout,
// and the plots' --time and --freq bounds).
bool readPositive(const std::string& text, double& value);

}  // namespace zeb
