/*
 * Checks the conversions from a kvCloud height grid, with optional intensity and colour grids,
 * into PCL clouds of XYZ, XYZI and XYZRGBA points. The cases cover the coordinates each conversion
 * produces, dropping cells below zmin into a single-row cloud, and thinning a large grid by a step
 * that grows with maxPoints. They also cover restricting points to a mask and the return codes: 0
 * on success and -1 when an empty or mismatched grid is refused.
 */
#include "corvane/cloud_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using kv::common::kvCloud;
using kv::common::kvCloudToPointCloud;
using kv::common::kvCloudToPointCloudI;
using kv::common::kvCloudToPointCloudRGBA;

// 2 x 3 grid, z = 10 * row + column, xpitch 0.5, ypitch 2, x0 1, y0 0.
kvCloud gridCloud() {
    // Heights and intensities are in row-major order, and rgb holds three bytes per cell.
    const float z[] = {0, 1, 2, 10, 11, 12};
    const std::uint8_t a[] = {100, 101, 102, 110, 111, 112};
    const std::uint8_t rgb[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    kvCloud cloud(z, rgb, a, 0.5f, 2.0f, -100.0f, 100.0f, 2, 3, -9999.0f);
    // The origin is set after construction; the xyz and xyzi conversions are expected to use it.
    cloud.x0 = 1.0f;
    return cloud;
}

TEST(CloudConversionCoordinates, XyzAndIntensityUseTheOriginRgbaDoesNot) {
    const kvCloud cloud = gridCloud();
    pcl::PointCloud<pcl::PointXYZ> xyz;
    pcl::PointCloud<pcl::PointXYZI> xyzi;
    pcl::PointCloud<pcl::PointXYZRGBA> rgba;
    ASSERT_EQ(kvCloudToPointCloud(cloud, xyz, false, 0), 0);
    ASSERT_EQ(kvCloudToPointCloudI(cloud, xyzi, false), 0);
    ASSERT_EQ(kvCloudToPointCloudRGBA(cloud, rgba, false), 0);
    EXPECT_EQ(xyz.width, 3u);
    EXPECT_EQ(xyz.height, 2u);
    EXPECT_EQ(xyzi.width, 3u);
    EXPECT_EQ(rgba.height, 2u);
    ASSERT_EQ(xyz.size(), 6u);
    ASSERT_EQ(rgba.size(), 6u);

    // Cell (1, 2) is point 5.
    EXPECT_FLOAT_EQ(xyz[5].x, 0.5f);
    EXPECT_FLOAT_EQ(xyz[5].y, 2.0f);
    EXPECT_FLOAT_EQ(xyz[5].z, 12.0f);
    EXPECT_FLOAT_EQ(xyz[0].x, -0.5f);
    EXPECT_FLOAT_EQ(xyzi[5].x, 0.5f);
    EXPECT_FLOAT_EQ(xyzi[5].y, 2.0f);
    EXPECT_FLOAT_EQ(xyzi[5].intensity, 112.0f);
    EXPECT_FLOAT_EQ(rgba[5].x, 1.0f);
    EXPECT_FLOAT_EQ(rgba[5].y, 2.0f);
    EXPECT_FLOAT_EQ(rgba[5].z, 12.0f);
    // Point 5's colour is the sixth triple of rgb, the values 16, 17 and 18, and its alpha is
    // intensity 112.
    EXPECT_EQ(rgba[5].r, 16);
    EXPECT_EQ(rgba[5].g, 17);
    EXPECT_EQ(rgba[5].b, 18);
    EXPECT_EQ(rgba[5].a, 112);
}

TEST(CloudConversionCoordinates, AbsentIntensityAndColourCountAsZero) {
    // Built without intensity or colour data, so those fields must come out zero.
    const kvCloud cloud(3.0f, 1.0f, 1.0f, 0.0f, 5.0f, 2, 2, -9999.0f);
    pcl::PointCloud<pcl::PointXYZI> xyzi;
    pcl::PointCloud<pcl::PointXYZRGBA> rgba;
    ASSERT_EQ(kvCloudToPointCloudI(cloud, xyzi, false), 0);
    ASSERT_EQ(kvCloudToPointCloudRGBA(cloud, rgba, false), 0);
    for (const auto& point : xyzi) EXPECT_EQ(point.intensity, 0.0f);
    for (const auto& point : rgba) EXPECT_EQ(point.rgba, 0u);
}

// With zmin 0, -9999 and -0.5 are dropped but NaN is kept, because it is not below zmin. The four
// survivors form one row, 4 x 1. Without dropping, all six points keep their 3 x 2 grid, invalid
// values included.
TEST(CloudConversionDropInvalid, DropsCellsBelowZminAndKeepsNotANumber) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float z[] = {-9999.0f, -0.5f, 0.0f, nan, 2.0f, 3.0f};
    const kvCloud cloud(z, 1.0f, 1.0f, 0.0f, 10.0f, 2, 3, -9999.0f);

    pcl::PointCloud<pcl::PointXYZ> xyz;
    pcl::PointCloud<pcl::PointXYZI> xyzi;
    pcl::PointCloud<pcl::PointXYZRGBA> rgba;
    ASSERT_EQ(kvCloudToPointCloud(cloud, xyz, true, 0), 0);
    ASSERT_EQ(kvCloudToPointCloudI(cloud, xyzi, true), 0);
    ASSERT_EQ(kvCloudToPointCloudRGBA(cloud, rgba, true), 0);
    for (std::uint32_t width : {xyz.width, xyzi.width, rgba.width}) EXPECT_EQ(width, 4u);
    for (std::uint32_t height : {xyz.height, xyzi.height, rgba.height}) EXPECT_EQ(height, 1u);
    ASSERT_EQ(xyz.size(), 4u);
    EXPECT_EQ(xyz[0].z, 0.0f);
    EXPECT_TRUE(std::isnan(xyz[1].z));
    // The NaN cell is row 1, column 0, so it sits at x 0 and y 1 with the default origin.
    EXPECT_EQ(xyz[1].x, 0.0f);
    EXPECT_EQ(xyz[1].y, 1.0f);
    EXPECT_EQ(xyzi[3].z, 3.0f);

    ASSERT_EQ(kvCloudToPointCloud(cloud, xyz, false, 0), 0);
    ASSERT_EQ(kvCloudToPointCloudI(cloud, xyzi, false), 0);
    EXPECT_EQ(xyz.size(), 6u);
    EXPECT_EQ(xyz[0].z, -9999.0f);
    EXPECT_EQ(xyz[1].z, -0.5f);
    EXPECT_EQ(xyzi.width, 3u);
    EXPECT_EQ(xyzi.height, 2u);
}

