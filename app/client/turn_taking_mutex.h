// A mutex that threads take in the order they asked for it. A long pass that holds it one chunk
// at a time lets every thread that asked meanwhile go before its next chunk: a std::mutex
// released and taken again at once mostly goes back to the thread that released it, as the
// woken waiter comes too late, and the batch thread would wait for the whole pass.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class TurnTakingMutex {
  public:
    void lock() {
        std::unique_lock<std::mutex> guard(state);
        const std::uint64_t ticket = nextTicket++;
        turnChanged.wait(guard, [&] { return serving == ticket; });
    }
    void unlock() {
        {
            std::lock_guard<std::mutex> guard(state);
            ++serving;
        }
        turnChanged.notify_all();
    }

    // How many threads wait for it now, besides the one that holds it.
    int waiters() {
        std::lock_guard<std::mutex> guard(state);
        return static_cast<int>(std::max<std::uint64_t>(nextTicket - serving, 1) - 1);
    }

  private:
    std::mutex state;
    std::condition_variable turnChanged;
    std::uint64_t nextTicket = 0;  // the next thread's turn
    std::uint64_t serving = 0;     // the turn of the thread that holds it or is about to
};
