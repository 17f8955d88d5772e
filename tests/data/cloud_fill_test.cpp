/*
 * Tests for the three fills that copy a PCL point cloud into the grids of a kvCloud, each run
 * against a target built the way a reader builds one. Organised sources copy point j * width + k
 * into cell (j, k) and infer any zero pitch from the coordinate steps. Unorganised sources place
 * each point by dividing its coordinates by the target's pitches. The cases pin the return codes
 * (0 on success, -1 on refusal), what a refused fill leaves in the target, and how zmin and zmax
 * are rebuilt when they are equal.
 */
#include "data/cloud_fill.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <limits>
#include <vector>

namespace {

using kv::common::fillIntensityFromCloud;
using kv::common::fillRgbFromCloud;
using kv::common::fillZFromCloud;
using kv::common::kvCloud;

// What a reader hands to the fills: a rows x cols grid of `invalid` and its arguments.
kvCloud readerTarget(int rows, int cols, float xpitch, float ypitch, float zmin, float zmax) {
    // The fill value and the invalid value are both -9999, so a cell still at -9999 after a fill
    // was never written.
    return kvCloud(-9999.0f, xpitch, ypitch, zmin, zmax, rows, cols, -9999.0f);
}

// An organised cloud of height rows; point j * width + k at (xs[k], ys[j], z = 10 j + k).
pcl::PointCloud<pcl::PointXYZ> organised(const std::vector<float>& xs,
                                         const std::vector<float>& ys) {
    // Making z equal to 10 j + k lets each value name its own cell: the point in row 2, column 3
    // has z 23.
    pcl::PointCloud<pcl::PointXYZ> cloud;
    for (std::size_t j = 0; j < ys.size(); ++j)
        for (std::size_t k = 0; k < xs.size(); ++k)
            cloud.push_back(pcl::PointXYZ(xs[k], ys[j], static_cast<float>(10 * j + k)));
    // PCL's push_back leaves the cloud one row high with width equal to the point count, so width
    // and height are set afterwards to make it a grid.
    cloud.width = static_cast<std::uint32_t>(xs.size());
    cloud.height = static_cast<std::uint32_t>(ys.size());
    return cloud;
}

TEST(FillZOrganised, InfersUniformPitchesAndCopiesCells) {
    const auto source = organised({0.0f, 0.1f, 0.2f, 0.3f}, {0.0f, 0.5f, 1.0f});
    // Zero pitches ask the fill to infer them from the source, whose x steps are 0.1 and y steps
    // 0.5.
    kvCloud target = readerTarget(3, 4, 0.0f, 0.0f, -1.0f, 50.0f);
    ASSERT_EQ(fillZFromCloud(source, target), 0);
    EXPECT_FLOAT_EQ(target.xpitch, 0.1f);
    EXPECT_FLOAT_EQ(target.ypitch, 0.5f);
    // Cell (2, 3) receives point 2 * 4 + 3 = 11, whose z is 10 * 2 + 3 = 23.
    EXPECT_EQ(target.z.at<float>(2, 3), 23.0f);
    EXPECT_EQ(target.z.at<float>(1, 0), 10.0f);
    EXPECT_EQ(target.zmin, -1.0f) << "distinct bounds stay";
    EXPECT_EQ(target.zmax, 50.0f);
}

// The x steps 0.1 and 0.2 are uneven, yet the fill succeeds, because nonzero pitches are kept as
// given and the steps are not checked.
TEST(FillZOrganised, GivenPitchesAreNotInferred) {
    const auto source = organised({0.0f, 0.1f, 0.3f}, {0.0f, 0.5f});
    kvCloud target = readerTarget(2, 3, 0.2f, 0.7f, 0.0f, 1.0f);
    ASSERT_EQ(fillZFromCloud(source, target), 0);
    EXPECT_EQ(target.xpitch, 0.2f);
    EXPECT_EQ(target.ypitch, 0.7f);
}

// In the first case the x steps are 0.1, 0.2, 0.1, and in the second the y steps are 0.5 and 1.0;
// either one alone fails the fill and zeroes both pitches.
TEST(FillZOrganised, UnevenStepsFailAndClearBothPitches) {
    const struct {
        std::vector<float> xs, ys;
    } cases[] = {
        {{0.0f, 0.1f, 0.3f, 0.4f}, {0.0f, 0.5f, 1.0f}},
        {{0.0f, 0.1f, 0.2f, 0.3f}, {0.0f, 0.5f, 1.5f}},
    };
    for (const auto& c : cases) {
        kvCloud target = readerTarget(3, 4, 0.0f, 0.0f, 0.0f, 1.0f);
        EXPECT_EQ(fillZFromCloud(organised(c.xs, c.ys), target), -1);
        EXPECT_EQ(target.xpitch, 0.0f);
        EXPECT_EQ(target.ypitch, 0.0f);
        EXPECT_EQ(target.z.at<float>(2, 3), -9999.0f) << "z stays as the reader made it";
    }
}

TEST(FillZOrganised, EqualBoundsAreTakenFromTheCopiedValues) {
    auto source = organised({0.0f, 1.0f, 2.0f}, {0.0f, 1.0f});
    source[4].z = std::numeric_limits<float>::quiet_NaN();
    // Equal bounds of 0 and 0 are replaced by the extremes of the copied values: 0 at cell (0, 0)
    // and 12 at cell (1, 2), and the NaN at cell (1, 1) turns neither bound into NaN.
    kvCloud target = readerTarget(2, 3, 1.0f, 1.0f, 0.0f, 0.0f);
    ASSERT_EQ(fillZFromCloud(source, target), 0);
    EXPECT_EQ(target.zmin, 0.0f);
    EXPECT_EQ(target.zmax, 12.0f);
}

TEST(FillZOrganised, PointsBeyondTheGridAreSkipped) {
    const auto source = organised({0.0f, 1.0f, 2.0f}, {0.0f, 1.0f, 2.0f});
    // A 3 x 3 source goes into a 2 x 2 target, so row 2 and column 2 are dropped and 22 never
    // reaches the grid or zmax.
    kvCloud target = readerTarget(2, 2, 1.0f, 1.0f, 0.0f, 0.0f);
    ASSERT_EQ(fillZFromCloud(source, target), 0);
    EXPECT_EQ(target.z.at<float>(1, 1), 11.0f);
    EXPECT_EQ(target.zmax, 11.0f) << "only stored values count";
}

TEST(FillZUnorganised, PlacesPointsByRoundedCoordinates) {
    pcl::PointCloud<pcl::PointXYZ> source;
    const struct {
        float x, y, z;
    } points[] = {
        {-0.3f, 0.0f, 1.0f},  // column 0
        {-1.2f, 1.0f, 2.0f},  // -0.7 truncates to column 0
        {-1.6f, 0.0f, 3.0f},  // column -1: skipped
        {2.4f, 0.0f, 4.0f},   // column 2
        {2.6f, 1.0f, 5.0f},   // column 3: beyond the grid
        {0.0f, 0.0f, 6.0f},   // overwrites the first
    };
    for (const auto& p : points) source.push_back(pcl::PointXYZ(p.x, p.y, p.z));
    // With pitch 1 the column is x + 0.5 truncated toward zero, so any x in (-1.5, 0.5) lands in
    // column 0; rows come from y in the same way.
    kvCloud target = readerTarget(2, 3, 1.0f, 1.0f, 0.0f, 0.0f);
    ASSERT_EQ(fillZFromCloud(source, target), 0);
    EXPECT_EQ(target.z.at<float>(0, 0), 6.0f);
    EXPECT_EQ(target.z.at<float>(1, 0), 2.0f);
    EXPECT_EQ(target.z.at<float>(0, 2), 4.0f);
    EXPECT_EQ(target.z.at<float>(1, 2), -9999.0f);
    // zmin is 1 although that cell now holds 6, so the bounds follow every stored value and not
    // only the final grid.
    EXPECT_EQ(target.zmin, 1.0f);
    EXPECT_EQ(target.zmax, 6.0f);
}

// A zero or negative pitch on either axis gives -1 before any cell or bound changes.
TEST(FillZUnorganised, NonPositivePitchIsRefusedInsteadOfDividingByZero) {
    pcl::PointCloud<pcl::PointXYZ> source;
    source.push_back(pcl::PointXYZ(1.0f, 1.0f, 5.0f));
    const struct { float xpitch, ypitch; } cases[] = {{0.0f, 1.0f}, {1.0f, 0.0f}, {-1.0f, 1.0f}};
    for (const auto& c : cases) {
        kvCloud target = readerTarget(2, 2, c.xpitch, c.ypitch, 0.0f, 0.0f);
        EXPECT_EQ(fillZFromCloud(source, target), -1) << c.xpitch << " " << c.ypitch;
        EXPECT_EQ(cv::countNonZero(target.z != -9999.0f), 0);
        EXPECT_EQ(target.zmin, 0.0f);
    }
}

TEST(FillIntensity, StoresTheLowByteOfTheTruncatedIntensity) {
    const struct {
        float intensity;
        std::uint8_t stored;
    } cases[] = {{0.0f, 0}, {200.9f, 200}, {300.7f, 44}, {-1.5f, 255}, {255.0f, 255}};
    pcl::PointCloud<pcl::PointXYZI> organisedSource;
    for (const auto& c : cases) organisedSource.push_back(pcl::PointXYZI(0, 0, 0, c.intensity));
    organisedSource.width = 1;
    organisedSource.height = static_cast<std::uint32_t>(std::size(cases));

    // One column and five rows match the source's width of 1 and height of 5, so each intensity
    // lands in its own row.
    kvCloud target = readerTarget(static_cast<int>(std::size(cases)), 1, 1.0f, 1.0f, 0.0f, 1.0f);
    ASSERT_EQ(fillIntensityFromCloud(organisedSource, target), 0);
    ASSERT_EQ(target.a.type(), CV_8UC1);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(target.a.at<std::uint8_t>(static_cast<int>(i), 0), cases[i].stored)
            << cases[i].intensity;
}

TEST(FillIntensity, UnorganisedPointsUseTheReadersPitches) {
    pcl::PointCloud<pcl::PointXYZI> source;
    // With pitch 0.2, x 0.4 gives 2 + 0.5, which truncates to column 2, and y 0.2 gives 1 + 0.5,
    // which truncates to row 1, so the point lands in cell (1, 2).
    source.push_back(pcl::PointXYZI(0.4f, 0.2f, 0.0f, 7.0f));
    kvCloud target = readerTarget(2, 3, 0.2f, 0.2f, 0.0f, 1.0f);
    ASSERT_EQ(fillIntensityFromCloud(source, target), 0);
    EXPECT_EQ(target.a.at<std::uint8_t>(1, 2), 7);
    EXPECT_EQ(cv::countNonZero(target.a), 1);

    // A zero xpitch makes the unorganised intensity fill refuse, as fillZ does.
    kvCloud noPitch = readerTarget(2, 3, 0.0f, 0.2f, 0.0f, 1.0f);
    EXPECT_EQ(fillIntensityFromCloud(source, noPitch), -1);
}

// The point constructor takes r, g, b, a after the coordinates, so the rgb grid stores red first,
// and cells that no point reaches stay zero in both rgb and a.
TEST(FillRgb, ColourAndAlphaGoToTheirCells) {
    pcl::PointCloud<pcl::PointXYZRGBA> source;
    source.push_back(pcl::PointXYZRGBA(0, 0, 0, 1, 2, 3, 4));
    source.push_back(pcl::PointXYZRGBA(1, 0, 0, 5, 6, 7, 8));
    source.width = 2;
    source.height = 1;
    kvCloud target = readerTarget(1, 3, 1.0f, 1.0f, 0.0f, 1.0f);
    ASSERT_EQ(fillRgbFromCloud(source, target), 0);
    EXPECT_EQ(target.rgb.at<cv::Vec3b>(0, 0), cv::Vec3b(1, 2, 3));
    EXPECT_EQ(target.rgb.at<cv::Vec3b>(0, 1), cv::Vec3b(5, 6, 7));
    EXPECT_EQ(target.rgb.at<cv::Vec3b>(0, 2), cv::Vec3b(0, 0, 0));
    EXPECT_EQ(target.a.at<std::uint8_t>(0, 1), 8);
    EXPECT_EQ(target.a.at<std::uint8_t>(0, 2), 0);
}

}  // namespace
