// Bounded waits and counts for the tests of the client's acquisition threads.
#pragma once

#include <QTest>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/client/linelaser_client.h"
#include "emulator/sensor_emulator.h"
#include "support/debug_log.h"
#include "support/register_commands.h"

// Generous: under ThreadSanitizer the kit converts profiles many times slower.
constexpr int acquisition_wait_ms = 60000;

// Runs the GUI thread's events, the client's event pump among them, until `done` holds;
// false when it still does not after `ms`.
template <typename Condition>
bool pump_until(Condition done, int ms = acquisition_wait_ms) {
    return QTest::qWaitFor(done, ms);
}

// Frames the sensor received with this command and register field (and value, when given).
inline long count_frames(const emulator::sensor_emulator& sensor, std::uint8_t command,
                         std::uint32_t reg, std::optional<std::uint32_t> value = {}) {
    const std::vector<emulator::traffic_entry> traffic = sensor.traffic();
    return std::count_if(traffic.begin(), traffic.end(), [&](const emulator::traffic_entry& e) {
        return e.command == command && e.reg == reg && (!value || e.value == *value);
    });
}

// Waits until the sensor has received at least `count` such frames.
inline bool wait_frames(const emulator::sensor_emulator& sensor, std::uint8_t command,
                        std::uint32_t reg, long count, int ms = acquisition_wait_ms) {
    return pump_until([&] { return count_frames(sensor, command, reg) >= count; }, ms);
}

inline int stored_rows(LinelaserClient& client) { return client.batchCounts().storedRows; }

// The signals that tell of a batch, in the order they came.
inline std::vector<std::string> batch_signals(const std::vector<std::string>& seen) {
    std::vector<std::string> batch;
    std::copy_if(seen.begin(), seen.end(), std::back_inserter(batch), [](const std::string& s) {
        return s.rfind("laser_batch_state", 0) == 0 || s == "recv_type_datas(2)";
    });
    return batch;
}
