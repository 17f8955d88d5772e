/*
 * Checks the profile chart limits: their starting values, the setters that store symmetric limits
 * with a step chosen from the size, and that a copy taken while another thread is setting stays
 * whole. The setters change one shared global value, so state carries across these tests.
 */
#include "views/profile/profile_chart_limits.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(ProfileChartLimitsTest, StartsWithLimitsOfSixAndFourMillimetres) {
    const ProfileChartLimits initial;
    EXPECT_EQ(initial.zMax, 4.0);
    EXPECT_EQ(initial.zMin, -4.0);
    EXPECT_EQ(initial.xMax, 6.0);
    EXPECT_EQ(initial.xMin, -6.0);
    EXPECT_EQ(initial.xStep, 0.5);
    EXPECT_EQ(initial.zStep, 0.5);
    EXPECT_EQ(initial.zZoomLevels, 5.0);
    EXPECT_EQ(initial.xZoomLevels, 6.0);
    EXPECT_EQ(initial.xDivisions, 8.0);
    EXPECT_EQ(initial.zDivisions, 8.0);
}

// Up to 10000 the step is 500. Above it, X uses (limit - 10000) / 6 and Z uses (limit - 10000) /
// 5, matching their zoom levels: 16000 gives 1000 and 10600 gives 100 for X, and 15000 gives 1000
// for Z.
TEST(ProfileChartLimitsTest, SettersTakeSymmetricLimitsAndTheirZoomSteps) {
    const struct {
        bool x;
        double limit;
        double step;
    } cases[] = {
        {true, 8.0, 500},   {true, 16000.0, 1000},  {true, 10000.0, 500},  {true, 10600.0, 100},
        {false, 11.0, 500}, {false, 15000.0, 1000}, {false, 10000.0, 500}, {false, 10500.0, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.x ? "X " : "Z ") << c.limit);
        if (c.x) {
            setXLimits(c.limit);
            const ProfileChartLimits l = profileChartLimits();
            EXPECT_EQ(l.xMax, c.limit);
            EXPECT_EQ(l.xMin, -c.limit);
            EXPECT_EQ(l.xStep, c.step);
            EXPECT_EQ(l.xZoomLevels, 6.0);
        } else {
            setZLimits(c.limit);
            const ProfileChartLimits l = profileChartLimits();
            EXPECT_EQ(l.zMax, c.limit);
            EXPECT_EQ(l.zMin, -c.limit);
            EXPECT_EQ(l.zStep, c.step);
            EXPECT_EQ(l.zZoomLevels, 5.0);
        }
    }
}

// Run under ThreadSanitizer, this shows whether the connect thread's writes race the GUI
// thread's reads; in any build a torn copy breaks the symmetry of the limits read.
TEST(ProfileChartLimitsTest, ACopyTakenWhileAnotherThreadSetsTheLimitsIsWhole) {
    constexpr int rounds = 20000;
    // Each round writes Z and then X, so a copy can mix rounds across the two axes. Each axis on
    // its own must stay symmetric.
    std::thread connectThread([] {
        for (int i = 0; i < rounds; ++i) {
            setZLimits(6.6 + i);
            setXLimits(8.0 + i);
        }
    });
    int torn = 0;
    for (int i = 0; i < rounds; ++i) {
        const ProfileChartLimits l = profileChartLimits();
        if (l.xMin != -l.xMax || l.zMin != -l.zMax) ++torn;
        // A copy taken before the first X write still holds the starting limit of 6 and its step
        // of 0.5, which is exempt.
        if (l.xStep != (l.xMax > 10000 ? (l.xMax - 10000) / 6 : 500) && l.xMax != 6.0) ++torn;
    }
    connectThread.join();
    EXPECT_EQ(torn, 0);
    // The last X write is 8 + 19999.
    EXPECT_EQ(profileChartLimits().xMax, 8.0 + rounds - 1);
}

}  // namespace
