/*
 * Reads a flag's text as a positive number, and a width as that number times the factor of its
 * unit suffix.
 */
#include "fig/figure_width.h"

#include <cmath>
#include <exception>
#include <utility>

namespace zeb {

bool readPositive(const std::string& text, double& value) {
    try {
        size_t used = 0;
        value = std::stod(text, &used);
        // Comparing with `used` refuses trailing characters such as "12x". `value` may already be
        // overwritten when false is returned.
        return used == text.size() && std::isfinite(value) && value > 0;
    } catch (const std::exception&) {
        return false;
    }
}

bool readFigureWidth(const std::string& text, double& mm) {
    if (text == "column") {
        mm = 88;
        return true;
    }
    if (text == "page") {
        mm = 180;
        return true;
    }
    static const std::pair<const char*, double> units[] = {
        {"mm", 1.0}, {"cm", 10.0}, {"in", 25.4}, {"pt", 25.4 / 72.27}, {"bp", 25.4 / 72},
    };
    double factor = 1.0;
    std::string number = text;
    for (const auto& [unit, perUnit] : units) {
        const std::string u = unit;
        if (number.size() > u.size() && number.compare(number.size() - u.size(), u.size(), u) == 0) {
            number.resize(number.size() - u.size());
            factor = perUnit;
            break;
        }
    }
    double v = 0;
    if (!readPositive(number, v)) return false;
    // "3.5in" gives 3.5 * 25.4 = 88.9. "0.5cm" gives 5 and is refused, though `mm` then already
    // holds 5.
    mm = v * factor;
    return mm >= 10 && mm <= 5000;
}

}  // namespace zeb
