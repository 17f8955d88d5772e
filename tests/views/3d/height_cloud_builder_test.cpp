#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "views/3d/height_cloud_builder.h"

namespace {

using kv::common::kvCloud;

constexpr float zmin = -1.0f;
constexpr float zmax = 2.0f;
constexpr float invalid = -9999.0f;

struct CellCase {
    const char* what;
    float height;
    bool shown;
};

TEST(BuildHeightCloud, KeepsHeightsInsideTheRangeAtTheirGridPlace) {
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

    pcl::PointCloud<pcl::PointXYZ> cloud;
    cloud.push_back(pcl::PointXYZ(9, 9, 9));  // replaced
    ASSERT_EQ(buildHeightCloud(kvCloud(heights, xPitch, yPitch, zmin, zmax, invalid), cloud, 0.0f),
              0);

    std::size_t next = 0;
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(cases[i].what);
        if (!cases[i].shown) continue;
        ASSERT_LT(next, cloud.size());
        const pcl::PointXYZ& p = cloud[next++];
        EXPECT_FLOAT_EQ(p.x, static_cast<float>(i % cols) * xPitch);
        EXPECT_FLOAT_EQ(p.y, -static_cast<float>(i / cols) * yPitch);
        EXPECT_EQ(p.z, cases[i].height);
    }
    EXPECT_EQ(next, cloud.size());
}

TEST(BuildHeightCloud, ScaleHalvesTheGridAndDoublesThePitches) {
    cv::Mat heights(4, 6, CV_32F, cv::Scalar(1.0f));
    pcl::PointCloud<pcl::PointXYZ> cloud;
    ASSERT_EQ(buildHeightCloud(kvCloud(heights, 0.1f, 0.3f, zmin, zmax, invalid), cloud, 0.5f), 0);
    ASSERT_EQ(cloud.size(), 6u);
    EXPECT_FLOAT_EQ(cloud.back().x, 2 * 0.2f);
    EXPECT_FLOAT_EQ(cloud.back().y, -0.6f);
}

TEST(BuildHeightCloud, EmptyMapFailsAndLeavesTheCloud) {
    pcl::PointCloud<pcl::PointXYZ> cloud;
    cloud.push_back(pcl::PointXYZ(1, 2, 3));
    EXPECT_EQ(buildHeightCloud(kvCloud(), cloud, 0.5f), -1);
    EXPECT_EQ(
        buildHeightCloud(kvCloud(cv::Mat(0, 5, CV_32F), 1, 1, zmin, zmax, invalid), cloud, 0.0f),
        -1);
    EXPECT_EQ(cloud.size(), 1u);
}

}  // namespace
