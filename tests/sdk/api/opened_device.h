// An emulated sensor on loopback and the kit's device id for it, closed again at the end.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <tuple>
#include <vector>

#include "corvane/trq5_api.h"
#include "emulator/sensor_emulator.h"
#include "sdk/api/device_lookup.h"

struct opened_device {
    static constexpr int batch_mode_register = 287;

    // data_port 0 listens on a free port; the second family's fixed port is 9.
    explicit opened_device(const char* address, int id = 1, int data_port = 0)
        : sensor(address, 0, data_port), id(id) {
        EXPECT_TRUE(sensor.start()) << sensor.error();
    }
    ~opened_device() { TRQ5_CommunicationClose(id); }

    TRQ5_ETHERNET_CONFIG config() const {
        TRQ5_ETHERNET_CONFIG out{};
        std::sscanf(sensor.address().c_str(), "%hhu.%hhu.%hhu.%hhu", &out.address[0],
                    &out.address[1], &out.address[2], &out.address[3]);
        out.port = static_cast<std::uint16_t>(sensor.command_port());
        return out;
    }

    int open() {
        const TRQ5_ETHERNET_CONFIG address = config();
        return TRQ5_EthernetOpen(id, &address);
    }

    // Opens (with batch mode as given) and forgets the open's traffic.
    void open_quietly(std::uint32_t batch_mode = 1) {
        sensor.state().set_register(batch_mode_register, batch_mode);
        ASSERT_EQ(open(), 0);
        sensor.clear_traffic();
    }

    // The device as the registry holds it; empty once it is closed.
    client_manager::device device() const { return get_client_manager().get(id); }

    // Every wait of the open connection, the socket's own receive included.
    void shorten_waits(int ms) {
        const client_manager::device open = device();
        ASSERT_TRUE(open);
        open->cmd.set_timeout(ms);
        open->cmd.flush_recv();  // applies the time-out to the socket
    }

    using frame = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>;

    // The frames the sensor received, as (command, register field, value).
    std::vector<frame> frames() const {
        std::vector<frame> seen;
        for (const emulator::traffic_entry& entry : sensor.traffic())
            seen.emplace_back(entry.command, entry.reg, entry.value);
        return seen;
    }

    emulator::sensor_emulator sensor;
    int id;
};

constexpr std::uint32_t write_cmd = 160;
constexpr std::uint32_t read_cmd = 161;

inline opened_device::frame write_of(std::uint32_t reg, std::uint32_t value) {
    return {write_cmd, reg, value};
}
inline opened_device::frame read_of(std::uint32_t reg) { return {read_cmd, reg, 0}; }

inline emulator::fault fault_on(emulator::fault_kind kind, std::optional<std::uint8_t> command = {},
                                std::optional<std::uint32_t> reg = {}, std::uint32_t value = 0) {
    emulator::fault planned;
    planned.kind = kind;
    planned.command = command;
    planned.reg = reg;
    planned.value = value;
    return planned;
}
