#include "app/client/thread_pause.h"

#include <chrono>

void ThreadPause::sleepFor(int ms, const std::atomic<bool>& keepGoing) {
    std::unique_lock<std::mutex> lock(mutex_);
    woken_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return !keepGoing.load(); });
}

void ThreadPause::wakeAll() {
    // Taking the mutex orders this after a sleeper's test of its flag, so no wake-up is lost.
    { std::lock_guard<std::mutex> lock(mutex_); }
    woken_.notify_all();
}
