// When the program's IO trigger comes: once the batches have lain unread for an interval.
#pragma once

#include <chrono>
#include <optional>

namespace emulator {

// Seen at `now`, the time the IO trigger is held until: the end of the quiet time, an interval
// after the batches were last used; none once they have lain unread that long. A client that
// reads a batch to its end thus gets the next one an interval after its last block, however
// long its read took.
inline std::optional<std::chrono::steady_clock::time_point> trigger_held_until(
    std::chrono::steady_clock::time_point quiet_since, std::chrono::steady_clock::duration interval,
    std::chrono::steady_clock::time_point now) {
    const auto quiet_until = quiet_since + interval;
    if (quiet_until > now) return quiet_until;
    return std::nullopt;
}

}  // namespace emulator
