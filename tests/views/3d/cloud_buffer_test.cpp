// The 3D window's height buffer built from the client's batch, without a display. Sensor
// addresses 127.0.120.1 to 127.0.120.9.
#include <gtest/gtest.h>

#include "app/client/client_registers.h"
#include "app/client/client_test_access.h"
#include "support/client_fixture.h"
#include "views/3d/cloud_buffer.h"

namespace {

// Cells at this value have no height; the tests expect the buffer to report it unchanged as its
// invalid value.
constexpr float invalid = -9999.0f;
constexpr int noSensorWidth = 4096;  // profileWidth() while no sensor is open

// Heights that tell each cell apart: row r, point c at r + c / 1000 mm.
double cellHeight(int row, int point) { return row + point / 1000.0; }

// Every test shares the one LinelaserClient::instance(), so SetUp writes known device limits
// before each test and TearDown calls reset_view_records after it.
class CloudBufferTest : public ::testing::Test {
  protected:
    void SetUp() override {
        DeviceInfo info;
        info.xPitch = 0.004;
        info.zMin = -3.0;
        // Limits scale with the Z multiple: at zRate 3 the buffer is expected to hold -9 and 15.
        info.zMax = 5.0;
        set_device_info(client, info);
    }
    void TearDown() override { reset_view_records(client); }

