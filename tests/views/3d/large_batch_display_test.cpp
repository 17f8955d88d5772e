// A full batch of 30,000 rows of a known surface built for the 3D window, points and mesh at the
// window's usual xy scale of 0.5: a sample of the points and their colours against the surface,
// computed here from the surface's formula.
#include <gtest/gtest.h>

#include <pcl/visualization/common/common.h>
#include <vtkCellArray.h>
#include <vtkLookupTable.h>
#include <vtkPointData.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "support/client_fixture.h"
#include "support/closed_profile_width.h"
#include "support/invalid_height.h"
#include "views/3d/batch_display.h"
#include "views/3d/height_color_ramp.h"

namespace {

constexpr int rows = BatchStore::maxRows;
constexpr int invalidEvery = 97;
constexpr double xPitch = 0.01;

// Waves along both directions over a tilt, inside (-3, 3) mm everywhere: a wave of the rows plus
// a wave and the tilt of the points, each worked out once.
struct Surface {
    std::vector<double> alongRows;
    std::vector<double> alongPoints;
    Surface() : alongRows(rows), alongPoints(width) {
        for (int r = 0; r < rows; ++r) alongRows[r] = 1.2 * std::sin(r * 0.0021);
        for (int p = 0; p < width; ++p)
            alongPoints[p] = 0.8 * std::cos(p * 0.0037) + (p - width / 2) * 0.0004;
    }
};

const Surface& waves() {
    static const Surface surface;
    return surface;
}

double surface(int r, int p) { return waves().alongRows[r] + waves().alongPoints[p]; }

bool storedValid(int p) { return p % invalidEvery != 0; }

// The mean of the surface over the source cells [r0, r0 + h) x [p0, p0 + w); nothing when one of
// them is invalid, as the invalid value then drags the mean far below the display range.
std::optional<double> blockMean(int r0, int h, int p0, int w) {
    double sum = 0.0;
    for (int p = p0; p < p0 + w; ++p) {
        if (!storedValid(p)) return std::nullopt;
        for (int r = r0; r < r0 + h; ++r) sum += surface(r, p);
    }
    return sum / (h * w);
}

// The lowest and highest means of the valid 2 x 2 blocks. The surface is a wave of the rows plus
// one of the points, so they are the extreme mean of a pair of rows plus that of a valid pair of
// points: worked out over the rows and the points alone, not the 30 million blocks.
std::pair<double, double> halvedBlockRange() {
    const std::vector<double>& alongRows = waves().alongRows;
    const std::vector<double>& alongPoints = waves().alongPoints;
    double rowsLow = std::numeric_limits<double>::max();
    double rowsHigh = std::numeric_limits<double>::lowest();
    for (int r = 0; r + 1 < rows; r += 2) {
        const double mean = (alongRows[r] + alongRows[r + 1]) / 2;
        rowsLow = std::min(rowsLow, mean);
        rowsHigh = std::max(rowsHigh, mean);
    }
    double pointsLow = std::numeric_limits<double>::max();
    double pointsHigh = std::numeric_limits<double>::lowest();
    for (int p = 0; p + 1 < width; p += 2) {
        if (!storedValid(p) || !storedValid(p + 1)) continue;
        const double mean = (alongPoints[p] + alongPoints[p + 1]) / 2;
        pointsLow = std::min(pointsLow, mean);
        pointsHigh = std::max(pointsHigh, mean);
    }
    return {rowsLow + pointsLow, rowsHigh + pointsHigh};
}

std::array<unsigned char, 4> colourOf(vtkPolyData* data, vtkIdType point) {
    std::array<unsigned char, 4> rgba{};
    vtkUnsignedCharArray::SafeDownCast(data->GetPointData()->GetScalars())
        ->GetTypedTuple(point, rgba.data());
    return rgba;
}

// The ThreadSanitizer build runs TBB on one thread, so the display is built on the calling
// thread alone, as the small batches' tests build it: a whole batch would only cost that build
// past the test's time-out on a busy machine.
#ifdef __SANITIZE_THREAD__
constexpr bool tbbOnOneThread = true;
#else
constexpr bool tbbOnOneThread = false;
#endif

class LargeBatchDisplay : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (tbbOnOneThread) return;
        LinelaserClient& client = LinelaserClient::instance();
        DeviceInfo info;
        info.xPitch = xPitch;
        info.zMin = -3.0;
        info.zMax = 3.0;
        set_device_info(client, info);
        fill_batch_rows(client, rows, width, [](int r, double* heights) {
            const double alongRow = waves().alongRows[r];
            const double* alongPoints = waves().alongPoints.data();
            for (int p = 0; p < width; ++p)
                heights[p] = storedValid(p) ? alongRow + alongPoints[p] : invalid;
        });
    }
    static void TearDownTestSuite() { reset_view_records(LinelaserClient::instance()); }

    void SetUp() override {
        if (tbbOnOneThread) GTEST_SKIP() << "no parallel work under ThreadSanitizer";
    }

    static HeightDisplay build(HeightDisplay::Kind kind) {
        LinelaserClient& client = LinelaserClient::instance();
        const BatchDisplayRequest request = batchDisplayRequest(client, kind, 0.5f, 1, {});
        WorkProgress progress;
        HeightDisplay display = buildBatchDisplay(client, request, progress);
        EXPECT_EQ(progress.done(), WorkProgress::whole);
        return display;
    }
};