// On a 100 x 100 grid of unit pitch, the step stays 1 when maxPoints is 0, negative or above the
// 10000 cells. A maxPoints of 10000 gives step 2 and 50 x 50 points. A maxPoints of 2500 gives
// step 3, because step 2 would still visit 2500 cells, and 100 / 3 rounds up to 34 cells per side.
TEST(CloudConversionThinning, StepGrowsOnceTheGridReachesMaxPoints) {
    const struct {
        int maxPoints;
        std::size_t points;
        std::uint32_t width, height;
        float secondX;  // x of the second point: the step times the pitch
    } cases[] = {
        {10000, 2500, 50, 50, 2.0f}, {10001, 10000, 100, 100, 1.0f}, {0, 10000, 100, 100, 1.0f},
        {-1, 10000, 100, 100, 1.0f}, {2500, 1156, 34, 34, 3.0f},
    };
    const kvCloud cloud(1.0f, 1.0f, 1.0f, 0.0f, 2.0f, 100, 100, -9999.0f);
    for (const auto& c : cases) {
        pcl::PointCloud<pcl::PointXYZ> out;
        ASSERT_EQ(kvCloudToPointCloud(cloud, out, false, c.maxPoints), 0);
        EXPECT_EQ(out.size(), c.points) << c.maxPoints;
        EXPECT_EQ(out.width, c.width) << c.maxPoints;
        EXPECT_EQ(out.height, c.height) << c.maxPoints;
        EXPECT_EQ(out[1].x, c.secondX) << c.maxPoints;
        // out[width] is the first point of the second output row, so its y is the step times the y
        // pitch 1.
        EXPECT_EQ(out[c.width].y, c.secondX) << c.maxPoints;
    }
}

// 16 cells reach maxPoints 16, so step 2 visits (0, 0), (0, 2), (2, 0) and (2, 2). Dropping the -5
// at (0, 0) leaves 3 points in one row, and the -5 at (1, 1) is never seen.
TEST(CloudConversionThinning, DroppingLeavesOneRowOfTheVisitedValidCells) {
    cv::Mat z(4, 4, CV_32F, cv::Scalar(1.0f));
    z.at<float>(0, 0) = -5.0f;  // visited with step 2, dropped
    z.at<float>(1, 1) = -5.0f;  // never visited
    const kvCloud cloud(z, 1.0f, 1.0f, 0.0f, 2.0f, -9999.0f);
    pcl::PointCloud<pcl::PointXYZ> out;
    ASSERT_EQ(kvCloudToPointCloud(cloud, out, true, 16), 0);
    EXPECT_EQ(out.size(), 3u);
    EXPECT_EQ(out.width, 3u);
    EXPECT_EQ(out.height, 1u);
}

