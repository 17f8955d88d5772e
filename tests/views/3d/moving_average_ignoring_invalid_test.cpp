/*
 * Checks movingAverageIgnoringInvalid, which averages each valid entry in place over a window
 * around it. Invalid entries are left as they are and never enter a mean. An odd window acts as
 * the next even one. A window of zero or less, or one longer than the vector, leaves the values
 * unchanged.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "support/invalid_height.h"
#include "views/3d/moving_average_ignoring_invalid.h"

namespace {

struct AverageCase {
    const char* what;
    std::vector<float> values;
    int window;
    std::vector<float> expected;
};

TEST(MovingAverageIgnoringInvalid, EvenWindowsWithClampedEnds) {
    // Window 4 spans i - 2 ... i + 1, window 2 spans i - 1 ... i; indices clamp to the ends.
    const std::vector<float> ramp{1, 2, 3, 4, 5, 6};
    const std::vector<float> byFour{1.25f, 1.75f, 2.5f, 3.5f, 4.5f, 5.25f};
    const std::vector<float> byTwo{1, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f};
    const AverageCase cases[] = {
        {"window 4", ramp, 4, byFour},
        {"window 3 acts as 4", ramp, 3, byFour},
        {"window 2", ramp, 2, byTwo},
        {"window 1 acts as 2", ramp, 1, byTwo},
        {"invalid values stay and never enter a mean", {1, I, 3, 5, I, 7}, 2, {1, I, 3, 4, I, 7}},
        {"invalid neighbours leave fewer samples", {2, I, I, 8, 4, 6}, 4, {2, I, I, 6, 6, 6}},
        {"shorter than the window", {1, 2, 3}, 4, {1, 2, 3}},
        {"shorter than the window once made even", {1, 2, 3}, 3, {1, 2, 3}},
        {"window 0", ramp, 0, ramp},
        {"negative window", ramp, -5, ramp},
        {"empty", {}, 2, {}},
    };
    for (const AverageCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> values = c.values;
        movingAverageIgnoringInvalid(values, c.window, I);
        EXPECT_THAT(values, testing::Pointwise(testing::FloatEq(), c.expected));
    }
}

TEST(MovingAverageIgnoringInvalid, LongVectorMatchesTheWindowMeans) {
    // Integers keep every sum exact, so the running sums must give the plain window means.
    std::vector<float> values(200);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Every seventh value is invalid, so each 10-wide window still keeps at least 8 valid
        // samples and count never reaches zero.
        values[i] = (i % 7 == 3) ? I : static_cast<float>((i * 37) % 23);
    }
    const std::vector<float> original = values;
    movingAverageIgnoringInvalid(values, 10, I);
    const int n = static_cast<int>(values.size());
    for (int i = 0; i < n; ++i) {
        if (original[i] == I) {
            EXPECT_EQ(values[i], I);
            continue;
        }
        double sum = 0;
        int count = 0;
        // For window 10 that is i - 5 to i + 4, the same even-window span as above.
        for (int j = i - 5; j <= i + 4; ++j) {
            // Clamped indices repeat the end values, so they weigh more near the ends, as in the
            // first test.
            const float v = original[std::min(std::max(j, 0), n - 1)];
            if (v != I) {
                sum += v;
                ++count;
            }
        }
        EXPECT_FLOAT_EQ(values[i], static_cast<float>(sum / count)) << "index " << i;
    }
}

}  // namespace
