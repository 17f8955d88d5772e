// The kit's millisecond stopwatch on the steady clock; times every wait against its time-out.
#pragma once

#include <cstdint>

class trq5_stop_watch {
public:
    trq5_stop_watch();  // runs from construction

    void start();
    // Adds the time since the last start, truncated to whole milliseconds.
    void stop();
    void restart();

    double elapsed() const;  // milliseconds
    double elapsed_ms() const;
    double elapsed_second() const;

private:
    std::int64_t start_ns = 0;
    std::int64_t stop_ns = 0;
    std::int64_t accumulated_ms = 0;
};