// Any nonzero mask byte marks a cell, 1 and 200 alike. Marked cells come out as one row in grid
// order, and an all-zero mask gives 0 x 1. A mask smaller than the grid returns -1.
TEST(CloudConversionMask, OnlyMarkedCellsBecomePoints) {
    const kvCloud cloud = gridCloud();
    pcl::PointCloud<pcl::PointXYZ> out;

    const cv::Mat none = cv::Mat::zeros(2, 3, CV_8UC1);
    ASSERT_EQ(kvCloudToPointCloud(cloud, none, out, false, 0), 0);
    EXPECT_EQ(out.size(), 0u);
    EXPECT_EQ(out.width, 0u);
    EXPECT_EQ(out.height, 1u);

    cv::Mat some = cv::Mat::zeros(2, 3, CV_8UC1);
    some.at<std::uint8_t>(0, 1) = 1;
    some.at<std::uint8_t>(1, 2) = 200;
    ASSERT_EQ(kvCloudToPointCloud(cloud, some, out, false, 0), 0);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out.width, 2u);
    EXPECT_EQ(out.height, 1u);
    EXPECT_EQ(out[0].z, 1.0f);
    EXPECT_EQ(out[1].z, 12.0f);

    const cv::Mat tooSmall = cv::Mat::ones(1, 3, CV_8UC1);
    EXPECT_EQ(kvCloudToPointCloud(cloud, tooSmall, out, false, 0), -1);
}

// The XYZ conversion returns -1 on an empty grid, with or without a mask, and leaves out as it
// was. The XYZI and RGBA conversions return 0 and clear out to 0 points with height 1.
TEST(CloudConversionEmpty, XyzRefusesAnEmptyGridTheOthersReturnNoPoints) {
    const kvCloud empty;
    pcl::PointCloud<pcl::PointXYZ> xyz;
    xyz.push_back(pcl::PointXYZ(1, 2, 3));
    EXPECT_EQ(kvCloudToPointCloud(empty, xyz, false, 0), -1);
    EXPECT_EQ(kvCloudToPointCloud(empty, cv::Mat(), xyz, false, 0), -1);
    EXPECT_EQ(xyz.size(), 1u) << "out stays untouched";

    pcl::PointCloud<pcl::PointXYZI> xyzi;
    xyzi.push_back(pcl::PointXYZI(1, 2, 3, 4));
    EXPECT_EQ(kvCloudToPointCloudI(empty, xyzi, false), 0);
    EXPECT_TRUE(xyzi.empty());
    pcl::PointCloud<pcl::PointXYZRGBA> rgba;
    EXPECT_EQ(kvCloudToPointCloudRGBA(empty, rgba, true), 0);
    EXPECT_TRUE(rgba.empty());
    EXPECT_EQ(rgba.height, 1u);
}

// An intensity grid of the wrong size fails both conversions that read it, a single-channel colour
// grid fails RGBA, and heights stored as double fail XYZ.
TEST(CloudConversionShapes, GridsThatDoNotMatchTheHeightsAreRefused) {
    kvCloud cloud = gridCloud();
    cloud.a = cv::Mat::zeros(1, 3, CV_8UC1);
    pcl::PointCloud<pcl::PointXYZI> xyzi;
    pcl::PointCloud<pcl::PointXYZRGBA> rgba;
    EXPECT_EQ(kvCloudToPointCloudI(cloud, xyzi, false), -1);
    EXPECT_EQ(kvCloudToPointCloudRGBA(cloud, rgba, false), -1);

    cloud = gridCloud();
    cloud.rgb = cv::Mat::zeros(2, 3, CV_8UC1);
    EXPECT_EQ(kvCloudToPointCloudRGBA(cloud, rgba, false), -1);

    cloud = gridCloud();
    cloud.z.convertTo(cloud.z, CV_64F);
    pcl::PointCloud<pcl::PointXYZ> xyz;
    EXPECT_EQ(kvCloudToPointCloud(cloud, xyz, false, 0), -1);
}

}  // namespace
