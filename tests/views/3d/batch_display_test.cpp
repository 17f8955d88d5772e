// The 3D window's display of the client's batch, built without a window. Sensor addresses
// 127.0.120.1 to 127.0.120.9.
#include <gtest/gtest.h>

#include <vtkPoints.h>

#include <vector>

#include "app/client/client_registers.h"
#include "app/client/client_test_access.h"
#include "support/client_fixture.h"
#include "support/invalid_height.h"
#include "views/3d/batch_display.h"

namespace {

constexpr int noSensorWidth = 4096;  // profileWidth() while no sensor is open

// Heights that tell each cell apart: row r, point c at r + c / 1000 mm.
double cellHeight(int row, int point) { return row + point / 1000.0; }

// The rows of the stored batch as the builders read them.
std::vector<float> storedRows(LinelaserClient& client, int rows, int cols, int zRate) {
    std::vector<float> heights(static_cast<std::size_t>(rows) * cols);
    client.readBatchStore([&](const BatchStore& store) {
        StoredBatchRows(store, rows, cols, zRate, invalid).copyRows(0, rows, heights.data());
    });
    return heights;
}

// Points at scale 0, as the window's builder hands them to the viewer.
vtkSmartPointer<vtkPolyData> pointsOfBatch(LinelaserClient& client, int zRate,
                                           const D3dyParams& filter) {
    BatchDisplayRequest request =
        batchDisplayRequest(client, HeightDisplay::Kind::points, 0.0f, zRate, filter);
    WorkProgress progress;
    return buildBatchDisplay(client, request, progress).data;
}

class BatchDisplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        DeviceInfo info;
        info.xPitch = 0.004;
        info.zMin = -3.0;
        info.zMax = 50.0;
        set_device_info(client, info);
    }
    void TearDown() override { reset_view_records(client); }

    LinelaserClient& client = LinelaserClient::instance();
};

TEST_F(BatchDisplayTest, NothingWithoutStoredRows) {
    EXPECT_EQ(client.batchCounts().storedRows, 0);
    for (std::uint8_t filterOn : {0, 1}) {
        D3dyParams filter;
        filter.open = filterOn;
        EXPECT_EQ(pointsOfBatch(client, 1, filter), nullptr);
    }
}

TEST_F(BatchDisplayTest, ZMultipleScalesHeightsAndLimitsButNotTheInvalidValue) {
    for (const int zRate : {1, 2, 3}) {
        SCOPED_TRACE(zRate);
        fill_batch_store(client, 3, noSensorWidth, [](int r, int p) {
            return p == 7 ? static_cast<double>(invalid) : cellHeight(r, p);
        });
        const BatchDisplayRequest request =
            batchDisplayRequest(client, HeightDisplay::Kind::mesh, 0.5f, zRate, {});
        EXPECT_EQ(request.cols, noSensorWidth);
        EXPECT_FLOAT_EQ(request.frame.zmin, -3.0f * zRate);
        EXPECT_FLOAT_EQ(request.frame.zmax, 50.0f * zRate);
        EXPECT_EQ(request.frame.invalid, invalid);
        EXPECT_FLOAT_EQ(request.frame.xPitch, 0.004f);

        const std::vector<float> heights = storedRows(client, 3, noSensorWidth, zRate);
        for (int r = 0; r < 3; ++r)
            for (int p : {0, 1, 6, 8, noSensorWidth - 1})
                EXPECT_FLOAT_EQ(heights[r * noSensorWidth + p], cellHeight(r, p) * zRate)
                    << r << ", " << p;
        // An invalid height scaled by the multiple still lies below the scaled lower limit.
        EXPECT_FLOAT_EQ(heights[noSensorWidth + 7], invalid * zRate);
        EXPECT_LT(heights[noSensorWidth + 7], request.frame.zmin);
    }
}

