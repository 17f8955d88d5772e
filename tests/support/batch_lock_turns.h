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

// Takes the holds that let a pass through `turns` holds of the batch lock and then run `change`
// on the store, on a thread of its own, from construction to destruction.
class TurnsBeforeChange {
  public:
    TurnsBeforeChange(LinelaserClient& client, int turns,
                      std::function<void(BatchStore&)> change) {
        auto held = std::make_unique<BatchLockHold>(client);
        EXPECT_TRUE(held->waitUntilHeld());
        turnTaking = std::thread([&client, turns, change, hold = std::move(held)]() mutable {
            for (int turn = 1; turn <= turns; ++turn) {
                EXPECT_TRUE(wait_for_batch_lock_waiters(client, 1))
                    << "the pass asks for its turn " << turn;
                auto next = turn == turns ? std::make_unique<BatchLockHold>(client, change)
                                          : std::make_unique<BatchLockHold>(client);
                EXPECT_TRUE(wait_for_batch_lock_waiters(client, 2));
                hold->release();
                EXPECT_TRUE(next->waitUntilHeld());
                hold = std::move(next);
            }
        });
    }
    ~TurnsBeforeChange() { turnTaking.join(); }
    TurnsBeforeChange(const TurnsBeforeChange&) = delete;
    TurnsBeforeChange& operator=(const TurnsBeforeChange&) = delete;

  private:
    std::thread turnTaking;
};

// Runs `pass` on the calling thread (a widget's pass must run on the GUI thread) and `change` on
// the store once the pass has had `turns` holds of the batch lock; what the pass returns.
template <typename Pass>
auto runPassWithChangeAfterTurns(LinelaserClient& client, Pass&& pass, int turns,
                                 std::function<void(BatchStore&)> change) {
    const TurnsBeforeChange turnsBeforeChange(client, turns, std::move(change));
    return pass();
}
