/*
 * Checks how resizeHeightMap and scaledHeightMap rescale a kvCloud built over a grid whose cell
 * (r, c) holds r * cols + c. resizeHeightMap fills a destination and returns 0, or returns -1 when
 * it refuses. A scale of s divides both pitches by s and carries the height range and invalid
 * value over unchanged. scaledHeightMap returns its source as it is when the scale is zero,
 * negative or tiny.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "views/3d/height_map_scaling.h"

namespace {

using kv::common::kvCloud;

kvCloud sampleMap(int rows, int cols) {
    cv::Mat heights(rows, cols, CV_32F);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) heights.at<float>(r, c) = static_cast<float>(r * cols + c);
    // Pitches 0.1 and 0.2, range -3 to 7 and invalid -9999, as the first test reads them back.
    return kvCloud(heights, 0.1f, 0.2f, -3.0f, 7.0f, -9999.0f);
}

TEST(ResizeHeightMap, HalvesBothSizesAndDoublesBothPitches) {
    kvCloud source = sampleMap(8, 6);
    source.a = cv::Mat(8, 6, CV_8UC1, cv::Scalar(40));
    kvCloud destination;
    ASSERT_EQ(resizeHeightMap(source, destination, 0.5f), 0);
    // cv::Size is (width, height): 6 columns by 8 rows halve to 3 by 4.
    EXPECT_EQ(destination.z.size(), cv::Size(3, 4));
    EXPECT_EQ(destination.a.size(), cv::Size(3, 4));
    EXPECT_TRUE(destination.rgb.empty());
    EXPECT_FLOAT_EQ(destination.xpitch, 0.2f);
    EXPECT_FLOAT_EQ(destination.ypitch, 0.4f);
    EXPECT_EQ(destination.zmin, -3.0f);
    EXPECT_EQ(destination.zmax, 7.0f);
    EXPECT_EQ(destination.invalid, -9999.0f);
    // Halving averages each 2 x 2 block: the first block holds 0, 1, 6 and 7.
    EXPECT_FLOAT_EQ(destination.z.at<float>(0, 0), 3.5f);
}

TEST(ResizeHeightMap, InvalidHeightsAreInterpolatedLikeOthers) {
    kvCloud source = sampleMap(2, 2);
    source.z.at<float>(0, 0) = -9999.0f;
    kvCloud destination;
    ASSERT_EQ(resizeHeightMap(source, destination, 0.5f), 0);
    // The invalid value enters the mean as a plain number: (-9999 + 1 + 2 + 3) / 4 = -2498.25.
    EXPECT_FLOAT_EQ(destination.z.at<float>(0, 0), (-9999.0f + 1.0f + 2.0f + 3.0f) / 4.0f);
}

TEST(ResizeHeightMap, RefusesAnEmptyMapOrOneThatWouldLoseAllCells) {
    kvCloud destination;
    EXPECT_EQ(resizeHeightMap(kvCloud(), destination, 0.5f), -1);
    // 2 rows at 0.2 round to none: OpenCV would throw instead.
    EXPECT_EQ(resizeHeightMap(sampleMap(2, 100), destination, 0.2f), -1);
    EXPECT_EQ(resizeHeightMap(sampleMap(10, 10), destination, -1.0f), -1);
    // Every refusal leaves the destination untouched.
    EXPECT_TRUE(destination.z.empty());
}

TEST(ScaledHeightMap, ScaleZeroOrBelowEpsilonKeepsTheMapAsItIs) {
    const kvCloud source = sampleMap(4, 6);
    for (float scale : {0.0f, 1e-8f, -0.5f}) {
        SCOPED_TRACE(scale);
        const kvCloud copy = scaledHeightMap(source, scale);
        // An equal data pointer shows that the copy shares the source's buffer.
        EXPECT_EQ(copy.z.data, source.z.data);
        EXPECT_EQ(copy.xpitch, source.xpitch);
        EXPECT_EQ(copy.ypitch, source.ypitch);
    }
    EXPECT_EQ(scaledHeightMap(source, 0.5f).z.size(), cv::Size(3, 2));
}

}  // namespace
