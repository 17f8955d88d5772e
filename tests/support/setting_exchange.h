// Setting requests against an emulated sensor: the frames the sensor received, the result
// and the caller's buffer afterwards, one table row per request.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "corvane/trq5_records.h"
#include "emulator/sensor_emulator.h"
#include "sdk/net/laserclient_cmd.h"
#include "support/answer_timeout.h"
#include "support/register_commands.h"

namespace setting_exchange {

using bytes = std::vector<std::uint8_t>;

constexpr int refused = 4102;
constexpr int malformed = 4099;
constexpr int timed_out = 4100;
// For a request that the sensor leaves unanswered: short enough that its time-out stays cheap.
constexpr int silent_timeout_ms = 300;

// Which way a request goes and at which depth; items are read and written at depth 1.
struct request {
    bool write;
    std::uint8_t depth;
};

constexpr request write_item{true, 1};
constexpr request read_item{false, 1};
constexpr request write_at(std::uint8_t depth) { return {true, depth}; }
constexpr request read_at(std::uint8_t depth) { return {false, depth}; }

struct frame {
    std::uint8_t command;
    std::uint32_t reg;
    std::uint32_t value;
    std::size_t payload_size = 0;

    bool operator==(const frame& other) const {
        return command == other.command && reg == other.reg && value == other.value &&
               payload_size == other.payload_size;
    }
};

inline std::ostream& operator<<(std::ostream& out, const frame& f) {
    if (f.command == write_command)
        out << "w(";
    else if (f.command == read_command)
        out << "r(";
    else
        out << int{f.command} << "(";
    out << f.reg << ", " << f.value;
    if (f.payload_size != 0) out << ", payload " << f.payload_size;
    return out << ")";
}

inline frame w(std::uint32_t reg, std::uint32_t value) { return {write_command, reg, value}; }
inline frame r(std::uint32_t reg) { return {read_command, reg, 0}; }

inline std::vector<frame> frames_of(const std::vector<emulator::traffic_entry>& traffic) {
    std::vector<frame> frames;
    for (const emulator::traffic_entry& entry : traffic)
        frames.push_back({entry.command, entry.reg, entry.value, entry.payload_size});
    return frames;
}

// The writes among the frames, in order.
inline std::vector<frame> writes_of(const std::vector<frame>& frames) {
    std::vector<frame> writes;
    std::copy_if(frames.begin(), frames.end(), std::back_inserter(writes),
                 [](const frame& f) { return f.command == write_command; });
    return writes;
}

// Frame lists joined in order.
inline std::vector<frame> then(std::vector<frame> first, const std::vector<frame>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

inline bytes le(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

inline TRQ5_TARGET_SETTING address(std::uint8_t type, std::uint8_t category, std::uint8_t item) {
    TRQ5_TARGET_SETTING target{};
    target.type = type;
    target.category = category;
    target.item = item;
    return target;
}

inline emulator::fault fault_on(emulator::fault_kind kind, std::uint8_t command, std::uint32_t reg,
                                std::uint32_t value = 0) {
    emulator::fault planned;
    planned.kind = kind;
    planned.command = command;
    planned.reg = reg;
    planned.value = value;
    return planned;
}

// The sensor answers a read or write of `reg` with another register.
inline emulator::fault failing(std::uint8_t command, std::uint32_t reg) {
    return fault_on(emulator::fault_kind::wrong_register, command, reg);
}

// A command connection to a fresh emulated sensor.
struct sensor_link {
    explicit sensor_link(const char* ip) : sensor(ip) {}

    ::testing::AssertionResult open(int timeout_ms = answer_timeout_ms) {
        if (!sensor.start()) return ::testing::AssertionFailure() << sensor.error();
        cmd.set_timeout(timeout_ms);
        if (!cmd.connect(1, sensor.address().c_str(), sensor.command_port()))
            return ::testing::AssertionFailure() << "no connection";
        return ::testing::AssertionSuccess();
    }

    emulator::sensor_emulator sensor;
    laserclient_cmd cmd;
};

struct setting_case {
    std::string name;
    request kind;
    TRQ5_TARGET_SETTING target;
    bytes buffer;
    std::vector<frame> frames;  // what the sensor receives, in order
    int result;
    bytes buffer_after;
    std::map<std::uint32_t, std::uint32_t> sensor_registers = {};
    std::map<std::uint32_t, std::uint32_t> image_registers = {};  // the kit's register image
    std::optional<emulator::fault> fault = {};
};

// One request on a fresh link.
inline void run(const setting_case& c, const char* ip) {
    SCOPED_TRACE(c.name);
    sensor_link link(ip);
    const bool unanswered = c.fault && c.fault->kind == emulator::fault_kind::no_reply;
    ASSERT_TRUE(link.open(unanswered ? silent_timeout_ms : answer_timeout_ms));
    for (const auto& [reg, value] : c.sensor_registers)
        link.sensor.state().set_register(reg, value);
    for (const auto& [reg, value] : c.image_registers) link.cmd.settings.set_regvals(reg, value);
    if (c.fault) link.sensor.inject(*c.fault);

    bytes buffer = c.buffer;
    const auto size = static_cast<std::uint32_t>(buffer.size());
    const std::uint8_t depth = c.kind.depth;
    const int result = c.kind.write
                           ? link.cmd.ops.set_setting(depth, c.target, buffer.data(), size)
                           : link.cmd.ops.get_setting(depth, c.target, buffer.data(), size);

    EXPECT_EQ(result, c.result);
    // The kit stops waiting for a silent sensor on its own clock, which a loaded sensor thread
    // may not yet have used to log the frame.
    if (unanswered) link.sensor.wait_traffic(c.frames.size(), answer_timeout_ms);
    EXPECT_EQ(frames_of(link.sensor.traffic()), c.frames);
    EXPECT_EQ(buffer, c.buffer_after);
}

inline void run_all(const std::vector<setting_case>& cases, const char* ip) {
    for (const setting_case& c : cases) run(c, ip);
}

}  // namespace setting_exchange
