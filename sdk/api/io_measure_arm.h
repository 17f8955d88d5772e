// Arms the sensor for one IO-triggered measurement and waits for its frame.
#pragma once

class laserclient_cmd;

class io_measure_arm {
  public:
    static constexpr unsigned armed = 15;
    static constexpr unsigned disarmed = 12;

    // The wait's result (0, 1001 or 4100; no time limit for timeout_ms <= 0), or
    // 3090 when a write of the IO mode fails. keep = 0 disarms after the wait, on
    // every outcome of it; any other keep leaves the sensor armed for the next
    // measurement.
    static int run(laserclient_cmd& connection, int timeout_ms, int keep);
};
