// Bounded waits and counts for the tests of the client's acquisition threads.
#pragma once

#include <QStringList>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/client/linelaser_client.h"
#include "app/log_helper.h"
#include "emulator/sensor_emulator.h"
#include "support/message_capture.h"
#include "support/temp_app_dir.h"

// Generous: under ThreadSanitizer the kit converts profiles many times slower.
constexpr int acquisition_wait_ms = 60000;

constexpr std::uint8_t write_command = 160;
constexpr std::uint8_t read_command = 161;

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

inline int stored_rows(LinelaserClient& client) {
    std::lock_guard<std::mutex> lock(client.batchMutex);
    return client.batchStore.storedRows;
}

// The signals that tell of a batch, in the order they came.
inline std::vector<std::string> batch_signals(const std::vector<std::string>& seen) {
    std::vector<std::string> batch;
    std::copy_if(seen.begin(), seen.end(), std::back_inserter(batch), [](const std::string& s) {
        return s.rfind("laser_batch_state", 0) == 0 || s == "recv_type_datas(2)";
    });
    return batch;
}

// The application log opened at DEBUG in a temporary application directory, its lines
// collected from the debug output.
class debug_log {
  public:
    debug_log() { LogHelper::initLog({true, CLOG_LEVEL::DEBUG}); }
    ~debug_log() { LogHelper::setLogLevel(CLOG_LEVEL::RINFO); }
    debug_log(const debug_log&) = delete;
    debug_log& operator=(const debug_log&) = delete;

    // The messages of the lines written so far, without time stamp and level.
    QStringList messages() const {
        QStringList lines;
        for (const QString& line : capture_.taken())
            lines.append(line.section(QStringLiteral("[DEBUG]"), 1));
        return lines;
    }
    int count(const char* message) const {
        return static_cast<int>(messages().count(QString::fromUtf8(message)));
    }

  private:
    temp_app_dir directory_;
    message_capture capture_;
};
