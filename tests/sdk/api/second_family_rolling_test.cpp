/*
 * Tests rolling batch acquisition on the second family: the IO and software starts, reading stored
 * rows in pieces through TRQ5_2_GetBatchRollData, the batch point pointers shifted by the Y
 * region, and the stop that writes register 138 back. Command frames are checked against the
 * emulator's recorded traffic. Profile frames arrive over a separate data connection fed by an
 * emulated stream. Tests that need the fixed data port are skipped when that port cannot be bound.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "opened_device.h"
#include "sdk/api/data_connection.h"
#include "support/low_port.h"
#include "support/profile_size.h"

namespace {

using frame = opened_device::frame;

// Upper bound in milliseconds for every wait on the data side, polling included.
constexpr int rolling_wait_ms = 10000;

// Polls done every 2 ms and returns false once rolling_wait_ms has passed, so a stalled stream
// fails an assertion instead of hanging the test.
bool eventually(const std::function<bool()>& done) {
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(rolling_wait_ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// True if any recorded frame is a write to reg, whatever value it carries.
bool wrote(const opened_device& link, std::uint32_t reg) {
    const std::vector<frame> seen = link.frames();
    return std::any_of(seen.begin(), seen.end(), [reg](const frame& f) {
        return std::get<0>(f) == write_cmd && std::get<1>(f) == reg;
    });
}

// Sizes the buffers for rows plus one guard row. Heights and encoders are prefilled with -1 and
// values with all ones, so a read that writes past the rows it reports changes the guard row and
// shows up.
struct roll_arrays {
    explicit roll_arrays(int rows)
        : heights(std::size_t(rows + 1) * points, -1),
          intensities(heights.size(), 1),
          encoders(rows + 1, -1),
          values(rows + 1, ~std::uint64_t{0}) {}

    // Returns the number of rows taken, or a negative code.
    int take(int id, int count) {
        return TRQ5_2_GetBatchRollData(id, nullptr, heights.data(), intensities.data(),
                                       encoders.data(), values.data(), nullptr, count);
    }

    std::vector<int32_t> heights;
    std::vector<uint8_t> intensities;
    std::vector<int32_t> encoders;
    std::vector<uint64_t> values;
};

TEST(SecondFamilyRolling, IoStartedRollingBatchIsReadInPiecesAndStopRestoresTheRows) {
    SKIP_UNLESS_PORT_BINDS("127.0.11.30", sensor_data_port);
    opened_device link("127.0.11.30", 51, sensor_data_port);
    link.open_quietly();
    link.sensor.state().set_register(138, 7);
    constexpr int stop_count = 30;
    // The stop count set here (30) caps how many of the streamed frames the kit keeps.
    EXPECT_EQ(TRQ5_2_SetBatchRollProfilePoint(link.id, nullptr, stop_count), TRQ5_OK);

    ASSERT_EQ(TRQ5_2_SatrtIOBatchRollData(link.id), TRQ5_OK);
    // The IO start reads register 138, writes 0 to it and writes 336 = 15; the old value 7 is kept
    // for the stop to write back.
    EXPECT_EQ(link.frames(),
              (std::vector<frame>{read_of(138), write_of(138, 0), write_of(336, 15)}));
    EXPECT_EQ(link.sensor.state().get_register(138), 0u);
    // The test waits for the kit's data connection before it checks the rolling state.
    ASSERT_TRUE(link.sensor.data().wait_connections(1, rolling_wait_ms));
    const client_manager::device device = link.device();
    ASSERT_TRUE(device);
    EXPECT_TRUE(device->data.rolling());

    // The sensor's IO trigger starts the stream; the kit stops it at the stop count.
    emulator::stream_plan plan;
    plan.frames = 100;
    plan.rate_hz = 2000;
    ASSERT_TRUE(link.sensor.data().start_stream(plan));
    // The test waits for roll_point_reached, then for the stream to go idle, so no frame is still
    // in flight when the rows are read.
    ASSERT_TRUE(eventually(
        [&] { return device->data.roll_state() == laserclient_height::roll_point_reached; }));
    ASSERT_TRUE(link.sensor.data().wait_idle(rolling_wait_ms));

    // The pointers start at the Y region's first row.
    const int32_t* encoders = TRQ5_2_GetBatchEncoderPoint(&link.id, 0);
    ASSERT_NE(encoders, nullptr);
    // Frame n carries encoder 10 × n, so a first row holding 10 is frame 1.
    EXPECT_EQ(encoders[0], 10);
    EXPECT_NE(TRQ5_2_GetBatchProfilePoint(&link.id, 0), nullptr);
    EXPECT_NE(TRQ5_2_GetBatchIntensityPoint(&link.id, 0), nullptr);
    const uint64_t* stamps = TRQ5_2_GetBatchTimestamps(&link.id, 0);
    ASSERT_NE(stamps, nullptr);
    {
        std::lock_guard<std::mutex> hold(device->cmd.settings.mutex);
        // Enabling the extension with y_roi_start 5 makes every pointer start five rows further
        // on.
        device->cmd.settings.extend.enable = 1;
        device->cmd.settings.extend.y_roi_start = 5;
    }
    encoders = TRQ5_2_GetBatchEncoderPoint(&link.id, 0);
    ASSERT_NE(encoders, nullptr);
    // Row 5 holds frame 6, whose encoder is 60, and the timestamp pointer moves by exactly five
    // elements.
    EXPECT_EQ(encoders[0], 60);
    EXPECT_EQ(TRQ5_2_GetBatchTimestamps(&link.id, 0), stamps + 5);
    {
        std::lock_guard<std::mutex> hold(device->cmd.settings.mutex);
        // Reset so the piece-by-piece reads below start from row 0 again.
        device->cmd.settings.extend.enable = 0;
        device->cmd.settings.extend.y_roi_start = 0;
    }

    // Each read takes what it asks for and leaves the rest for the next one.
    struct read_case {
        int asked;
        int taken;
        int first_frame;  // 1-based; 0 when nothing is taken
    } reads[] = {{10, 10, 1},
                 {0, 0, 0},
                 {-1, 0, 0},
                 {100, 20, 11},
                 {5, laserclient_height::code_drained, 0}};
    // With 30 rows stored, the first read takes 10. Asking for 0 or -1 takes nothing. Asking for
    // 100 yields only the remaining 20 (frames 11 to 30). The read after that reports
    // code_drained.
    for (const read_case& r : reads) {
        SCOPED_TRACE("asked " + std::to_string(r.asked));
        roll_arrays out(100);
        ASSERT_EQ(out.take(link.id, r.asked), r.taken);
        // A negative code counts as zero rows when the buffers are checked.
        const int rows = std::max(r.taken, 0);
        for (int k = 0; k < rows; ++k) {
            EXPECT_EQ(out.values[k], std::uint64_t(r.first_frame + k));
            EXPECT_EQ(out.encoders[k], 10 * (r.first_frame + k));
        }
        // The guard row right after the taken rows must still hold its prefilled values.
        EXPECT_EQ(out.values[rows], ~std::uint64_t{0});
        EXPECT_EQ(out.encoders[rows], -1);
        const auto end_of_rows = out.heights.begin() + std::ptrdiff_t{rows} * points;
        if (rows > 0) {
            EXPECT_FALSE(
                std::all_of(out.heights.begin(), end_of_rows, [](int32_t h) { return h == -1; }));
        }
        EXPECT_TRUE(std::all_of(end_of_rows, out.heights.end(), [](int32_t h) { return h == -1; }));
    }

    link.sensor.clear_traffic();
    // Stop writes 142 = 1 and 336 = 12, then writes the saved 7 back to 138 and closes the data
    // side.
    EXPECT_EQ(TRQ5_StopMeasure(link.id), TRQ5_OK);
    EXPECT_EQ(link.frames(),
              (std::vector<frame>{write_of(142, 1), write_of(336, 12), write_of(138, 7)}));
    EXPECT_EQ(link.sensor.state().get_register(138), 7u);
    EXPECT_FALSE(device->data.rolling());
    EXPECT_FALSE(device->data.is_open());
}

TEST(SecondFamilyRolling, SoftwareStartWritesTheStartAfterThePreparation) {
    SKIP_UNLESS_PORT_BINDS("127.0.11.31", sensor_data_port);
    opened_device link("127.0.11.31", 52, sensor_data_port);
    link.open_quietly();
    link.sensor.state().set_register(138, 250);
    // The software start sends the same preparation frames as the IO start, and only then writes
    // 141 = 1.
    ASSERT_EQ(TRQ5_2_SatrtBatchRollData(link.id), TRQ5_OK);
    EXPECT_EQ(link.frames(), (std::vector<frame>{read_of(138), write_of(138, 0), write_of(336, 15),
                                                 write_of(141, 1)}));
    ASSERT_TRUE(link.sensor.data().wait_connections(1, rolling_wait_ms));
    link.sensor.clear_traffic();
    // Stop writes the saved 250 back to register 138.
    EXPECT_EQ(TRQ5_2_StopMeasure(link.id), TRQ5_OK);
    EXPECT_EQ(link.sensor.state().get_register(138), 250u);
}

TEST(SecondFamilyRolling, StartsThatCannotRollLeaveNothingForTheStop) {
    // Nothing listens on the fixed data port at this address.
    opened_device link("127.0.11.32", 53);
    // The emulator's data port differs from the fixed sensor_data_port, so the kit's data
    // connection cannot succeed.
    ASSERT_NE(link.sensor.data_port(), sensor_data_port);
    link.open_quietly(0);
    // Opened with 0, the first start answers TRQ5_ERR_BATCH_MODE_OFF without sending a single
    // frame.
    EXPECT_EQ(TRQ5_2_SatrtIOBatchRollData(link.id), TRQ5_ERR_BATCH_MODE_OFF);
    EXPECT_TRUE(link.frames().empty());

    const client_manager::device device = link.device();
    ASSERT_TRUE(device);
    // Batch mode is switched on only in the cached settings, so the next starts pass that check
    // and fail at the connection instead.
    device->cmd.settings.set_regvals(opened_device::batch_mode_register, 1);
    device->data.saved_register_value = 99;  // as an earlier rolling batch would leave it
    // Both starts fail with TRQ5_ERR_CONNECT and leave rolling off, without writing 141.
    EXPECT_EQ(TRQ5_2_SatrtIOBatchRollData(link.id), TRQ5_ERR_CONNECT);
    EXPECT_EQ(TRQ5_2_SatrtBatchRollData(link.id), TRQ5_ERR_CONNECT);
    EXPECT_FALSE(device->data.rolling());
    EXPECT_FALSE(wrote(link, 141));
    // Stop still writes 142 but not 138, so the 99 left in saved_register_value is not written
    // back after a failed start.
    EXPECT_EQ(TRQ5_StopMeasure(link.id), TRQ5_OK);
    EXPECT_TRUE(wrote(link, 142));
    EXPECT_FALSE(wrote(link, 138));
}

}  // namespace
