// Accumulating microsecond stopwatch on the high-resolution counter; exported for programs
// that load the kit.
#pragma once

#include <cstdint>

#include "corvane/export.h"

class TRQ5_EXPORT stop_watch {
  public:
    stop_watch();
    stop_watch(const stop_watch& other);
    ~stop_watch();
    stop_watch& operator=(const stop_watch& other);

    void start();
    // Adds the time since the last start; a second stop adds it again.
    void stop();
    void restart();

    double elapsed();         // microseconds
    double elapsed_ms();      // milliseconds
    double elapsed_second();  // seconds

  private:
    std::int64_t* frequency;
    std::int64_t* start_count;
    std::int64_t accumulated_us;
};
