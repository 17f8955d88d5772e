// Conversion of measured doubles to integers that is defined for every input.
#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

// Truncates `value` toward zero into Int, clamping it to Int's range (infinities included);
// NaN, which has no integer value, gives `nan_value`, normally the caller's invalid marker.
template <typename Int>
Int saturating_cast(double value, Int nan_value) noexcept {
    static_assert(std::is_integral_v<Int> && !std::is_same_v<Int, bool>,
                  "saturating_cast converts to an integer type");
    using limits = std::numeric_limits<Int>;
    if (std::isnan(value)) return nan_value;
    // Every minimum is exact as a double. The maximum of a 64-bit type rounds up to a power
    // of two that is itself out of range, hence >= for the upper bound.
    if (value <= static_cast<double>(limits::min())) return limits::min();
    if (value >= static_cast<double>(limits::max())) return limits::max();
    return static_cast<Int>(value);
}
