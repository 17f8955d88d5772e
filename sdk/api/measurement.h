// Starting and stopping the sensor's measurement, and the mode register that tells the sensor
// which kind of start to expect.
#pragma once

#include <cstdint>

class mirow_tr_clients;

class measurement {
  public:
    explicit measurement(mirow_tr_clients& device);

    // Software start: mode 14, start strobe, mode 12.
    int start();
    // Stop strobe, mode 12, and the end of a rolling batch.
    int stop();
    // Mode 13, then waits for one IO-triggered frame (no limit when timeout_ms <= 0), then
    // mode 12; the wait's result unless the last write fails.
    int start_io(int timeout_ms);
    // Stops once more when a start of the kit ran since the last setting change.
    void stop_if_started();

  private:
    bool batch_mode_on() const;
    // Writes `mode` to the mode register unless the sensor holds the mode that leaves it alone.
    int announce(std::uint32_t mode);
    int end_rolling_batch();

    mirow_tr_clients& device;
};