    LinelaserClient& client = LinelaserClient::instance();
};

// No batch has been filled here, so no rows are stored and no buffer comes back.
TEST_F(CloudBufferTest, NothingWithoutStoredRows) {
    EXPECT_FALSE(cloudBufferFromBatch(client, 1, D3dyParams{}).has_value());
}

TEST_F(CloudBufferTest, ZMultipleScalesHeightsAndLimitsButNotTheInvalidValue) {
    for (const int zRate : {1, 2, 3}) {
        SCOPED_TRACE(zRate);
        // Column 7 of every row holds the invalid value, so scaling it can be checked beside valid
        // cells.
        fill_batch_store(client, 3, noSensorWidth, [](int r, int p) {
            return p == 7 ? static_cast<double>(invalid) : cellHeight(r, p);
        });
        const std::optional<CloudBuffer> buffer = cloudBufferFromBatch(client, zRate, {});
        ASSERT_TRUE(buffer.has_value());
        ASSERT_EQ(buffer->rows, 3);
        ASSERT_EQ(buffer->cols, noSensorWidth);
        ASSERT_EQ(buffer->heights.size(), 3u * noSensorWidth);
        EXPECT_FLOAT_EQ(buffer->zMin, -3.0f * zRate);
        EXPECT_FLOAT_EQ(buffer->zMax, 5.0f * zRate);
        // Cell heights are scaled, but the invalid marker reported with the buffer is not.
        EXPECT_EQ(buffer->invalid, invalid);
        EXPECT_FLOAT_EQ(buffer->xPitch, 0.004f);
        for (int r = 0; r < 3; ++r)
            for (int p : {0, 1, 6, 8, noSensorWidth - 1})
                EXPECT_FLOAT_EQ(buffer->heights[r * noSensorWidth + p], cellHeight(r, p) * zRate)
                    << r << ", " << p;
        // An invalid height scaled by the multiple still lies below the scaled lower limit.
        EXPECT_FLOAT_EQ(buffer->heights[noSensorWidth + 7], invalid * zRate);
        // At zRate 3, -9999 * 3 = -29997 still lies below the scaled lower limit of -9.
        EXPECT_LT(buffer->heights[noSensorWidth + 7], buffer->zMin);
    }
}

// Two rows of 2048 points are stored, but the buffer is 4096 wide. The filter is set so it removes
// nothing, so the padded cells also show with it on.
TEST_F(CloudBufferTest, RowsShorterThanTheProfileWidthArePadded) {
    // Stored before a binning change: half as wide as the profile is now.
    fill_batch_store(client, 2, noSensorWidth / 2, cellHeight);
    for (std::uint8_t filterOn : {0, 1}) {
        SCOPED_TRACE(static_cast<int>(filterOn));
        D3dyParams filter;
        filter.open = filterOn;
        filter.dz = 1e9;  // removes nothing
        filter.n_outlier = 0;
        filter.n_interp = 0;
        const std::optional<CloudBuffer> buffer = cloudBufferFromBatch(client, 1, filter);
        ASSERT_TRUE(buffer.has_value());
        ASSERT_EQ(buffer->cols, noSensorWidth);
        for (int r = 0; r < 2; ++r) {
            // Point 2047 is the last stored one and keeps its height, unscaled at zRate 1. Points
            // 2048 to 4095 come out invalid.
            EXPECT_FLOAT_EQ(buffer->heights[r * noSensorWidth + noSensorWidth / 2 - 1],
                            cellHeight(r, noSensorWidth / 2 - 1));
            for (int p : {noSensorWidth / 2, noSensorWidth - 1})
                EXPECT_EQ(buffer->heights[r * noSensorWidth + p], invalid) << r << ", " << p;
        }
    }
}

// Four rows are filled, then the stored count is set to 2, so only 2 * 4096 = 8192 heights are
// expected.
TEST_F(CloudBufferTest, OnlyRowsBelowTheStoredCountAreRead) {
    fill_batch_store(client, 4, noSensorWidth, cellHeight);
    // A new batch has begun.
    ClientTestAccess(client).changeBatchStore([](BatchStore& store) { store.storedRows = 2; });
    const std::optional<CloudBuffer> buffer = cloudBufferFromBatch(client, 1, {});
    ASSERT_TRUE(buffer.has_value());
    EXPECT_EQ(buffer->rows, 2);
    EXPECT_EQ(buffer->heights.size(), 2u * noSensorWidth);
}

TEST_F(CloudBufferTest, FilterRemovesAColumnSpikeOnlyWhenOn) {
    // Every column 0 0 0 0 10 0 0 0: with a window of 4, k 1 and a tolerance of 1 mm the
    // column average is 2.5 around the spike, its deviation 7.5 above the threshold 4.3.
    fill_batch_store(client, 8, noSensorWidth, [](int r, int) { return r == 4 ? 10.0 : 0.0; });
    for (std::uint8_t filterOn : {0, 1}) {
        SCOPED_TRACE(static_cast<int>(filterOn));
        D3dyParams filter;
        filter.open = filterOn;
        filter.win_size = 4.9;  // truncated to 4
        filter.k = 1.0;
        filter.dz = 1.0;
        filter.remove_r = 0;
        filter.n_outlier = 0;
        filter.n_interp = 0;
        // At zRate 2 the unfiltered spike reads 20. With the filter on, row 4 becomes the invalid
        // value times 2, -19998.
        const std::optional<CloudBuffer> buffer = cloudBufferFromBatch(client, 2, filter);
        ASSERT_TRUE(buffer.has_value());
        for (int p : {0, 100, noSensorWidth - 1}) {
            EXPECT_EQ(buffer->heights[4 * noSensorWidth + p], filterOn ? invalid * 2 : 20.0f);
            // Rows 3 and 5, on either side of the spike, stay at 0 in both runs.
            EXPECT_EQ(buffer->heights[3 * noSensorWidth + p], 0.0f);
            EXPECT_EQ(buffer->heights[5 * noSensorWidth + p], 0.0f);
        }
    }
}

// An expected value of 0 means the Y pitch falls back to the X pitch. With the switch on, 2500 /
// 100000 = 0.025.
TEST_F(CloudBufferTest, YPitchFollowsTheYIntervalRegisters) {
    struct Case {
        const char* what;
        const char* address;
        bool connect;
        std::uint32_t yIntervalOn, yInterval;
        float expected;  // 0: the X pitch the connection read
    } cases[] = {
        {"no sensor: the X pitch", "127.0.120.1", false, 0, 0, 0.004f},
        {"switch on: register 284 / 100000", "127.0.120.2", true, 1, 2500, 0.025f},
        {"switch off: the X pitch", "127.0.120.3", true, 0, 2500, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The second entry sets register 284 by number, the register the case names as the source
        // of the Y pitch.
        client_fixture fixture(c.address,
                               {{clientRegisters::yIntervalOn, c.yIntervalOn}, {284, c.yInterval}});
        // The first case never connects, so the X pitch stays at the 0.004 from SetUp.
        if (c.connect) {
            ASSERT_EQ(fixture.connect(), 0);
        }
        const float xPitch = static_cast<float>(client.copyDeviceInfo().xPitch);
        // A connected sensor may report a width other than 4096, so the batch is filled to the
        // current profile width.
        const int width = client.profileWidth();
        fill_batch_store(client, 2, width, cellHeight);
        const std::optional<CloudBuffer> buffer = cloudBufferFromBatch(client, 1, {});
        ASSERT_TRUE(buffer.has_value());
        EXPECT_EQ(buffer->cols, width);
        EXPECT_FLOAT_EQ(buffer->xPitch, xPitch);
        // In the third case the switch is 0, so the Y pitch is the X pitch even though the
        // interval register holds 2500.
        EXPECT_FLOAT_EQ(buffer->yPitch, c.expected > 0 ? c.expected : xPitch);
    }
}

}  // namespace
