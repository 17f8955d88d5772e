/*
 * Checks buildHeightCloud, which turns a grid of heights into a VTK point cloud with one point per
 * cell whose height lies inside the z range. Each point is placed by its column and row pitch and
 * coloured by height, and the grid can first be downscaled. Every test goes through cloudOf, which
 * fixes the z range and invalid marker and passes a fresh, uncancelled progress; only the
 * cancellation case builds its own progress. Points are read back by index in row order, so the
 * order of the points is part of what is tested.
 */
#include <gtest/gtest.h>

#include <pcl/visualization/common/common.h>
#include <vtkLookupTable.h>
#include <vtkPointData.h>
#include <vtkUnsignedCharArray.h>

#include <array>
#include <cmath>
#include <limits>

#include "support/invalid_height.h"
#include "views/3d/height_cloud_builder.h"

namespace {

// The range is open below and closed above: zmin itself is dropped and zmax is kept, as the first
// test's cases show.
constexpr float zmin = -1.0f;
constexpr float zmax = 2.0f;

// One input cell, with its height and whether it must become a point.
struct CellCase {
    const char* what;
    float height;
    bool shown;
};

vtkSmartPointer<vtkPolyData> cloudOf(const cv::Mat& heights, float xPitch, float yPitch,
                                     float scale) {
    WorkProgress progress;
    return buildHeightCloud(ImageRows(heights), {xPitch, yPitch, zmin, zmax, invalid}, scale,
                            progress);
}

// Reads the four colour bytes of a point, taking the cloud's scalars to be unsigned char RGBA
// tuples.
std::array<unsigned char, 4> colourOf(vtkPolyData* cloud, vtkIdType point) {
    std::array<unsigned char, 4> rgba{};
    vtkUnsignedCharArray::SafeDownCast(cloud->GetPointData()->GetScalars())
        ->GetTypedTuple(point, rgba.data());
    return rgba;
}

TEST(BuildHeightCloud, KeepsHeightsInsideTheRangeAtTheirGridPlaceInRowOrder) {
    // The eight cases fill a 2 by 4 grid in row order, so case i sits at row i / 4, column i % 4.
    // Case 5 (0.25) lands at row 1, column 1 and must appear at x 0.5, y -0.25.
    const CellCase cases[] = {
        {"invalid", invalid, false},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), false},
        {"exactly zmin", zmin, false},
        {"exactly zmax", zmax, true},
        {"above zmax", 2.5f, false},
        {"inside", 0.25f, true},
        {"below zmin", -1.5f, false},
        {"just above zmin", -0.999f, true},
    };
    constexpr int cols = 4;
    constexpr float xPitch = 0.5f;
    constexpr float yPitch = 0.25f;
    cv::Mat heights(2, cols, CV_32F);
    for (int i = 0; i < 8; ++i) heights.at<float>(i / cols, i % cols) = cases[i].height;

    // Scale 0 builds the full grid, so each shown cell keeps its own column and row.
    const vtkSmartPointer<vtkPolyData> cloud = cloudOf(heights, xPitch, yPitch, 0.0f);
    ASSERT_NE(cloud, nullptr);
    // next advances only on shown cases, so a dropped cell must leave no slot behind; the count
    // check after the loop rules out extra points.
    vtkIdType next = 0;
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(cases[i].what);
        if (!cases[i].shown) continue;
        ASSERT_LT(next, cloud->GetNumberOfPoints());
        double p[3];
        cloud->GetPoint(next++, p);
        EXPECT_FLOAT_EQ(p[0], static_cast<float>(i % cols) * xPitch);
        // Rows run down the negative y axis.
        EXPECT_FLOAT_EQ(p[1], -static_cast<float>(i / cols) * yPitch);
        EXPECT_EQ(static_cast<float>(p[2]), cases[i].height);
    }
    EXPECT_EQ(next, cloud->GetNumberOfPoints());
}

