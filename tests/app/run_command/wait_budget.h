// The time one test may spend waiting in all: a third of what ctest gives it, so that a test
// whose waits all fail still ends by itself and ends what it started, well before ctest would
// kill it and leave that running.
#pragma once

#include <algorithm>
#include <chrono>

class WaitBudget {
  public:
    WaitBudget()
        : end_(std::chrono::steady_clock::now() +
               std::chrono::seconds(CORVANE_TEST_TIMEOUT_S) / 3) {}

    // The limit of the next wait: its own, or what is left of the budget when that is less;
    // never 0, which the kit takes for no limit.
    int limitMs(int ownLimitMs) const {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end_ - std::chrono::steady_clock::now());
        return static_cast<int>(std::clamp<long long>(left.count(), 1, ownLimitMs));
    }
    std::chrono::milliseconds limit(int ownLimitMs) const {
        return std::chrono::milliseconds(limitMs(ownLimitMs));
    }

  private:
    std::chrono::steady_clock::time_point end_;
};
