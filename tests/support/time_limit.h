// The one clock check a test makes: that a wait ended at all, within a generous limit. A hang
// fails it; a busy machine does not. Never a lower bound, never a tight one: what a wait did
// shows in the traffic it caused, not on the clock.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

class time_limit {
  public:
    explicit time_limit(std::chrono::milliseconds limit)
        : limit_(limit), start_(std::chrono::steady_clock::now()) {}

    // For a wait whose time-out is the behaviour under test: ten times the time-out, and no
    // less than four seconds (a loaded machine took over two for a short time-out and a
    // reconnection); a wait that took the kit's default time-out of five for its own fails.
    static time_limit for_timeout(int timeout_ms) {
        return time_limit(std::chrono::milliseconds(std::max(10 * timeout_ms, 4000)));
    }

    testing::AssertionResult kept() const {
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start_);
        if (took < limit_) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "took " << took.count() << " ms, beyond the "
                                           << limit_.count() << " ms a hang is taken for";
    }

  private:
    std::chrono::milliseconds limit_;
    std::chrono::steady_clock::time_point start_;
};
