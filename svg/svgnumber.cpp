#include "svg/svgnumber.h"

#include <cmath>

#include "picture/numforms.h"

namespace zeb {

std::string svgNumber(double v) {
    double rounded = std::round(v * 1000) / 1000;
    if (rounded == 0) rounded = 0;  // no "-0"
    std::string s = fixedStringForm(rounded);
    if (!s.empty() && s.front() == ' ') s.erase(0, 1);
    return s;
}

}  // namespace zeb
