/*
 * Times intervals on the steady clock and keeps their sum in whole milliseconds. Each stop
 * truncates its own interval, so ten stops of 1.9 ms each add 10 ms, not 19.
 */
#include "sdk/net/trq5_stop_watch.h"

#include <chrono>

namespace {
std::int64_t steady_now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

trq5_stop_watch::trq5_stop_watch() { start_ns = steady_now_ns(); }

void trq5_stop_watch::start() { start_ns = steady_now_ns(); }

void trq5_stop_watch::stop() {
    stop_ns = steady_now_ns();
    accumulated_ms += (stop_ns - start_ns) / 1'000'000;
}

void trq5_stop_watch::restart() {
    accumulated_ms = 0;
    start();
}

double trq5_stop_watch::elapsed() const { return static_cast<double>(accumulated_ms); }

// Same millisecond total as elapsed.
double trq5_stop_watch::elapsed_ms() const { return static_cast<double>(accumulated_ms); }

double trq5_stop_watch::elapsed_second() const { return accumulated_ms / 1000.0; }
