/*
 * Checks saturating_cast from double to integer types: finite values truncate toward zero, values
 * past the target's range and infinities clamp to its nearest limit, and NaN yields the caller's
 * fallback value.
 */
#include "sdk/algo/saturating_cast.h"
#include "support/not_finite.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

TEST(SaturatingCast, TruncatesTowardZeroAndClampsToInt32) {
    // The NaN fallback; a finite -999900000.0 also comes out as this value, so a result equal to
    // it does not by itself mean NaN.
    constexpr int32_t marker = -999900000;
    constexpr int32_t lowest = std::numeric_limits<int32_t>::min();
    constexpr int32_t highest = std::numeric_limits<int32_t>::max();
    const struct {
        double value;
        int32_t expected;
    } cases[] = {
        {1234.5678, 1234},
        {-1234.5678, -1234},
        {-999900000.0, -999900000},
        {0.999, 0},
        {-0.999, 0},
        {2147483647.0, highest},
        {2147483647.9, highest},
        {2147483648.0, highest},
        {3e9, highest},
        {-2147483648.0, lowest},
        {-2147483649.5, lowest},
        {-3e9, lowest},
        {inf, highest},
        {-inf, lowest},
        {nan, marker},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(saturating_cast<int32_t>(c.value, marker), c.expected) << c.value;
    }
}

TEST(SaturatingCast, ClampsToTheRangeOfSmallAndWideTypes) {
    // 255.9 truncates to 255 inside the range, while 256.0 lies past it and clamps to the same
    // value.
    EXPECT_EQ(saturating_cast<unsigned char>(255.9, 0), 255);
    EXPECT_EQ(saturating_cast<unsigned char>(256.0, 0), 255);
    EXPECT_EQ(saturating_cast<unsigned char>(-0.5, 0), 0);
    EXPECT_EQ(saturating_cast<unsigned char>(-3.0, 0), 0);
    EXPECT_EQ(saturating_cast<unsigned char>(nan, 7), 7);

    // 2^63 is the first double beyond the 64-bit maximum.
    EXPECT_EQ(saturating_cast<int64_t>(9223372036854775808.0, 0),
              std::numeric_limits<int64_t>::max());
    // -2^63 is exactly the 64-bit minimum, so it is in range rather than clamped.
    EXPECT_EQ(saturating_cast<int64_t>(-9223372036854775808.0, 0),
              std::numeric_limits<int64_t>::min());
    EXPECT_EQ(saturating_cast<int64_t>(9.2e18, 0), 9200000000000000000LL);
    EXPECT_EQ(saturating_cast<uint64_t>(2e19, 0), std::numeric_limits<uint64_t>::max());
}

}  // namespace
