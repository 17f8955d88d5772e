/*
 * Reads CLOCK_MONOTONIC and converts it to ticks of perf_counter_frequency: at 10 MHz each tick is
 * 100 ns.
 */
#include "platform/perf_counter.h"

#include <time.h>

namespace platform {

std::int64_t perf_counter_now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    constexpr std::int64_t ns_per_tick = 1'000'000'000 / perf_counter_frequency;
    return static_cast<std::int64_t>(now.tv_sec) * perf_counter_frequency +
           now.tv_nsec / ns_per_tick;
}

}  // namespace platform
