// A started sensor emulator with a command connection to it, for the connection's tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "emulator/sensor_emulator.h"
#include "sdk/net/laserclient_cmd.h"

// Short enough that time-out cases stay cheap, long enough for a loaded machine's loopback.
constexpr int short_timeout_ms = 200;

struct emulated_sensor {
    explicit emulated_sensor(const char* address, int timeout_ms = short_timeout_ms)
        : sensor(address) {
        EXPECT_TRUE(sensor.start()) << sensor.error();
        cmd.set_timeout(timeout_ms);
        EXPECT_TRUE(cmd.connect(1, address, sensor.command_port()));
    }

    // The frames the sensor received, as (command, register field, value).
    std::vector<std::vector<std::uint32_t>> frames() const {
        std::vector<std::vector<std::uint32_t>> seen;
        for (const emulator::traffic_entry& entry : sensor.traffic())
            seen.push_back({entry.command, entry.reg, entry.value});
        return seen;
    }

    emulator::sensor_emulator sensor;
    laserclient_cmd cmd;  // closed before the sensor stops
};
