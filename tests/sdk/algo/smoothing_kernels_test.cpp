#include "sdk/algo/smoothing_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "plain_profile_chain.h"
#include "sdk/algo/line_laser_smoothing_kernels.h"

namespace {

Eigen::VectorXd doubles(const std::vector<double>& values) {
    return Eigen::Map<const Eigen::VectorXd>(values.data(), values.size());
}

std::vector<double> as_vector(const Eigen::VectorXd& values) {
    return {values.data(), values.data() + values.size()};
}

struct median_case {
    std::vector<double> values;
    int window;
    std::vector<double> expected;
};

// Small integers, so the single-precision forms must give exactly the same results.
const median_case median_cases[] = {
    // An isolated invalid point is removed; two invalid points out of three stay.
    {{5, -1, 5, 5}, 3, {5, 5, 5, 5}},
    {{5, -1, -1, 5}, 3, {5, -1, -1, 5}},
    // Window 5: the windows shrink symmetrically towards both ends.
    {{9, 1, 5, 3, 7, 2, 8}, 5, {9, 5, 5, 3, 5, 7, 8}},
    // An even window takes the upper middle value away from the ends.
    {{4, 1, 3, 2, 6, 5}, 4, {4, 3, 3, 3, 5, 5}},
    {{4, 1, 3, 2}, 4, {4, 3, 2, 2}},
    // Shorter than the window, or a window of one: nothing changes.
    {{3, 1, 2}, 5, {3, 1, 2}},
    {{3, 1, 2, 9}, 1, {3, 1, 2, 9}},
    {{3, 1, 2, 9}, 0, {3, 1, 2, 9}},
    {{}, 3, {}},
};

TEST(SmoothingKernelsMedian, DoubleAndBothFloatFormsAgreeWithTheTable) {
    for (const median_case& c : median_cases) {
        const std::string label = "window " + std::to_string(c.window) + ", " +
                                  std::to_string(c.values.size()) + " values";
        Eigen::VectorXd as_double = doubles(c.values);
        median_filter(as_double, c.window);
        EXPECT_EQ(as_vector(as_double), c.expected) << label;

        Eigen::VectorXf as_float = doubles(c.values).cast<float>();
        Eigen::VectorXf line_laser_form = as_float;
        median_filter(as_float, c.window);
        line_laser::median_filter(line_laser_form, c.window);
        EXPECT_EQ(as_vector(as_float.cast<double>()), c.expected) << label;
        EXPECT_EQ(as_vector(line_laser_form.cast<double>()), c.expected) << label;
    }
}

TEST(SmoothingKernelsMedian, EveryWindowTakesTheValuesFromBeforeThePass) {
    // A filter that read its own results would flatten this to ones.
    Eigen::VectorXd values = doubles({1, 9, 1, 9, 1, 9, 1});
    median_filter(values, 3);
    EXPECT_EQ(as_vector(values), (std::vector<double>{1, 1, 9, 1, 9, 1, 1}));
}

// Profiles that exercise the fast paths: runs of invalid points, zeros, many repeated values
// (ties decide which equal value a selection returns) and fine noise.
template <typename Scalar>
std::vector<Scalar> random_profile(std::mt19937& random, int n) {
    std::uniform_int_distribution<int> kind(0, 9), run(1, 12), level(0, 20);
    std::normal_distribution<double> noise(5000.0, 300.0);
    std::vector<Scalar> values;
    while (static_cast<int>(values.size()) < n) {
        switch (kind(random)) {
            case 0:
                values.insert(values.end(), run(random), Scalar(-1));
                break;
            case 1:
                values.push_back(0);
                break;
            case 2:
            case 3:
                values.insert(values.end(), run(random), static_cast<Scalar>(level(random)));
                break;
            default:
                values.push_back(static_cast<Scalar>(noise(random)));
        }
    }
    values.resize(n);
    return values;
}

template <typename Scalar>
void expect_medians_match_sorted_windows(unsigned seed) {
    using Vector = Eigen::Matrix<Scalar, Eigen::Dynamic, 1>;
    std::mt19937 random(seed);
    const int windows[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 15, 16, 17, 31, 33, 65, 129, 512, 513};
    for (int window : windows) {
        for (int n : {window - 1, window, window + 1, 2 * window + 3, 300, 2032}) {
            for (int profile = 0; profile < 4; ++profile) {
                const std::vector<Scalar> values = random_profile<Scalar>(random, n);
                Vector filtered = Eigen::Map<const Vector>(values.data(), n);
                median_filter(filtered, window);
                ASSERT_EQ(std::vector<Scalar>(filtered.data(), filtered.data() + n),
                          plain::sorted_window_medians(values, window))
                    << "window " << window << ", " << n << " values, profile " << profile;
            }
        }
    }
}

// An exchange network selects the median of every input when it does so for every input of
// zeros and ones; a long random line of them holds every pattern of 9 many times over.
TEST(SmoothingKernelsMedian, NetworkWindowsSelectTheMedianOfEveryPatternOfZerosAndOnes) {
    std::mt19937 random(19);
    std::bernoulli_distribution one(0.5);
    std::vector<double> values(20000);
    for (double& value : values) value = one(random) ? 1.0 : 0.0;
    for (int window : {3, 5, 7, 9}) {
        Eigen::VectorXd filtered = doubles(values);
        median_filter(filtered, window);
        ASSERT_EQ(as_vector(filtered), plain::sorted_window_medians(values, window))
            << "window " << window;
    }
}

TEST(SmoothingKernelsMedian, DoubleFormMatchesSortedWindowsOnRandomProfiles) {
    expect_medians_match_sorted_windows<double>(17);
}

TEST(SmoothingKernelsMedian, FloatFormMatchesSortedWindowsOnRandomProfiles) {
    expect_medians_match_sorted_windows<float>(18);
}

struct mean_case {
    std::vector<double> values;
    int window;
    std::vector<double> expected;
};

TEST(SmoothingKernelsMean, ValidSamplesOnlyAndPositivePointsOnly) {
    const mean_case cases[] = {
        {{1, 2, 3}, 2, {1, 1.5, 2.5}},
        // An invalid point stays and is left out of its neighbours' windows.
        {{4, -1, 6, 8}, 2, {4, -1, 6, 7}},
        // A zero stays; it counts in later windows, not as the newest sample.
        {{3, 0, 3, 3}, 2, {3, 0, 1.5, 3}},
        {{3, 3, 0, 3, 3, 3}, 4, {3, 3, 0, 2.25, 2.25, 3}},
        // The only valid point keeps its value and no invalid point is filled.
        {{-1, -1, -1, 5, -1, -1}, 4, {-1, -1, -1, 5, -1, -1}},
        // The ends read the end values, so a constant comes through unchanged.
        {{7, 7, 7, 7, 7}, 4, {7, 7, 7, 7, 7}},
        {{7, 7, 7, 7, 7, 7, 7}, 6, {7, 7, 7, 7, 7, 7, 7}},
        // Shorter than the window: nothing changes.
        {{1, 2, 3}, 4, {1, 2, 3}},
    };
    for (const mean_case& c : cases) {
        Eigen::VectorXd values = doubles(c.values);
        moving_average(values, c.window);
        EXPECT_EQ(as_vector(values), c.expected)
            << "window " << c.window << ", first value " << c.values.front();
    }
}

TEST(SmoothingKernelsMean, ComputesInSinglePrecision) {
    Eigen::VectorXd values = Eigen::VectorXd::Constant(5, 1.1);
    moving_average(values, 2);
    for (double value : values) EXPECT_EQ(value, static_cast<double>(1.1f));
}

TEST(SmoothingKernelsMean, OddWindowThrowsItsTextAndLeavesTheValues) {
    const char* const text = "Located to function moving_average: win_size % 2 != 1!";
    for (int window : {1, 3, 5}) {
        Eigen::VectorXd values = doubles({1, 2, 3, 4, 5, 6});
        try {
            moving_average(values, window);
            ADD_FAILURE() << "window " << window << " did not throw";
        } catch (const char* thrown) {
            EXPECT_STREQ(thrown, text) << "window " << window;
        }
        EXPECT_EQ(as_vector(values), (std::vector<double>{1, 2, 3, 4, 5, 6}));

        Eigen::VectorXf floats = Eigen::VectorXf::Ones(6);
        try {
            line_laser::moving_average(floats, window);
            ADD_FAILURE() << "line_laser form, window " << window << " did not throw";
        } catch (const char* thrown) {
            EXPECT_STREQ(thrown, text) << "window " << window;
        }
    }
}

TEST(SmoothingKernelsMean, BothFormsMatchThePlainRunningMeanOnRandomProfiles) {
    std::mt19937 random(23);
    for (int window : {2, 4, 6, 8, 16, 64, 256}) {
        for (int n : {window, window + 1, 300, 2032}) {
            const std::vector<double> values = random_profile<double>(random, n);
            Eigen::VectorXd kit_form = doubles(values);
            moving_average(kit_form, window);
            ASSERT_EQ(as_vector(kit_form), plain::running_mean(values, window, window / 2, false))
                << "window " << window << ", " << n << " values";

            const std::vector<float> floats = random_profile<float>(random, n);
            Eigen::VectorXf line_laser_form = Eigen::Map<const Eigen::VectorXf>(floats.data(), n);
            line_laser::moving_average(line_laser_form, window);
            ASSERT_EQ(std::vector<float>(line_laser_form.data(), line_laser_form.data() + n),
                      plain::running_mean(floats, window, window / 2 - 1, true))
                << "line_laser form, window " << window << ", " << n << " values";
        }
    }
}

TEST(LineLaserSmoothingKernelsMean, WindowOnePointLaterAndEveryPointWritten) {
    const struct {
        std::vector<float> values;
        int window;
        std::vector<float> expected;
    } cases[] = {
        {{1, 2, 3}, 2, {1.5f, 2.5f, 3}},
        // Invalid points are filled from the valid samples of their window.
        {{-1, 4}, 2, {4, 4}},
        // With no valid sample a point receives its window's newest sample.
        {{-1, -1, -1}, 2, {-1, -1, -1}},
        // Window 4 covers one point before and two after; the newest 0 does not count.
        {{2, -1, 6, 0, 4}, 4, {10.0f / 3, 4, 10.0f / 3, 3.5f, 3}},
        {{1, 2, 3}, 4, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        Eigen::VectorXf values =
            Eigen::Map<const Eigen::VectorXf>(c.values.data(), c.values.size());
        line_laser::moving_average(values, c.window);
        EXPECT_EQ(std::vector<float>(values.data(), values.data() + values.size()), c.expected)
            << "window " << c.window << ", first value " << c.values.front();
    }
}

}  // namespace
