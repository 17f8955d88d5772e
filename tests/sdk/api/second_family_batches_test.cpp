/*
 * Tests the second family's batch getters against a batch fetched by TRQ5_2_ReceiveData. Before
 * any receive, the counts report -1 or 0 and the copy getters return -1 without writing. After a
 * receive, the getters copy only the rows that the Y region of the extend settings selects.
 * Expected values are read straight from the device's batch record, so the getters are checked
 * against what the receive stored. TRQ5_2_ReceiveDataAuto is checked for taking the next emulated
 * batch and filling the description record.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "opened_device.h"
#include "support/profile_size.h"

namespace {

// Status a fully received batch leaves in the record, as asserted below.
constexpr std::uint32_t status_complete = 0x10000;

// Writes the Y region straight into the device's settings under their own mutex. Going past the
// setter lets values it refuses, such as a negative start, be tried.
void set_y_region(laserclient_cmd& cmd, unsigned char enable, int start, int end) {
    std::lock_guard<std::mutex> hold(cmd.settings.mutex);
    cmd.settings.extend.enable = enable;
    cmd.settings.extend.y_roi_start = start;
    cmd.settings.extend.y_roi_end = end;
}

TEST(SecondFamilyBatches, NothingToCopyBeforeAReceive) {
    opened_device link("127.0.11.20", 41);
    link.open_quietly();
    // Prefilled with 5 so any write by a getter would show afterwards.
    std::vector<int32_t> heights(points, 5);
    std::vector<uint8_t> intensities(points, 5);
    int32_t encoder = 5;
    uint64_t timestamp = 5;
    // Nothing received yet: the count getters report -1 and 0, and each copy getter returns -1 and
    // writes nothing.
    EXPECT_EQ(TRQ5_2_GetBatchTimes(link.id, nullptr), -1);
    EXPECT_EQ(TRQ5_2_ProfilePointCount(link.id, nullptr), 0);
    EXPECT_EQ(TRQ5_2_GetProfileData(link.id, nullptr, heights.data()), -1);
    EXPECT_EQ(TRQ5_2_GetIntensityData(link.id, nullptr, intensities.data()), -1);
    EXPECT_EQ(TRQ5_2_GetEncoder(link.id, nullptr, &encoder), -1);
    EXPECT_EQ(TRQ5_2_GetTimestamps(link.id, nullptr, &timestamp), -1);
    EXPECT_EQ(heights[0], 5);
    EXPECT_EQ(intensities[0], 5);
    EXPECT_EQ(encoder, 5);
    EXPECT_EQ(timestamp, 5u);
}

TEST(SecondFamilyBatches, GettersCopyTheRowsOfTheYRegion) {
    opened_device link("127.0.11.21", 42);
    link.open_quietly();
    constexpr int profiles = 500;
    // The emulator queues a 500-profile batch and returns its number, which GetBatchTimes later
    // reports.
    const std::uint32_t number = link.sensor.state().add_batch({0, profiles, true, true, 0});
    ASSERT_EQ(TRQ5_2_ReceiveData(link.id, nullptr), TRQ5_OK);
    const client_manager::device device = link.device();
    ASSERT_TRUE(device);
    laserclient_cmd& cmd = device->cmd;
    const batch_record& record = cmd.batch_result;
    ASSERT_EQ(record.status, status_complete);
    ASSERT_EQ(record.count, std::uint32_t{profiles});
    // Heights are held as raw bytes, four per point: 500 × points × 4.
    ASSERT_EQ(record.heights.size(), std::size_t{profiles} * points * sizeof(int32_t));
    EXPECT_EQ(TRQ5_2_GetBatchTimes(link.id, nullptr), static_cast<int>(number));

    // first is the first batch row the getters should copy and rows is how many. An end of 0
    // counts as unset and an end before the start runs to the batch end: start 10 and end 20 give
    // rows 10..19, while start 20 and end 10 give 500 − 20 = 480 rows. A start past the batch
    // gives nothing, and a negative start counts from row 0.
    struct region_case {
        const char* what;
        unsigned char enable;
        int start, end;
        int first, rows;
    } cases[] = {
        {"block disabled", 0, 10, 0, 0, 500},
        {"no region set", 1, 0, 0, 0, 500},
        {"start only", 1, 10, 0, 10, 490},
        {"start and end", 1, 10, 20, 10, 10},
        {"end before start", 1, 20, 10, 20, 480},
        {"end beyond the batch", 1, 490, 1000, 490, 10},
        {"start at the batch end", 1, 500, 700, 500, 0},
        {"start beyond the batch", 1, 600, 0, 0, 0},
        {"negative start", 1, -5, 3, 0, 3},
    };
    // One spare row behind the batch shows what a getter wrote beyond its rows.
    constexpr int spare = profiles + 1;
    // Sized for the largest case, all 500 rows, plus the spare row.
    std::vector<int32_t> heights(std::size_t{spare} * points);
    std::vector<uint8_t> intensities(std::size_t{spare} * points);
    std::vector<int32_t> encoders(spare);
    std::vector<uint64_t> timestamps(spare);
    for (const region_case& c : cases) {
        SCOPED_TRACE(c.what);
        set_y_region(cmd, c.enable, c.start, c.end);
        // Refilled before each case so output left from the previous case cannot pass as this
        // one's.
        std::fill(heights.begin(), heights.end(), -77);
        std::fill(intensities.begin(), intensities.end(), 77);
        std::fill(encoders.begin(), encoders.end(), -77);
        std::fill(timestamps.begin(), timestamps.end(), 77);
        EXPECT_EQ(TRQ5_2_ProfilePointCount(link.id, nullptr), c.rows);
        // The copy getters return 0 even when the region selects no rows.
        ASSERT_EQ(TRQ5_2_GetProfileData(link.id, nullptr, heights.data()), 0);
        ASSERT_EQ(TRQ5_2_GetIntensityData(link.id, nullptr, intensities.data()), 0);
        ASSERT_EQ(TRQ5_2_GetEncoder(link.id, nullptr, encoders.data()), 0);
        ASSERT_EQ(TRQ5_2_GetTimestamps(link.id, nullptr, timestamps.data()), 0);

        // Values this case must produce: rows × points. The unsigned casts keep the arithmetic in
        // size_t.
        const std::size_t row_values = std::size_t{static_cast<unsigned>(c.rows)} * points;
        // Heights are compared as bytes, starting at the first region row in the record.
        EXPECT_EQ(std::memcmp(heights.data(),
                              record.heights.data() + std::size_t{static_cast<unsigned>(c.first)} *
                                                          points * sizeof(int32_t),
                              row_values * sizeof(int32_t)),
                  0);
        EXPECT_TRUE(std::equal(
            intensities.begin(), intensities.begin() + row_values,
            record.intensities.begin() + std::size_t{static_cast<unsigned>(c.first)} * points));
        for (int r = 0; r < c.rows; ++r) {
            const int row = c.first + r;
            // The emulator gives batch row r the encoder 10·r and a timestamp with the batch
            // number in the high 32 bits over r, e.g. batch 3 row 12 gives (3 << 32) | 12. So both
            // checks show which rows the getter picked.
            EXPECT_EQ(encoders[r], 10 * row) << "row " << row;
            EXPECT_EQ(timestamps[r], std::uint64_t{number} << 32 | std::uint64_t(row))
                << "row " << row;
        }
        // Everything past the copied rows still holds the fill, so no getter wrote beyond its
        // count.
        EXPECT_TRUE(std::all_of(heights.begin() + row_values, heights.end(),
                                [](int32_t h) { return h == -77; }));
        EXPECT_TRUE(std::all_of(intensities.begin() + row_values, intensities.end(),
                                [](uint8_t i) { return i == 77; }));
        // Index c.rows is the first element a getter must not touch; in the 500-row cases it is
        // the spare one.
        EXPECT_EQ(encoders[c.rows], -77);
        EXPECT_EQ(timestamps[c.rows], 77u);
    }
}

TEST(SecondFamilyBatches, ReceiveDataAutoTakesTheNextBatchAndDescribesIt) {
    opened_device link("127.0.11.22", 43);
    link.open_quietly();
    emulator::sensor_state& sensor = link.sensor.state();
    sensor.add_batch({0, 5, true, false, 0});
    ASSERT_EQ(TRQ5_2_ReceiveData(link.id, nullptr), TRQ5_OK);
    const client_manager::device device = link.device();
    ASSERT_TRUE(device);
    // An unfinished batch is given up after register 309 of the image (plus a margin).
    device->cmd.settings.set_regvals(309, 50);

    // The unfinished batch has fewer profiles and is not committed. The call still returns OK and
    // reports the failure only as info.result −1.
    struct auto_case {
        const char* what;
        std::uint16_t profiles;
        bool committed;
        int result;
    } cases[] = {
        {"complete batch", 7, true, 0},
        {"unfinished batch", 4, false, -1},
    };
    for (const auto_case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint32_t number = sensor.add_batch({0, c.profiles, c.committed, false, 0});
        TRQ5_2_BATCH_INFO info;
        // Filled with 0x5A so fields the call leaves alone keep 0x5A5A5A5A; reserved and
        // extend_enabled are expected to stay that way.
        std::memset(&info, 0x5A, sizeof info);
        ASSERT_EQ(TRQ5_2_ReceiveDataAuto(link.id, &info, nullptr, nullptr, 0), TRQ5_OK);
        EXPECT_EQ(info.points, points);
        EXPECT_EQ(info.profiles, c.profiles);
        EXPECT_EQ(info.batch_no, static_cast<int32_t>(number));
        EXPECT_EQ(info.reserved, 0x5A5A5A5A);
        EXPECT_DOUBLE_EQ(info.x_pitch_mm, 0.01);  // register 285 = 1000
        EXPECT_EQ(info.first_encoder, 0);
        EXPECT_EQ(info.one, 1);
        EXPECT_EQ(info.result, c.result);
        EXPECT_EQ(info.extend_enabled, 0x5A5A5A5A);
        // GetBatchTimes follows each automatic receive, so it names that batch.
        EXPECT_EQ(TRQ5_2_GetBatchTimes(link.id, nullptr), static_cast<int>(number));
    }

    const std::uint32_t number = sensor.add_batch({0, 3, true, false, 0});
    // A null description pointer is refused, yet the queued batch was still taken, as
    // GetBatchTimes shows next.
    EXPECT_EQ(TRQ5_2_ReceiveDataAuto(link.id, nullptr, nullptr, nullptr, 0),
              TRQ5_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(TRQ5_2_GetBatchTimes(link.id, nullptr), static_cast<int>(number));
}

}  // namespace
