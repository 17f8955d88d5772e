// How far a long build on worker threads has come, and whether it should stop: the workers
// advance it, the GUI thread reads it for the wait dialog and cancels it.
#pragma once

#include <algorithm>
#include <atomic>

class WorkProgress {
  public:
    static constexpr int whole = 1000;

    // A share [from, to) of the whole, filled in `steps` equal steps.
    struct Range {
        int from = 0;
        int to = whole;
        // The share from `begin` to `end` of this range, both in thousandths of it.
        Range part(int begin, int end) const {
            return {from + (to - from) * begin / whole, from + (to - from) * end / whole};
        }
    };

    // One stage of the work; its steps may be advanced from any thread.
    class Stage {
      public:
        Stage(WorkProgress& progress, Range range, long long steps)
            : progress_(progress), range_(range), steps_(steps > 0 ? steps : 1) {}
        Stage(const Stage&) = delete;
        Stage& operator=(const Stage&) = delete;

        void advance(long long steps) {
            const long long done = done_ += steps;
            progress_.reach(range_.from + static_cast<int>((range_.to - range_.from) *
                                                           std::min(done, steps_) / steps_));
        }
        bool cancelled() const { return progress_.cancelled(); }

      private:
        WorkProgress& progress_;
        Range range_;
        long long steps_;
        std::atomic<long long> done_{0};
    };

    void cancel() { cancelled_ = true; }
    bool cancelled() const { return cancelled_; }
    // 0 to whole.
    int done() const { return done_; }

  private:
    void reach(int value) {
        int seen = done_;
        while (seen < value && !done_.compare_exchange_weak(seen, value)) {
        }
    }

    std::atomic<bool> cancelled_{false};
    std::atomic<int> done_{0};
};
