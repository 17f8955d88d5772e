/*
 * Checks height_code16, which maps heights in hundredths of a micrometre onto 16-bit codes across
 * a range given in micrometres. Codes are truncated to the code below, and heights outside the
 * range give 0; step_um is the range divided by 65536.
 */
#include "sdk/algo/height_code16.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

TEST(HeightCode16, SpreadsTheRangeOverAllCodesAndZeroesWhatLiesOutside) {
    const height_code16 coder(0, 1000);  // µm; heights below in 0.01 µm
    const struct {
        std::int32_t height;
        std::uint16_t expected;
    } cases[] = {
        {0, 0},           // low end
        {100000, 65535},  // high end
        {25000, 16383},   // 0.25 x 65535 = 16383.75
        {50000, 32767},   // 32767.5
        {-1, 0},          // just below
        {100001, 0},      // just above: the hundredths count
    };
    for (const auto& c : cases) EXPECT_EQ(coder.code(c.height), c.expected) << c.height;
    EXPECT_DOUBLE_EQ(coder.step_um(), 1000.0 / 65536.0);
}

TEST(HeightCode16, TheWidestRangeDoesNotOverflow) {
    constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t highest = std::numeric_limits<std::int32_t>::max();
    // This span of 2^32 - 1 micrometres needs more than 32 bits, yet the code for 0 still lands in
    // the middle.
    const height_code16 coder(lowest, highest);
    // 2^31 / (2^32 - 1) x 65535 = 32767.500008
    EXPECT_EQ(coder.code(0), 32767);
    EXPECT_DOUBLE_EQ(coder.step_um(), 4294967295.0 / 65536.0);
}

}  // namespace
