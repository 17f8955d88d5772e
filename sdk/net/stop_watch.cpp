/*
 * Measures elapsed time on the platform's performance counter and sums the stopped intervals in
 * whole microseconds. Each instance owns its frequency and start count on the heap. A copy
 * therefore allocates its own pair, and assignment copies the values into the pair it already has.
 * Call start before stop; restart clears the total and starts again.
 */
#include "corvane/stop_watch.h"

#include "platform/perf_counter.h"

stop_watch::stop_watch()
    : frequency(new std::int64_t(platform::perf_counter_frequency)),
      start_count(new std::int64_t(0)),
      accumulated_us(0) {}

stop_watch::stop_watch(const stop_watch& other)
    : frequency(new std::int64_t(*other.frequency)),
      start_count(new std::int64_t(*other.start_count)),
      accumulated_us(other.accumulated_us) {}

stop_watch::~stop_watch() {
    delete frequency;
    delete start_count;
}

stop_watch& stop_watch::operator=(const stop_watch& other) {
    *frequency = *other.frequency;
    *start_count = *other.start_count;
    accumulated_us = other.accumulated_us;
    return *this;
}

void stop_watch::start() { *start_count = platform::perf_counter_now(); }

void stop_watch::stop() {
    const std::int64_t ticks = platform::perf_counter_now() - *start_count;
    // Multiplying before dividing keeps short intervals exact: 25,000 ticks at a frequency of
    // 10,000,000 add 25,000,000,000 / 10,000,000 = 2,500 µs.
    accumulated_us += ticks * 1000000 / *frequency;
}

void stop_watch::restart() {
    accumulated_us = 0;
    start();
}

// Microseconds, unlike elapsed_ms and elapsed_second.
double stop_watch::elapsed() { return static_cast<double>(accumulated_us); }

double stop_watch::elapsed_ms() { return accumulated_us / 1000.0; }

double stop_watch::elapsed_second() { return accumulated_us / 1000000.0; }
