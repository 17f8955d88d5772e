// Polls a condition until it holds, for a wait on another thread or process that tells no one
// when it is done. The limit only ends a hang: a busy machine takes longer, never fails it.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

// False when the condition did not hold within the limit.
inline bool eventually_holds(const std::function<bool()>& condition,
                             std::chrono::milliseconds limit) {
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
