/*
 * Maps a height to a 16-bit code within a fixed micrometre range, and gives the size of one code
 * step.
 */
#include "sdk/algo/height_code16.h"

namespace {
constexpr double units_per_um = 100.0;
constexpr double highest_code = 65535.0;
constexpr double code_count = 65536.0;
}  // namespace

// Doubles keep the span of any two int32 limits exact.
height_code16::height_code16(std::int32_t low_um, std::int32_t high_um)
    : low_um(low_um), high_um(high_um) {}

std::uint16_t height_code16::code(std::int32_t height) const {
    const double um = height / units_per_um;
    if (um < low_um || um > high_um) return 0;
    // Example: a range of 1000 to 2000 and a height of 150000 give 1500 µm, a share of 0.5, and
    // 0.5 times 65535 is 32767.5, truncated to 32767.
    return static_cast<std::uint16_t>((um - low_um) / (high_um - low_um) * highest_code);
}

double height_code16::step_um() const { return (high_um - low_um) / code_count; }
