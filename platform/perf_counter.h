// Monotonic high-resolution counter standing in for the Windows performance counter.
#pragma once

#include <cstdint>

namespace platform {

// 10 MHz keeps "ticks x 1000000" inside 64 bits for intervals of days, as the
// stopwatch's arithmetic expects of a performance counter.
constexpr std::int64_t perf_counter_frequency = 10'000'000;

std::int64_t perf_counter_now();

}  // namespace platform
