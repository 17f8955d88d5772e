/*
 * Contrasts two timers. trq5_stop_watch reads zero until stop, truncates each interval to whole
 * milliseconds and adds every stop to its total. stop_watch counts whole microseconds and reports
 * them in µs, ms and s. In both, a second stop without a restart adds the interval from the same
 * start again. Copies of stop_watch keep their own counters.
 */
#include "corvane/stop_watch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "sdk/net/trq5_stop_watch.h"

namespace {

using std::chrono::microseconds;
using std::this_thread::sleep_for;

TEST(Trq5StopWatch, ReportsZeroUntilTheFirstStopWhichMeasuresFromConstruction) {
    trq5_stop_watch watch;
    EXPECT_EQ(watch.elapsed_ms(), 0.0);
    sleep_for(microseconds(3000));
    // No stop has happened yet, so the 3 ms sleep does not show.
    EXPECT_EQ(watch.elapsed_ms(), 0.0);
    watch.stop();
    EXPECT_GE(watch.elapsed_ms(), 3.0);
    // For this timer elapsed reports milliseconds, and elapsed_second divides them by 1000.
    EXPECT_EQ(watch.elapsed(), watch.elapsed_ms());
    EXPECT_EQ(watch.elapsed_second(), watch.elapsed_ms() / 1000.0);
}

TEST(Trq5StopWatch, EveryIntervalLosesItsFractionOfAMillisecond) {
    trq5_stop_watch watch;
    watch.restart();
    watch.stop();  // microseconds at most: truncated to nothing
    EXPECT_EQ(watch.elapsed_ms(), 0.0);

    watch.restart();
    sleep_for(microseconds(1500));
    watch.stop();
    const double once = watch.elapsed_ms();
    EXPECT_GE(once, 1.0);
    // A 1.5 ms sleep gives at least 1 ms, and the result has no fraction.
    EXPECT_EQ(once, std::floor(once));
}

TEST(Trq5StopWatch, ASecondStopAddsTheIntervalSinceTheSameStartAgain) {
    trq5_stop_watch watch;
    watch.restart();
    sleep_for(microseconds(5000));
    watch.stop();
    const double first = watch.elapsed_ms();
    watch.stop();
    // The second interval runs from the same start and so is at least as long as the first, which
    // makes the total at least twice the first.
    EXPECT_GE(watch.elapsed_ms(), 2 * first);
    watch.restart();
    EXPECT_EQ(watch.elapsed_ms(), 0.0);
}

TEST(StopWatch, StartsAtZeroInEveryUnit) {
    stop_watch watch;
    // Unlike trq5_stop_watch, elapsed here is in microseconds.
    EXPECT_EQ(watch.elapsed(), 0.0);
    EXPECT_EQ(watch.elapsed_ms(), 0.0);
    EXPECT_EQ(watch.elapsed_second(), 0.0);
}

TEST(StopWatch, CountsWholeMicrosecondsAndReportsThemInThreeUnits) {
    stop_watch watch;
    watch.start();
    sleep_for(microseconds(1500));
    watch.stop();
    const double us = watch.elapsed();
    EXPECT_GE(us, 1500.0);
    EXPECT_EQ(us, std::floor(us));
    // 1503 µs, for example, reports as 1.503 ms and 0.001503 s.
    EXPECT_EQ(watch.elapsed_ms(), us / 1000.0);
    EXPECT_EQ(watch.elapsed_second(), us / 1000000.0);

    watch.stop();  // same start: the interval counts again
    EXPECT_GE(watch.elapsed(), 2 * us);
}

TEST(StopWatch, CopiesOwnTheirCountersAndKeepTheState) {
    stop_watch original;
    original.start();
    sleep_for(microseconds(500));
    original.stop();
    {
        stop_watch assigned;
        assigned = original;
        EXPECT_EQ(assigned.elapsed(), original.elapsed());
        stop_watch copied(original);
        EXPECT_EQ(copied.elapsed(), original.elapsed());
        // Restarting the copy zeroes only its counter, and original keeps its time below.
        copied.restart();
        EXPECT_EQ(copied.elapsed(), 0.0);
    }  // each destructor frees its own counters (checked by the sanitizer build)
    EXPECT_GT(original.elapsed(), 0.0);
}

}  // namespace
