/*
 * Checks the kit's MovAvgT, a per-column average over time fed one profile per call. Table cases
 * trace single columns. Further cases pin which calls are refused and show that a refusal leaves
 * the history alone. Two randomised runs hold its outputs equal to line_laser's float copy and to
 * plain::moving_average_t. Each filter keeps its history between process calls, so every case
 * builds a fresh one from createMovAvgT(width, frames).
 */
#include "sdk/algo/mov_avg_t.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "plain_profile_chain.h"
#include "sdk/algo/line_laser_mov_avg_t.h"

namespace {

// Runs one column's samples through a filter `frames` wide; column 1 carries a constant that
// must stay untouched by its neighbour's history.
std::vector<double> run_column(int frames, const std::vector<double>& samples) {
    // Width equals frames, the smallest width the filter accepts for that many frames. Column 0 is
    // averaged, while column 1 holds a steady valid 100 whose mean must come back as exactly 100.
    const int width = frames;
    const std::shared_ptr<MovAvgT> filter = createMovAvgT(width, frames);
    std::vector<double> outputs;
    for (double sample : samples) {
        std::vector<double> profile(width, 100.0);
        profile[0] = sample;
        EXPECT_EQ(filter->process(profile.data(), width), 0);
        EXPECT_EQ(profile[1], 100.0);
        outputs.push_back(profile[0]);
    }
    return outputs;
}

// The window spans the current profile and the frames - 1 before it. With frames 4 the fifth
// output is (4 + 6 + 2 + 12) / 4 = 6 once the 8 has left. With frames 3 the run 10, 0, 0, 0, 20
// gives 10 while the 10 is still in the window, and the raw 0 at the fourth profile once it has
// gone.
TEST(MovAvgT, AveragesEachColumnOverTheValidSamplesOfTheLastFrames) {
    const struct {
        int frames;
        std::vector<double> samples;
        std::vector<double> expected;
    } cases[] = {
        {2, {10, 20, 30}, {10, 15, 25}},
        // An invalid sample takes the mean of the valid ones before it.
        {3, {10, -1, 40}, {10, 10, 25}},
        {2, {10, -1, -1, 30}, {10, 10, -1, 30}},
        {4, {8, 4, 6, 2, 12}, {8, 6, 6, 5, 6}},
        // The first profile passes unchanged; a column invalid from the start stays so.
        {2, {7.5}, {7.5}},
        {3, {-1, -2, -1}, {-1, -2, -1}},
        // Zeros are invalid samples everywhere: filled, and never counted. Counting them in
        // one place and not another once divided a later valid sample by zero.
        {2, {0, 0, 0, 5}, {0, 0, 0, 5}},
        {2, {0, 0, 0, 0, 5}, {0, 0, 0, 0, 5}},
        {3, {10, 0, 0, 0, 20}, {10, 10, 10, 0, 20}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run_column(c.frames, c.samples), c.expected)
            << "frames " << c.frames << ", first sample " << c.samples.front();
    }
}

// Covers a one-frame or zero-frame window, a count one short of or one over the width, and a
// window wider than the profile. The buffer has one element past n, so a write beyond the count
// would also show as a change.
TEST(MovAvgT, RefusesAMismatchedCountOrAnUnusableWindow) {
    const struct {
        int width;
        int frames;
        int n;
    } cases[] = {
        {4096, 1, 4096}, {4096, 0, 4096}, {4096, 2, 4095}, {4096, 2, 4097}, {2, 3, 2},
    };
    for (const auto& c : cases) {
        const std::shared_ptr<MovAvgT> filter = createMovAvgT(c.width, c.frames);
        std::vector<double> profile(c.n + 1, 0.0);
        for (int i = 0; i < c.n; ++i) profile[i] = i % 2 == 0 ? -1.0 : i;
        const std::vector<double> before = profile;
        EXPECT_EQ(filter->process(profile.data(), c.n), -1)
            << "width " << c.width << ", frames " << c.frames << ", n " << c.n;
        EXPECT_EQ(profile, before);
    }
}

// With frames 2, had the refused 50 entered the history the last output would be (50 + 20) / 2 =
// 35, not (10 + 20) / 2 = 15.
TEST(MovAvgT, ARefusedCallLeavesTheHistoryAlone) {
    const std::shared_ptr<MovAvgT> filter = createMovAvgT(2, 2);
    double profile[2] = {10, 10};
    ASSERT_EQ(filter->process(profile, 2), 0);
    profile[0] = profile[1] = 50;
    ASSERT_EQ(filter->process(profile, 1), -1);
    profile[0] = profile[1] = 20;
    ASSERT_EQ(filter->process(profile, 2), 0);
    EXPECT_EQ(profile[0], 15);
}

TEST(MovAvgT, AWindowAsWideAsTheProfileIsAccepted) {
    const std::shared_ptr<MovAvgT> filter = createMovAvgT(3, 3);
    double profile[3] = {1, 2, 3};
    EXPECT_EQ(filter->process(profile, 3), 0);
}

// Both filters see the same samples, the doubles widened from the floats, so exact equality means
// the kit's double results carry the same single-precision values as the float copy.
TEST(MovAvgT, TheLineLaserCopyGivesTheSameOutputs) {
    const int width = 64;
    const int frames = 5;
    const std::shared_ptr<MovAvgT> kit = createMovAvgT(width, frames);
    const std::shared_ptr<line_laser::MovAvgT> copy = line_laser::createMovAvgT(width, frames);
    std::mt19937 random(5);
    std::uniform_int_distribution<int> kind(0, 3);
    std::uniform_real_distribution<float> value(0.5f, 900.0f);
    for (int profile = 0; profile < 40; ++profile) {
        std::vector<float> floats(width);
        for (float& sample : floats) {
            const int k = kind(random);
            sample = k == 0 ? -1.0f : k == 1 ? 0.0f : value(random);
        }
        std::vector<double> doubles(floats.begin(), floats.end());
        ASSERT_EQ(kit->process(doubles.data(), width), 0);
        ASSERT_EQ(copy->process(floats), 0);
        for (int i = 0; i < width; ++i)
            ASSERT_EQ(doubles[i], floats[i]) << "profile " << profile << ", column " << i;
    }
    std::vector<float> short_profile(width - 1, 1.0f);
    EXPECT_EQ(copy->process(short_profile), -1);
}

TEST(MovAvgT, MatchesThePlainFilterOnRandomColumns) {
    // Zeros, invalid samples, long valid and invalid stretches and a column that stays invalid.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_real_distribution<double> value(0.25, 90000.0);
    for (int frames : {2, 3, 16, 40}) {
        const int width = 71;
        const std::shared_ptr<MovAvgT> fast = createMovAvgT(width, frames);
        plain::moving_average_t reference(width, frames);
        for (int profile = 0; profile < 3 * frames + 10; ++profile) {
            std::vector<double> samples(width);
            for (int i = 0; i < width; ++i) {
                // Column 0 is always -1, so it never turns valid, and every seventh column from 3
                // on is 0 for the first 8 of every 20 profiles. The 3 * frames + 10 profiles turn
                // the history ring over at least three times.
                const int k = i == 0 ? 0 : (i % 7 == 3 && profile % 20 < 8) ? 1 : kind(random);
                samples[i] = k == 0 ? -1.0 : k == 1 ? 0.0 : value(random);
            }
            std::vector<double> expected = samples;
            reference.process(expected.data());
            ASSERT_EQ(fast->process(samples.data(), width), 0);
            ASSERT_EQ(samples, expected) << "frames " << frames << ", profile " << profile;
        }
    }
}

}  // namespace
