// What the camera panels' tests share: their loopback block, a panel's sensor, and the register
// writes that sensor received.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "sdk/net/sensor_registers.h"
#include "support/client_fixture.h"
#include "support/setting_exchange.h"

// 127.0.30.<last_part>: the camera panels' block.
inline std::string camera_panel_address(int last_part) {
    return "127.0.30." + std::to_string(last_part);
}

// The emulated sensor with the client connected to it and its traffic cleared, so that a panel
// built next is the first to talk to it.
class panel_sensor {
  public:
    panel_sensor(int last_part, const std::vector<register_preset>& presets)
        : fixture(camera_panel_address(last_part).c_str(), presets) {}

    ::testing::AssertionResult connect() {
        if (const int result = fixture.connect(); result != 0)
            return ::testing::AssertionFailure() << "connect answered " << result;
        fixture.sensor.clear_traffic();
        return ::testing::AssertionSuccess();
    }

    // The register writes the sensor received since connecting, in order.
    std::vector<setting_exchange::frame> writes() const {
        return frames_where(
            [](const setting_exchange::frame& f) { return f.command == write_command; });
    }

    // The register reads since connecting, in order, without the heartbeat's.
    std::vector<setting_exchange::frame> reads() const {
        return frames_where([](const setting_exchange::frame& f) {
            return f.command == read_command && f.reg != sensor_registers::heartbeat;
        });
    }

    void clear() { fixture.sensor.clear_traffic(); }
    void inject(const emulator::fault& fault) { fixture.sensor.inject(fault); }

    client_fixture fixture;

  private:
    template <typename Predicate>
    std::vector<setting_exchange::frame> frames_where(Predicate keep) const {
        std::vector<setting_exchange::frame> frames =
            setting_exchange::frames_of(fixture.sensor.traffic());
        frames.erase(std::remove_if(frames.begin(), frames.end(),
                                    [&keep](const setting_exchange::frame& f) { return !keep(f); }),
                     frames.end());
        return frames;
    }
};
