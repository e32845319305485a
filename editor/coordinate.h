// Model coordinates as the element table holds them.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

namespace zeb {

// A value rounded to a model coordinate, or nothing when it does not fit a
// table column.
inline std::optional<int16_t> modelCoordinate(double v) {
    const double r = std::nearbyint(v);
    if (!std::isfinite(r) || r < -32767.0 || r > 32767.0) return std::nullopt;
    return static_cast<int16_t>(r);
}

}  // namespace zeb
