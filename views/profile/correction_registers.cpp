#include "views/profile/correction_registers.h"

#include <cmath>
#include <limits>

namespace correctionRegisters {

double areaEdge(std::int32_t stored, double halfWidth, double fallback) {
    const double mm = stored / unitsPerOne;
    return stored != 0 && mm < halfWidth ? mm : fallback;
}

std::optional<std::int32_t> toUnits(double v) {
    const double units = std::trunc(v * unitsPerOne);
    constexpr double largest = std::numeric_limits<std::int32_t>::max();
    // Symmetric, so that a value and its negative are refused alike.
    if (!std::isfinite(units) || std::abs(units) > largest) return std::nullopt;
    return static_cast<std::int32_t>(units);
}

}  // namespace correctionRegisters