TEST(BuildHeightCloud, ScaleHalvesTheGridAndDoublesThePitches) {
    // Scale 0.5 turns 4 by 6 cells into 2 by 3, which is six points, with pitches 0.2 and 0.6. The
    // last point, at row 1 column 2, lies at x 0.4, y -0.6.
    const cv::Mat heights(4, 6, CV_32F, cv::Scalar(1.0f));
    const vtkSmartPointer<vtkPolyData> cloud = cloudOf(heights, 0.1f, 0.3f, 0.5f);
    ASSERT_NE(cloud, nullptr);
    ASSERT_EQ(cloud->GetNumberOfPoints(), 6);
    double last[3];
    cloud->GetPoint(5, last);
    EXPECT_FLOAT_EQ(last[0], 2 * 0.2f);
    EXPECT_FLOAT_EQ(last[1], -0.6f);
}

// PCL colours a cloud by its z field through the inverse jet table spread over the cloud's own
// z range: the lowest point takes the table's first colour, the highest its last.
TEST(BuildHeightCloud, ColoursSpanTheInverseJetTableOverThePointsOwnRange) {
    // Heights rise from -0.5 by 0.1 in row order, so point 0 is the lowest (-0.5) and point 13,
    // the last cell at 0.9, is the highest. All of them lie inside (-1, 2].
    cv::Mat heights(3, 5, CV_32F);
    for (int i = 0; i < 15; ++i) heights.at<float>(i / 5, i % 5) = -0.5f + 0.1f * i;
    heights.at<float>(1, 1) = invalid;  // not a point: does not widen the range
    const vtkSmartPointer<vtkPolyData> cloud = cloudOf(heights, 1.0f, 1.0f, 0.0f);
    ASSERT_NE(cloud, nullptr);
    ASSERT_EQ(cloud->GetNumberOfPoints(), 14);

    vtkSmartPointer<vtkLookupTable> table;
    pcl::visualization::getColormapLUT(pcl::visualization::PCL_VISUALIZER_LUT_JET_INVERSE, table);
    const auto tableColour = [&](vtkIdType index) {
        double rgba[4];
        table->GetTableValue(index, rgba);
        // Table entries are doubles in 0..1; rounding them to bytes lets them be compared with the
        // cloud's colours to within one step.
        return std::array<unsigned char, 4>{static_cast<unsigned char>(std::lround(rgba[0] * 255)),
                                            static_cast<unsigned char>(std::lround(rgba[1] * 255)),
                                            static_cast<unsigned char>(std::lround(rgba[2] * 255)),
                                            255};
    };
    const std::array<unsigned char, 4> first = tableColour(0);
    const std::array<unsigned char, 4> last = tableColour(table->GetNumberOfTableValues() - 1);
    ASSERT_NE(first, last);
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(colourOf(cloud, 0)[c], first[c], 1) << c;
        EXPECT_NEAR(colourOf(cloud, 13)[c], last[c], 1) << c;
    }
    // Colours carry full opacity.
    EXPECT_EQ(colourOf(cloud, 7)[3], 255);
}

TEST(BuildHeightCloud, MapsWithoutACellOrACancelledBuildGiveNothing) {
    // A map with no rows gives no cloud at all, not an empty one.
    EXPECT_EQ(cloudOf(cv::Mat(0, 5, CV_32F), 1, 1, 0.0f), nullptr);
    // 2 rows at 0.2 round to none.
    EXPECT_EQ(cloudOf(cv::Mat(2, 100, CV_32F, cv::Scalar(0.0f)), 1, 1, 0.2f), nullptr);

    WorkProgress cancelled;
    cancelled.cancel();
    // These heights would give points at this scale, so a null result here comes from the
    // cancelled progress.
    const cv::Mat heights(40, 60, CV_32F, cv::Scalar(1.0f));
    EXPECT_EQ(buildHeightCloud(ImageRows(heights), {1, 1, zmin, zmax, invalid}, 0.5f, cancelled),
              nullptr);
}

TEST(BuildHeightCloud, NoValidCellGivesAnEmptyCloud) {
    // Unlike a map without cells, a map whose cells are all invalid gives a cloud, but one with
    // zero points.
    const vtkSmartPointer<vtkPolyData> cloud =
        cloudOf(cv::Mat(4, 4, CV_32F, cv::Scalar(invalid)), 1, 1, 0.0f);
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(cloud->GetNumberOfPoints(), 0);
}

}  // namespace
