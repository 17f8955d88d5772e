#include "sdk/algo/temporal_median_history.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "plain_profile_chain.h"

namespace {

// Values as resampled distances come: invalid markers, zeros, repeated levels (ties) and noise.
std::vector<double> random_profile(std::mt19937& random, int width) {
    std::uniform_int_distribution<int> kind(0, 7), level(0, 5);
    std::normal_distribution<double> noise(60000.0, 50.0);
    std::vector<double> profile(width);
    for (double& value : profile) {
        const int k = kind(random);
        value = k == 0 ? -1.0 : k == 1 ? 0.0 : k == 2 ? 1000.0 * level(random) : noise(random);
    }
    return profile;
}

// The processor's use: append, drop the oldest beyond depth + 1, filter. Depths that settle the
// history at every window the fast kernels cover and beyond, then change so that the history
// is for a while longer than depth + 1 (lowered) or shorter than the depth (raised).
TEST(TemporalMedianHistory, MatchesThePlainQueueOfProfiles) {
    std::mt19937 random(31);
    // 64 columns are filtered together; the rest one by one.
    const int width = 131;
    const int depths[][2] = {{2, 2},  {3, 3},   {4, 9},   {5, 2},   {6, 6},   {7, 3},
                             {8, 15}, {9, 9},   {10, 10}, {11, 4},  {12, 12}, {13, 13},
                             {14, 1}, {15, 15}, {16, 16}, {17, 40}, {33, 33}};
    for (const auto& depth : depths) {
        temporal_median_history history(width);
        plain::profile_history reference;
        for (int call = 0; call < 60; ++call) {
            const int d = call < 30 ? depth[0] : depth[1];
            const std::vector<double> profile = random_profile(random, width);
            history.push_back(profile.data());
            reference.push_back(profile);
            if (history.size() > d + 1) history.pop_front();
            if (reference.size() > static_cast<std::size_t>(d) + 1) reference.pop_front();
            std::vector<double> output(width, -5.0);
            std::vector<double> expected(width, -5.0);
            history.filter(output.data(), d);
            plain::temporal_median(reference, expected.data(), d);
            ASSERT_EQ(output, expected) << "depth " << d << ", call " << call;
        }
    }
}

TEST(TemporalMedianHistory, ClearStartsAfreshWithoutLosingLaterProfiles) {
    temporal_median_history history(2);
    const double first[] = {1, 2}, second[] = {3, 4}, third[] = {5, 6};
    for (int k = 0; k < 9; ++k) history.push_back(first);
    history.clear();
    EXPECT_EQ(history.size(), 0);
    history.push_back(second);
    history.push_back(third);
    history.push_back(second);
    double output[2] = {0, 0};
    history.filter(output, 3);
    EXPECT_EQ(output[0], 3);
    EXPECT_EQ(output[1], 4);
}

}  // namespace
