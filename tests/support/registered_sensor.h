// A sensor emulator on loopback whose command connection sits in the kit's registry under a
// test's own id, as the kit's entries find it. Leaves the registry as it found it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "emulator/sensor_emulator.h"
#include "sdk/api/device_lookup.h"

struct registered_sensor {
    registered_sensor(const char* address, int device_id) : sensor(address), id(device_id) {
        EXPECT_TRUE(sensor.start()) << sensor.error();
        EXPECT_TRUE(get_client_manager().open(id, address, sensor.command_port()));
    }
    ~registered_sensor() { get_client_manager().close(id); }

    // The device as the registry hands it out; null once it has left the registry.
    client_manager::device device() { return get_client_manager().get(id); }

    // The frames the sensor received, as (command, register field, value).
    std::vector<std::vector<std::uint32_t>> frames() const {
        std::vector<std::vector<std::uint32_t>> seen;
        for (const emulator::traffic_entry& entry : sensor.traffic())
            seen.push_back({entry.command, entry.reg, entry.value});
        return seen;
    }

    // The register writes the sensor received, as (register, value).
    std::vector<std::vector<std::uint32_t>> writes() const {
        std::vector<std::vector<std::uint32_t>> seen;
        for (const emulator::traffic_entry& entry : sensor.traffic())
            if (entry.command == 160) seen.push_back({entry.reg, entry.value});
        return seen;
    }

    // How many times the sensor was asked for register `reg`.
    std::size_t reads_of(std::uint32_t reg) const {
        std::size_t count = 0;
        for (const emulator::traffic_entry& entry : sensor.traffic())
            if (entry.command == 161 && entry.reg == reg) ++count;
        return count;
    }

    emulator::sensor_emulator sensor;
    int id;
};
