// The application's sensor client and a sensor emulator on loopback, for the tests of the
// client and of every page and view that reaches the sensor through it; plus helpers that
// fill the client's records directly for view tests that need no sensor.
//
//   client_fixture fixture("127.0.20.9", {{clientRegisters::batchMode, 1}});  // register presets,
//   before connecting ASSERT_EQ(fixture.connect(), 0);                    // as the connection
//   dialog connects
//   ... drive the client, fixture.sensor.traffic(), fixture.take_events() ...
//
// Each case takes a fresh fixture on an address of its own. Loopback blocks: 127.0.20.x and
// 127.0.21.x are tests/app/client's; a later suite that uses this fixture takes a third number
// of its own.
//
// The client is the process-wide LinelaserClient::instance(), which widgets under test find
// too. The fixture leaves it as it found it: disconnected, its event queue empty.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/client/client_registers.h"
#include "app/client/client_test_access.h"
#include "app/client/device_info.h"
#include "app/client/linelaser_client.h"
#include "emulator/sensor_emulator.h"
#include "sdk/api/device_lookup.h"
#include "support/answer_timeout.h"
#include "support/eventually.h"
#include "support/scoped_storage_root.h"

struct register_preset {
    std::uint32_t reg;
    std::uint32_t value;
};

class client_fixture {
  public:
    // For a test that plays a silent sensor: short enough that its time-out stays cheap.
    static constexpr int silent_timeout_ms = 500;

    // Starts the emulator with the presets and starts the kit as main does; the client is
    // not connected yet.
    explicit client_fixture(const char* address, const std::vector<register_preset>& presets = {})
        : sensor(address), client(LinelaserClient::instance()) {
        take_events();
        EXPECT_EQ(client.initSdk(), 0);
        EXPECT_TRUE(sensor.start()) << sensor.error();
        for (const register_preset& preset : presets)
            sensor.state().set_register(preset.reg, preset.value);
    }
    ~client_fixture() {
        client.disconnectSensor();
        take_events();
    }
    client_fixture(const client_fixture&) = delete;
    client_fixture& operator=(const client_fixture&) = delete;

    QString address() const { return QString::fromStdString(sensor.address()); }

    // Connects the client to the emulator, as the connection dialog does; once connected the
    // kit's command time-out is answer_timeout_ms and acquisition is stopped again (see
    // hand_over_stopped), so that a test starts the thread it wants. The client's result.
    int connect() {
        const int result = client.connectSensor(address(), sensor.command_port());
        if (result == 0) {
            hand_over_stopped();
            set_command_timeout(answer_timeout_ms);
        }
        return result;
    }

    // Stops the acquisition thread that a connection starts and drops the words it queued;
    // the other words stay queued in their order.
    void hand_over_stopped() {
        client.stopAcquisition();
        for (const std::string& word : take_events())
            if (!is_acquisition_word(word)) ClientTestAccess(client).events().pushEvent(word);
    }

    // Sets a register on the sensor and in the kit's register image of it, as a setting
    // change leaves them.
    void set_device_register(std::uint32_t reg, std::uint32_t value) {
        sensor.state().set_register(reg, value);
        const client_manager::device device =
            get_client_manager().get(ClientTestAccess(client).deviceId());
        ASSERT_TRUE(device) << "the kit holds no device";
        device->cmd.settings.set_regvals(reg, value);
    }

    // The words queued for the event pump, oldest first; they are taken out of the queue.
    std::vector<std::string> take_events() {
        std::vector<std::string> words;
        std::string word;
        while (ClientTestAccess(client).events().tryPopEvent(word)) words.push_back(word);
        return words;
    }

    const scoped_storage_root& storage_root() const { return storage_root_; }

    emulator::sensor_emulator sensor;
    LinelaserClient& client;

