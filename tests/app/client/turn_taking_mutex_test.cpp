// The batch lock hands itself on in the order the threads asked for it, to one thread at a time,
// and wakes the thread whose turn it is however many others wait beside it.
#include "app/client/turn_taking_mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "support/eventually.h"

namespace {

// Waits until `count` threads wait for the lock besides its holder; false when they were not
// there within the bound.
bool waitForWaiters(TurnTakingMutex& lock, int count) {
    return eventually_holds([&lock, count] { return lock.waiters() == count; },
                            std::chrono::seconds(10));
}

// Waits until `count` threads finished, as long as `progress` keeps advancing: a hang shows as
// progress that stops, which a slow machine never causes. False when it stopped.
bool finishedWhileAdvancing(const std::atomic<int>& finished, int count,
                            const std::atomic<long>& progress) {
    constexpr auto stalledFor = std::chrono::seconds(20);
    long seen = -1;
    auto lastProgress = std::chrono::steady_clock::now();
    while (finished.load() < count) {
        const long now = progress.load(std::memory_order_relaxed);
        if (now != seen) {
            seen = now;
            lastProgress = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - lastProgress > stalledFor) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Joins the threads once they finished; when they hang they are left behind with the state they
// share, which lives on the heap, so that the test fails instead of hanging.
void joinOrLeave(std::vector<std::thread>& threads, bool finished) {
    for (std::thread& thread : threads) finished ? thread.join() : thread.detach();
}

TEST(TurnTakingMutex, ThreadsTakeItInTheOrderTheyAskedForIt) {
    constexpr int threads = 6;
    struct Shared {
        TurnTakingMutex lock;
        std::vector<int> order;  // changed under the lock only
        std::atomic<int> finished{0};
        std::atomic<long> turnsTaken{0};
    };
    auto shared = std::make_shared<Shared>();
    std::vector<std::thread> askers;
    shared->lock.lock();
    // Each thread asks only once the one before it waits, so the order of asking is known.
    for (int i = 0; i < threads; ++i) {
        askers.emplace_back([shared, i] {
            {
                std::lock_guard<TurnTakingMutex> turn(shared->lock);
                shared->order.push_back(i);
                shared->turnsTaken.fetch_add(1);
            }
            shared->finished.fetch_add(1);
        });
        EXPECT_TRUE(waitForWaiters(shared->lock, i + 1)) << "thread " << i << " did not come to wait";
    }
    shared->lock.unlock();
    const bool finished = finishedWhileAdvancing(shared->finished, threads, shared->turnsTaken);
    joinOrLeave(askers, finished);
    ASSERT_TRUE(finished) << "the turns stopped after " << shared->turnsTaken.load();
    EXPECT_EQ(shared->order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

// Many threads taking the lock in turn: every turn ends, one holder at a time. A release that
// woke a single waiter could wake one whose turn it is not, which sleeps again while the one
// whose turn it is sleeps on: the test then fails when the turns stop advancing, not hangs.
TEST(TurnTakingMutex, ManyThreadsTakingItOverAndOverAllGetThroughOneAtATime) {
    constexpr int threads = 8;
    constexpr int rounds = 20000;
    struct Shared {
        TurnTakingMutex lock;
        std::atomic<int> holders{0};
        std::atomic<int> finished{0};
        std::atomic<long> turnsTaken{0};
        bool overlapped = false;
        long total = 0;  // changed under the lock only
    };
    auto shared = std::make_shared<Shared>();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([shared] {
            for (int r = 0; r < rounds; ++r) {
                std::lock_guard<TurnTakingMutex> turn(shared->lock);
                if (shared->holders.fetch_add(1) != 0) shared->overlapped = true;
                ++shared->total;
                shared->holders.fetch_sub(1);
                shared->turnsTaken.fetch_add(1, std::memory_order_relaxed);
            }
            shared->finished.fetch_add(1);
        });
    }
    const bool finished = finishedWhileAdvancing(shared->finished, threads, shared->turnsTaken);
    joinOrLeave(workers, finished);
    ASSERT_TRUE(finished) << "the turns stopped after " << shared->turnsTaken.load() << " of "
                          << threads * rounds
                          << ": a waiting thread whose turn it was was not woken";
    EXPECT_FALSE(shared->overlapped) << "two threads held the lock at once";
    EXPECT_EQ(shared->total, static_cast<long>(threads) * rounds);
    EXPECT_EQ(shared->lock.waiters(), 0);
}

}  // namespace
