/*
 * Checks the sdk_tools smoothing kernels on short hand-traced profiles. The spatial median and
 * mean are checked for how they adjust the window, and for reading or writing only count values.
 * The temporal median is checked for how it rewrites a profile_history and what it writes to
 * output. Expected values pass through f where the kernel returns them rounded through float.
 */
#include "sdk/algo/profile_smoothing.h"

#include <gtest/gtest.h>

#include <vector>

#include "sdk/net/sdk_tools.h"

namespace {

// Values the way a double that went through single precision holds them.
double f(double value) { return static_cast<float>(value); }

// Each case gives input values, how many of them the kernel may touch, the window and the expected
// whole vector.
struct step_case {
    std::vector<double> values;
    int count;
    int window;
    std::vector<double> expected;
};

TEST(ProfileSmoothingMedian, AdjustsTheWindowAndTouchesOnlyCountValues) {
    // With count 3 and window 3, index 1 becomes median(9, 1, 5) = 5 and indices 3..6 stay as they
    // were.
    const step_case cases[] = {
        {{5, -1, 5, 5}, 4, 0, {5, -1, 5, 5}},
        {{5, -1, 5, 5}, 4, 1, {5, -1, 5, 5}},
        // 2 is raised to 3.
        {{5, -1, 5, 5}, 4, 2, {5, 5, 5, 5}},
        {{5, -1, 5, 5}, 4, 3, {5, 5, 5, 5}},
        // 4 is raised to 5.
        {{9, 1, 5, 3, 7, 2, 8}, 7, 4, {9, 5, 5, 3, 5, 7, 8}},
        {{9, 1, 5, 3, 7, 2, 8}, 3, 3, {9, 5, 5, 3, 7, 2, 8}},
        // A window longer than the profile leaves it alone.
        {{9, 1, 5}, 3, 512, {9, 1, 5}},
    };
    for (const step_case& c : cases) {
        std::vector<double> values = c.values;
        sdk_tools::median_smooth(values.data(), c.count, c.window);
        EXPECT_EQ(values, c.expected) << "count " << c.count << ", window " << c.window;
    }
}

TEST(ProfileSmoothingMean, AdjustsTheWindowAndTouchesOnlyCountValues) {
    // Window 2 averages each value with the one before it: (1 + 2) / 2 = 1.5 and (2 + 3) / 2 =
    // 2.5. In the last case, reading the 100 would make index 5 (3 + 3 + 3 + 100) / 4 = 27.25
    // rather than 3.
    const step_case cases[] = {
        {{1, 2, 3}, 3, 0, {1, 2, 3}},
        {{1, 2, 3}, 3, 1, {1, 2, 3}},
        {{1, 2, 3}, 3, 2, {1, 1.5, 2.5}},
        // 3 is raised to 4 instead of reaching the kernel's odd-window exception.
        {{3, 3, 0, 3, 3, 3}, 6, 3, {3, 3, 0, 2.25, 2.25, 3}},
        {{3, 3, 0, 3, 3, 3}, 6, 4, {3, 3, 0, 2.25, 2.25, 3}},
        // The last of count values reads itself beyond the end, not the value that follows.
        {{3, 3, 0, 3, 3, 3, 100}, 6, 4, {3, 3, 0, 2.25, 2.25, 3, 100}},
    };
    for (const step_case& c : cases) {
        std::vector<double> values = c.values;
        get_sdk_tools().mean_smooth(values.data(), c.count, c.window);
        EXPECT_EQ(values, c.expected) << "count " << c.count << ", window " << c.window;
    }
}

using history_t = profile_smoothing::profile_history;

TEST(ProfileSmoothingTemporalMedian, DepthThreeOverFourProfiles) {
    // Each entry is a profile of two points. Entry 1 becomes median(1.1, 9, 3.3) = 3.3 and
    // median(5, 1, 7) = 5. Output receives the filtered entry 2: median(9, 3.3, 4) = 4 and
    // median(1, 7, 2) = 2.
    history_t history = {{1.1, 5}, {9, 1}, {3.3, 7}, {4, 2}};
    std::vector<double> output(2, -1);
    sdk_tools::temporal_median(history, output.data(), 3);
    // Entries 1 and 2 take the medians of their neighbourhoods; 0 and 3 keep their values.
    const history_t expected = {{f(1.1), 5}, {f(3.3), 5}, {4, 2}, {4, 2}};
    EXPECT_EQ(history, expected);
    EXPECT_EQ(output, (std::vector<double>{4, 2}));
}

TEST(ProfileSmoothingTemporalMedian, FiltersTheStoredResultsAgainAtEveryCall) {
    // The first call uses the original neighbours, so entry 2 = median(9, 2, 8) = 8. The second
    // call reads the stored results, so entry 2 = median(2, 8, 3) = 3.
    history_t history = {{1}, {9}, {2}, {8}, {3}};
    std::vector<double> output(1, -1);
    sdk_tools::temporal_median(history, output.data(), 3);
    EXPECT_EQ(history, (history_t{{1}, {2}, {8}, {3}, {3}}));
    EXPECT_EQ(output[0], 8);
    sdk_tools::temporal_median(history, output.data(), 3);
    EXPECT_EQ(history, (history_t{{1}, {2}, {3}, {3}, {3}}));
    EXPECT_EQ(output[0], 3);
}

TEST(ProfileSmoothingTemporalMedian, ShortHistoryOrSmallDepthChangesNothing) {
    const struct {
        history_t history;
        int depth;
    } cases[] = {
        {{{1.1}, {9.9}}, 3},
        {{{1.1}, {9.9}, {2.2}}, 0},
        {{{1.1}, {9.9}, {2.2}}, 1},
    };
    // A history of two is shorter than depth 3, and depths 0 and 1 do nothing; in each case output
    // keeps its -7.
    for (const auto& c : cases) {
        history_t history = c.history;
        std::vector<double> output(1, -7);
        sdk_tools::temporal_median(history, output.data(), c.depth);
        EXPECT_EQ(history, c.history) << "depth " << c.depth;
        EXPECT_EQ(output[0], -7) << "depth " << c.depth;
    }
}

TEST(ProfileSmoothingTemporalMedian, EvenDepthOverAsManyProfilesOnlyRoundsToFloat) {
    // Depth 4 asks for a window of 5, longer than the four entries.
    history_t history = {{1.1}, {9.9}, {2.2}, {8.8}};
    std::vector<double> output(1, -7);
    sdk_tools::temporal_median(history, output.data(), 4);
    EXPECT_EQ(history, (history_t{{f(1.1)}, {f(9.9)}, {f(2.2)}, {f(8.8)}}));
    EXPECT_EQ(output[0], f(2.2));
}

TEST(ProfileSmoothingTemporalMedian, DepthFourOverFiveProfilesTakesTheMedianOfAll) {
    // A window of 5 spans all five entries: median(5, 1, 4, 2, 3) = 3 and median(0, 0, 0, 0, 9) =
    // 0.
    history_t history = {{5, 0}, {1, 0}, {4, 0}, {2, 0}, {3, 9}};
    std::vector<double> output(2, -7);
    sdk_tools::temporal_median(history, output.data(), 4);
    EXPECT_EQ(output, (std::vector<double>{3, 0}));
}

}  // namespace