    // The kit's wait for a reply or block of the connected device. The heartbeat and the
    // acquisition threads read it inside their kit calls: set it while acquisition is stopped.
    void set_command_timeout(int ms) {
        ClientTestAccess access(client);
        const client_manager::device device = get_client_manager().get(access.deviceId());
        ASSERT_TRUE(device) << "the kit holds no device";
        const auto kit = ClientTestAccess::holdKitCalls();  // the heartbeat is inside the kit
        device->cmd.set_timeout(ms);
        device->cmd.flush_recv();  // applies it to the socket as well
    }

  private:
    static bool is_acquisition_word(const std::string& word) {
        for (const char* acquired : {"oneline", "oneimg", "batch_start", "batchone", "batch_stop"})
            if (word == acquired) return true;
        return false;
    }

    scoped_storage_root storage_root_;
};

// Stores `rows` rows of `width` points in the client's batch store, as the batch thread leaves
// a batch: row r's heights written by row_heights(r, heights) and its intensities by
// row_intensities(r, intensities) when given (intensityPresent says so; zeros otherwise), and
// each row's record numbered as the emulator numbers its profiles (frame row + 1, encoder
// 10 × row, time stamp row). Each row is copied in whole, which a sanitized build of the
// unoptimised test code does in far less time than value by value.
inline void fill_batch_rows(
    LinelaserClient& client, int rows, int width,
    const std::function<void(int, double*)>& row_heights,
    const std::function<void(int, std::uint8_t*)>& row_intensities = {}) {
    std::vector<double> heights(width);
    std::vector<std::uint8_t> intensities(width, 0);
    ClientTestAccess(client).changeBatchStore([&](BatchStore& store) {
        for (int row = 0; row < rows; ++row) {
            row_heights(row, heights.data());
            store.heights[row].assign(heights.begin(), heights.end());
            if (row_intensities) row_intensities(row, intensities.data());
            store.intensities[row].assign(intensities.begin(), intensities.end());
            store.rowInfo[row] = BatchRowInfo{row + 1, 10 * row, row};
        }
        store.storedRows = rows;
        store.lastFrameNumber = rows;
        store.intensityPresent = row_intensities ? 1 : 0;
    });
}

// As fill_batch_rows, with heights from height_mm(row, point) and intensities from
// intensity(row, point).
inline void fill_batch_store(LinelaserClient& client, int rows, int width,
                             const std::function<double(int, int)>& height_mm,
                             const std::function<std::uint8_t(int, int)>& intensity = {}) {
    std::function<void(int, std::uint8_t*)> row_intensities;
    if (intensity)
        row_intensities = [&](int row, std::uint8_t* values) {
            for (int point = 0; point < width; ++point) values[point] = intensity(row, point);
        };
    fill_batch_rows(
        client, rows, width,
        [&](int row, double* heights) {
            for (int point = 0; point < width; ++point) heights[point] = height_mm(row, point);
        },
        row_intensities);
}

// Sets the client's device facts and, as a connection does, both range pairs of its height
// display range to the device's Z range.
inline void set_device_info(LinelaserClient& client, const DeviceInfo& info) {
    ClientTestAccess access(client);
    access.setDeviceInfo(info);
    HeightDisplayRange range = client.copyHeightRange();
    range.low = range.low3d = info.zMin;
    range.high = range.high3d = info.zMax;
    access.setHeightRange(range);
}

// Puts back what view tests change in the client's records: the device facts of a fresh client
// with both range pairs, the initial time-axis rows, the automatic mapping, and no stored batch
// rows.
inline void reset_view_records(LinelaserClient& client) {
    set_device_info(client, DeviceInfo{});
    HeightDisplayRange range = client.copyHeightRange();
    range.rowFirst = HeightDisplayRange{}.rowFirst;
    range.rowLast = HeightDisplayRange{}.rowLast;
    range.fixedRange = false;
    ClientTestAccess(client).setHeightRange(range);
    client.clearBatchRows();
}

// Waits until `count` threads wait for the client's batch lock besides its holder; false when
// they were not there within the bound.
inline bool wait_for_batch_lock_waiters(LinelaserClient& client, int count) {
    return eventually_holds(
        [&client, count] { return ClientTestAccess(client).batchLockWaiters() == count; },
        std::chrono::seconds(10));
}
