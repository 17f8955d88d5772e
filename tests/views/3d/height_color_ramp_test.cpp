/*
 * Checks heightColorRamp, which fills a 3-row byte matrix with one colour per column, holding red,
 * green and blue in rows 0 to 2, and returns 0 when it succeeds.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "views/3d/height_color_ramp.h"

namespace {

struct RampColumn {
    int column;
    int red, green, blue;
};

TEST(HeightColorRamp, RunsFromBlueOverCyanGreenYellowToRed) {
    cv::Mat ramp;
    ASSERT_EQ(heightColorRamp(512, ramp), 0);
    ASSERT_EQ(ramp.type(), CV_8UC1);
    ASSERT_EQ(ramp.rows, 3);
    ASSERT_EQ(ramp.cols, 512);
    // Each quarter of 128 columns moves one channel: green rises, then blue falls, then red rises,
    // then green falls. Column 127 stops at 251, and 128 starts at 255.
    const RampColumn expected[] = {
        {0, 0, 0, 255},     {1, 0, 1, 255},     {64, 0, 85, 255},   {127, 0, 251, 255},
        {128, 0, 255, 255}, {192, 0, 255, 85},  {255, 0, 255, 1},   {256, 0, 255, 0},
        {320, 85, 255, 0},  {383, 251, 255, 0}, {384, 255, 255, 0}, {448, 255, 85, 0},
        {511, 255, 1, 0},
    };
    for (const RampColumn& e : expected) {
        SCOPED_TRACE(e.column);
        EXPECT_EQ(ramp.at<std::uint8_t>(0, e.column), e.red);
        EXPECT_EQ(ramp.at<std::uint8_t>(1, e.column), e.green);
        EXPECT_EQ(ramp.at<std::uint8_t>(2, e.column), e.blue);
    }
}

TEST(HeightColorRamp, SingleColumnIsBlue) {
    cv::Mat ramp;
    ASSERT_EQ(heightColorRamp(1, ramp), 0);
    ASSERT_EQ(ramp.size(), cv::Size(1, 3));
    EXPECT_EQ(ramp.at<std::uint8_t>(0, 0), 0);
    EXPECT_EQ(ramp.at<std::uint8_t>(1, 0), 0);
    EXPECT_EQ(ramp.at<std::uint8_t>(2, 0), 255);
}

}  // namespace
