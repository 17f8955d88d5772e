// Runs a pass over the client's batch store with a change to the store at a chosen point of it:
// after the pass's first `turns` holds of the batch lock (a count of the stored rows, then its
// chunks). The batch lock goes to the threads in the order they ask, so holds taken on threads of
// their own, each asked for while the one before holds it, take their turns with the pass's and
// let through exactly as many of its holds as the test asks for, with no pause that guesses.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "support/client_fixture.h"

// Holds the batch lock on a thread of its own, as the batch thread does while it stores rows,
// from its turn until release(); `whileHeld` runs on the store once it has the lock.
class BatchLockHold {
  public:
    explicit BatchLockHold(LinelaserClient& client,
                           std::function<void(BatchStore&)> whileHeld = [](BatchStore&) {})
        : worker([this, &client, whileHeld] {
              ClientTestAccess(client).changeBatchStore([&](BatchStore& store) {
                  whileHeld(store);
                  std::unique_lock<std::mutex> lock(mutex);
                  held = true;
                  changed.notify_all();
                  changed.wait_for(lock, std::chrono::seconds(60), [this] { return released; });
              });
          }) {}
    ~BatchLockHold() {
        release();
        worker.join();
    }
    BatchLockHold(const BatchLockHold&) = delete;
    BatchLockHold& operator=(const BatchLockHold&) = delete;

    bool waitUntilHeld() {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [this] { return held; });
    }
    void release() {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    }

  private:
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    bool released = false;
    std::thread worker;
};

// Runs `pass` on a thread of its own and `change` on the store once the pass has had `turns`
// holds of the batch lock; the pass's result.
inline bool runPassWithChangeAfterTurns(LinelaserClient& client, const std::function<bool()>& pass,
                                        int turns,
                                        const std::function<void(BatchStore&)>& change) {
    auto hold = std::make_unique<BatchLockHold>(client);
    EXPECT_TRUE(hold->waitUntilHeld());
    bool result = false;
    std::thread passThread([&] { result = pass(); });
    for (int turn = 1; turn <= turns; ++turn) {
        EXPECT_TRUE(wait_for_batch_lock_waiters(client, 1)) << "the pass asks for its turn " << turn;
        auto next = turn == turns ? std::make_unique<BatchLockHold>(client, change)
                                  : std::make_unique<BatchLockHold>(client);
        EXPECT_TRUE(wait_for_batch_lock_waiters(client, 2));
        hold->release();
        EXPECT_TRUE(next->waitUntilHeld());
        hold = std::move(next);
    }
    hold.reset();
    passThread.join();
    return result;
}
