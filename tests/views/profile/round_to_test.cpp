/*
 * Checks that roundTo rounds x to n decimals with halves going away from zero, even where the
 * double lies just below the half, as 2.675 does. A negative n rounds to tens or hundreds, so 1250
 * to -2 gives 1300.
 */
#include "views/profile/round_to.h"

#include <gtest/gtest.h>

namespace {

TEST(RoundToTest, RoundsHalvesAwayFromZeroEvenWhenBinaryLeavesThemShort) {
    const struct {
        double x;
        std::int16_t n;
        double expected;
    } cases[] = {
        {2.674, 2, 2.67},   {2.675, 2, 2.68},   {2.676, 2, 2.68},   {-2.674, 2, -2.67},
        {-2.675, 2, -2.68}, {-2.676, 2, -2.68}, {1.0005, 3, 1.001}, {-1.0005, 3, -1.001},
        {7.4, 0, 7},        {7.5, 0, 8},        {-7.4, 0, -7},      {-7.5, 0, -8},
        {-7.6, 0, -8},      {0.0, 3, 0.0},      {0.0, 0, 0.0},      {123.456, 1, 123.5},
        {1250, -2, 1300},   {-0.0004, 3, -0.0},
    };
    for (const auto& c : cases) {
        // EXPECT_DOUBLE_EQ treats -0.0 and 0.0 as equal.
        EXPECT_DOUBLE_EQ(roundTo(c.x, c.n), c.expected) << c.x << " to " << c.n;
    }
}

}  // namespace
