// The pause of a worker thread between two passes, cut short when the flag that keeps the
// worker going is cleared: a stop then waits for one kit call, not for a whole period.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

class ThreadPause {
  public:
    // Waits up to `ms`, or less once `keepGoing` reads false (at once when it already does).
    void sleepFor(int ms, const std::atomic<bool>& keepGoing);
    // Ends the pauses in progress; call it after clearing a flag that the workers test.
    void wakeAll();

  private:
    std::mutex mutex_;
    std::condition_variable woken_;
};
