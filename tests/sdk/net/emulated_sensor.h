// A started sensor emulator with a command connection to it, for the connection's tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "emulator/sensor_emulator.h"
#include "sdk/net/laserclient_cmd.h"
#include "support/answer_timeout.h"

// For a test of a silent sensor: short enough that its time-out stays cheap.
constexpr int short_timeout_ms = 200;

// For a test of a reply or body cut short, which the kit waits a time-out out for: the part
// before the cut must still come within it, and a sanitized emulator on a busy machine took
// longer than the silent sensor's time-out to send it.
constexpr int cut_reply_timeout_ms = 1000;

struct emulated_sensor {
    explicit emulated_sensor(const char* address, int timeout_ms = answer_timeout_ms)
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