TEST_F(LargeBatchDisplay, PointsAreTheHalvedSurfaceColouredOverItsRange) {
    const HeightDisplay display = build(HeightDisplay::Kind::points);
    ASSERT_NE(display.data, nullptr);
    // At scale 0.5 each point is the mean of a 2 x 2 block of stored cells.
    constexpr int outRows = rows / 2;
    constexpr int outCols = width / 2;
    int perRow = 0;
    for (int c = 0; c < outCols; ++c) perRow += blockMean(0, 2, 2 * c, 2) ? 1 : 0;
    ASSERT_EQ(display.data->GetNumberOfPoints(), static_cast<vtkIdType>(perRow) * outRows);

    const auto [lowest, highest] = halvedBlockRange();
    vtkSmartPointer<vtkLookupTable> table;
    pcl::visualization::getColormapLUT(pcl::visualization::PCL_VISUALIZER_LUT_JET_INVERSE, table);
    table->SetRange(lowest, highest);

    for (int r : {0, 1, 777, 7500, 14998, outRows - 1}) {
        SCOPED_TRACE(r);
        vtkIdType point = static_cast<vtkIdType>(r) * perRow;
        for (int c = 0; c < outCols; ++c) {
            const std::optional<double> z = blockMean(2 * r, 2, 2 * c, 2);
            if (!z) continue;
            double p[3];
            display.data->GetPoint(point, p);
            ASSERT_NEAR(p[0], c * 2 * xPitch, 1e-5) << c;
            ASSERT_NEAR(p[1], -r * 2 * xPitch, 1e-4) << c;
            ASSERT_NEAR(p[2], *z, 1e-5) << c;
            // Through the table with doubles: a step of the table apart at most.
            const unsigned char* expected = table->MapValue(*z);
            const std::array<unsigned char, 4> rgba = colourOf(display.data, point);
            for (int k = 0; k < 3; ++k) ASSERT_NEAR(rgba[k], expected[k], 12) << c << ", " << k;
            ASSERT_EQ(rgba[3], 255);
            ++point;
        }
    }
}

TEST_F(LargeBatchDisplay, MeshVerticesAreTheSurfaceHalvedAgainInXWithRampColours) {
    const HeightDisplay display = build(HeightDisplay::Kind::mesh);
    ASSERT_NE(display.data, nullptr);
    // Scale 0.5, then the columns halved: each vertex is the mean of 2 rows x 4 columns.
    constexpr int outRows = rows / 2;
    constexpr int outCols = width / 4;
    ASSERT_EQ(display.data->GetNumberOfPoints(), static_cast<vtkIdType>(outRows) * outCols);
    EXPECT_GT(display.data->GetNumberOfPolys(), 2 * (outRows / 5) * (outCols / 5) / 2);

    cv::Mat ramp;
    heightColorRamp(512, ramp);
    for (int r : {0, 3, 4999, outRows - 1}) {
        SCOPED_TRACE(r);
        for (int c = 0; c < outCols; c += 7) {
            double p[3];
            const vtkIdType vertex = static_cast<vtkIdType>(r) * outCols + c;
            display.data->GetPoint(vertex, p);
            ASSERT_NEAR(p[0], c * 4 * xPitch, 1e-5) << c;
            ASSERT_NEAR(p[1], -r * 2 * xPitch, 1e-4) << c;
            const std::optional<double> z = blockMean(2 * r, 2, 4 * c, 4);
            if (!z) {
                EXPECT_LT(p[2], -3.0) << c;
                continue;
            }
            ASSERT_NEAR(p[2], *z, 1e-5) << c;
            // 512 colours from -3 to 3 mm: a column is 6 / 511 mm wide.
            const int column = static_cast<int>((*z + 3.0) * 511.0 / 6.0);
            const std::array<unsigned char, 4> rgba = colourOf(display.data, vertex);
            for (int k = 0; k < 3; ++k) {
                const int low = ramp.at<std::uint8_t>(k, std::max(column - 1, 0));
                const int high = ramp.at<std::uint8_t>(k, std::min(column + 1, 511));
                ASSERT_GE(rgba[k], std::min(low, high)) << c << ", " << k;
                ASSERT_LE(rgba[k], std::max(low, high)) << c << ", " << k;
            }
        }
    }
}

}  // namespace
