/*
 * Maps percent to drive counts and back. The constructor turns both volt ends into counts once and
 * keeps counts per percent. Both percent-to-counts paths share one helper that adds the low end,
 * truncates and clamps at the top. percent() inverts the mapping without truncating first.
 */
#include "sdk/api/laser_power_scale.h"

#include <cmath>

namespace {
constexpr double full_scale_volts = 5.0;
constexpr double full_scale_counts = 65535.0;
constexpr float percent_span = 100.0f;
constexpr double power_nudge = 0.9;

float counts_of(double volts) {
    return static_cast<float>(volts / full_scale_volts * full_scale_counts);
}
}  // namespace

// step_ is computed from low_ and high_, so it relies on their being declared before it. With 0 to
// 5 V: low_ 0, high_ 65535, step_ about 655.35.
laser_power_scale::laser_power_scale(double low_volts, double high_volts)
    : low_(counts_of(low_volts)),
      high_(counts_of(high_volts)),
      step_((high_ - low_) / percent_span) {}

std::uint32_t laser_power_scale::limit_counts(std::uint32_t percent) const {
    // With the 0 to 5 V scale, 50 percent gives about 32767.5, which truncates to 32767.
    return counts_above_low(std::trunc(static_cast<float>(percent) * step_));
}

std::uint32_t laser_power_scale::power_counts(std::uint32_t percent) const {
    // With the 0 to 5 V scale, 50 percent gives about 32767.5 + 0.9 = 32768.4, which truncates to
    // 32768. That reads back as 50, whereas 32767 would read back as 49.
    const double steps = static_cast<double>(static_cast<float>(percent) * step_) + power_nudge;
    return counts_above_low(static_cast<float>(std::trunc(steps)));
}

// Truncated sums stay in float, so a huge percent saturates instead of overflowing.
std::uint32_t laser_power_scale::counts_above_low(float steps) const {
    const float counts = std::trunc(steps + low_);
    // For example, 200 percent on a 0 to 5 V scale gives about 131070 counts, which is above
    // 65535, so 65534 is returned.
    if (counts > high_) return static_cast<std::uint32_t>(high_ - 1.0f);
    return static_cast<std::uint32_t>(counts);
}

std::int32_t laser_power_scale::percent(std::uint32_t counts) const {
    const float share = (static_cast<float>(counts) - low_) / (high_ - low_);
    const auto result = static_cast<std::int32_t>(static_cast<double>(share) * 100.0);
    // Truncates toward zero, so 32768 of 65535 (50.0008) reads as 50.
    return result == 0 ? 1 : result;
}
