// The frames an emulated sensor received from the client, without the heartbeat's reads,
// which come at the heartbeat's period whatever a test does.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "sdk/net/sensor_registers.h"
#include "support/client_fixture.h"
#include "support/setting_exchange.h"

inline std::vector<setting_exchange::frame> sensor_frames(const client_fixture& fixture) {
    std::vector<setting_exchange::frame> frames =
        setting_exchange::frames_of(fixture.sensor.traffic());
    frames.erase(
        std::remove(frames.begin(), frames.end(), setting_exchange::r(sensor_registers::heartbeat)),
        frames.end());
    return frames;
}
