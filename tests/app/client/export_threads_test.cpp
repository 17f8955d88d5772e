// Export threads registered with the client end before its shutdown returns.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "own_client.h"

namespace {

// Two threads spin until released; the releaser runs alongside shutdown, so ended is 2 only if
// shutdown waits for both.
TEST(ExportThreads, ShutdownWaitsForThemAndLaterOnesRunInPlace) {
    own_client client;
    std::atomic<bool> release{false};
    std::atomic<int> ended{0};
    for (int i = 0; i < 2; ++i)
        client.startExportThread([&] {
            while (!release) std::this_thread::yield();
            ++ended;
        });
    std::thread releaser([&] { release = true; });
    client.shutdown();
    EXPECT_EQ(ended, 2);
    releaser.join();

    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id ranOn;
    // After shutdown the function runs on the calling thread before startExportThread returns.
    client.startExportThread([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, caller);
}

}  // namespace
