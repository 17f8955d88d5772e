// Whole pixel numbers for canvas coordinates that may lie arbitrarily far off the canvas.
#pragma once

#include <cmath>
#include <limits>

// Truncates toward zero and clamps into int's range, so a far-away point never overflows.
// The upper end is the largest float below INT_MAX: the canvas keeps pixels in floats, and
// such a float converts back to int without overflow. NaN, which names no pixel, gives 0.
inline int saturatingPixel(float value) noexcept {
    constexpr float lowest = static_cast<float>(std::numeric_limits<int>::min());  // -2^31
    constexpr int highest = 2147483520;                                            // 2^31 - 128
    if (std::isnan(value)) return 0;
    if (value <= lowest) return std::numeric_limits<int>::min();
    if (value >= static_cast<float>(highest)) return highest;
    return static_cast<int>(value);
}
