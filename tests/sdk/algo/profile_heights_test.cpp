/*
 * Checks the two vector kernels that turn sensor distances into heights. distances_to_heights
 * overwrites each distance with the reference minus the distance, or with the invalid value when
 * the distance is below zero; it is passed a scratch buffer. heights_x100 scales heights by 100
 * into int32 and must match saturating_cast element by element, including its fallback value.
 */
#include "sdk/algo/profile_heights.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "sdk/algo/saturating_cast.h"
#include "support/not_finite.h"

namespace {

TEST(DistancesToHeights, InvalidBelowZeroAndTheReferenceMinusTheRestBitForBit) {
    // The inputs cover both zeros, denormal-sized values, infinities and NaN. 60000 -
    // 59999.99609375 gives 0.00390625 exactly, -0.0 is not below zero so it gives 60000, and +inf
    // gives -inf.
    const std::vector<double> distances = {-1.0,  -1e-300, -0.0, 0.0,  1e-300, 59999.99609375,
                                           60000, 80000,   inf,  -inf, nan};
    std::vector<double> z = distances;
    std::vector<double> scratch(z.size());
    distances_to_heights(z.data(), static_cast<int>(z.size()), 60000.0, -9999000.0, scratch.data());
    for (std::size_t i = 0; i < z.size(); ++i) {
        const double expected = distances[i] < 0 ? -9999000.0 : 60000.0 - distances[i];
        // memcmp compares the bit patterns, so a NaN result counts as equal to the expected NaN,
        // where EXPECT_EQ on doubles would always fail.
        EXPECT_EQ(std::memcmp(&z[i], &expected, sizeof expected), 0)
            << "distance " << distances[i] << " gave " << z[i];
    }
}

TEST(HeightsX100, TruncatesAndSaturatesAsTheScalarCast) {
    const std::vector<double> heights = {0.0,          -0.0,        12.345678,   -12.345678,
                                         -9999000.0,   21474836.47, 21474836.48, -21474836.48,
                                         -21474836.49, 1e300,       -1e300,      inf,
                                         -inf,         nan,         0.009999,    -0.009999};
    // The 7 marks any slot the kernel fails to write. -9999000 x 100 equals the fallback
    // -999900000, and 0.009999 x 100 = 0.9999 truncates to 0.
    std::vector<std::int32_t> out(heights.size(), 7);
    heights_x100(heights.data(), static_cast<int>(heights.size()), -999900000, out.data());
    for (std::size_t i = 0; i < heights.size(); ++i) {
        EXPECT_EQ(out[i], saturating_cast<std::int32_t>(heights[i] * 100.0, -999900000))
            << "height " << heights[i];
    }
    EXPECT_EQ(out[4], -999900000);   // the invalid height
    EXPECT_EQ(out[13], -999900000);  // NaN
}

}  // namespace
