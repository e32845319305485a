#include "svg/svgnumber.h"

#include <cmath>
#include <cstdlib>

#include "core/numfmt.h"

namespace zeb {

std::string svgNumber(double v) {
    // The formatter writes the whole number of thousandths exactly; the
    // point goes in three digits from the right. Formatting the rounded
    // value itself would bring back the binary fraction's noise
    // (69.4 -> "69.40000000000001").
    const long long thousandths = std::llround(v * 1000);
    std::string digits = compactForm(static_cast<double>(std::llabs(thousandths)));
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    std::string s = digits.substr(0, digits.size() - 3);
    std::string fraction = digits.substr(digits.size() - 3);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) s += "." + fraction;
    return thousandths < 0 ? "-" + s : s;
}

}  // namespace zeb