TEST_F(BatchDisplayTest, RowsShorterThanTheProfileWidthEndInvalid) {
    // Stored before a binning change: half as wide as the profile is now.
    fill_batch_store(client, 2, noSensorWidth / 2, cellHeight);
    const std::vector<float> heights = storedRows(client, 2, noSensorWidth, 2);
    for (int r = 0; r < 2; ++r) {
        EXPECT_FLOAT_EQ(heights[r * noSensorWidth + noSensorWidth / 2 - 1],
                        2 * cellHeight(r, noSensorWidth / 2 - 1));
        for (int p : {noSensorWidth / 2, noSensorWidth - 1})
            EXPECT_EQ(heights[r * noSensorWidth + p], invalid) << r << ", " << p;
    }
    // Those cells are no points, with the filter or without.
    for (std::uint8_t filterOn : {0, 1}) {
        SCOPED_TRACE(static_cast<int>(filterOn));
        D3dyParams filter;
        filter.open = filterOn;
        filter.dz = 1e9;  // removes nothing
        filter.n_outlier = 0;
        filter.n_interp = 0;
        const vtkSmartPointer<vtkPolyData> points = pointsOfBatch(client, 1, filter);
        ASSERT_NE(points, nullptr);
        EXPECT_EQ(points->GetNumberOfPoints(), 2 * noSensorWidth / 2);
    }
}

TEST_F(BatchDisplayTest, OnlyRowsBelowTheStoredCountAreShown) {
    fill_batch_store(client, 4, noSensorWidth, cellHeight);
    // A new batch has begun.
    ClientTestAccess(client).changeBatchStore([](BatchStore& store) { store.storedRows = 2; });
    const vtkSmartPointer<vtkPolyData> points = pointsOfBatch(client, 1, {});
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->GetNumberOfPoints(), 2 * noSensorWidth);
}

TEST_F(BatchDisplayTest, FilterRemovesAColumnSpikeOnlyWhenOn) {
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
        const vtkSmartPointer<vtkPolyData> points = pointsOfBatch(client, 2, filter);
        ASSERT_NE(points, nullptr);
        // Row 4's points, at twice the spike's 10 mm, are there only without the filter.
        int spikes = 0;
        for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
            double p[3];
            points->GetPoint(i, p);
            if (p[2] == 20.0)
                ++spikes;
            else
                EXPECT_EQ(p[2], 0.0);
        }
        EXPECT_EQ(spikes, filterOn ? 0 : noSensorWidth);
        EXPECT_EQ(points->GetNumberOfPoints(), (filterOn ? 7 : 8) * noSensorWidth);
    }
}

TEST_F(BatchDisplayTest, CancelledBuildGivesNothing) {
    fill_batch_store(client, 8, noSensorWidth, cellHeight);
    for (const HeightDisplay::Kind kind : {HeightDisplay::Kind::points, HeightDisplay::Kind::mesh})
        for (std::uint8_t filterOn : {0, 1}) {
            D3dyParams filter;
            filter.open = filterOn;
            WorkProgress progress;
            progress.cancel();
            EXPECT_EQ(buildBatchDisplay(client, batchDisplayRequest(client, kind, 0.5f, 1, filter),
                                        progress)
                          .data,
                      nullptr);
        }
}

TEST_F(BatchDisplayTest, YPitchFollowsTheYIntervalRegisters) {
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
        client_fixture fixture(c.address, {{clientRegisters::yIntervalOn, c.yIntervalOn},
                                           {clientRegisters::yInterval, c.yInterval}});
        if (c.connect) {
            ASSERT_EQ(fixture.connect(), 0);
        }
        const float xPitch = static_cast<float>(client.copyDeviceInfo().xPitch);
        const BatchDisplayRequest request =
            batchDisplayRequest(client, HeightDisplay::Kind::points, 0.5f, 1, {});
        EXPECT_EQ(request.cols, client.profileWidth());
        EXPECT_FLOAT_EQ(request.frame.xPitch, xPitch);
        EXPECT_FLOAT_EQ(request.frame.yPitch, c.expected > 0 ? c.expected : xPitch);
    }
}

}  // namespace
