// Reads that tell whether a sensor still answers.
#pragma once

#include <cstdint>

class laserclient_cmd;

class device_liveness {
  public:
    // Reads the heartbeat register; `value` is written only on success.
    static int heartbeat(laserclient_cmd& connection, std::uint32_t* value);
    // The read's code, 1001 when the sensor reports itself not alive (0), else 0.
    static int check_alive(laserclient_cmd& connection);
};
