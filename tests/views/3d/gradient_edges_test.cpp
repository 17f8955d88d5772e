#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <cstdint>

#include "views/3d/gradient_edges.h"

namespace {

// height = slopeX * column + slopeY * row
cv::Mat linearRamp(int type, double slopeX, double slopeY) {
    cv::Mat ramp(24, 24, CV_32F);
    for (int r = 0; r < ramp.rows; ++r)
        for (int c = 0; c < ramp.cols; ++c)
            ramp.at<float>(r, c) = static_cast<float>(slopeX * c + slopeY * r);
    cv::Mat converted;
    ramp.convertTo(converted, type);
    return converted;
}

TEST(DerivativeFilter, RefusesOtherTypesAndEvenOrTooSmallApertures) {
    const cv::Mat ramp = linearRamp(CV_32F, 1, 0);
    cv::Mat out;
    EXPECT_EQ(derivativeFilter(linearRamp(CV_16U, 1, 0), out, 1, 0, 3, false, cv::NORM_INF), -1);
    EXPECT_EQ(derivativeFilter(cv::Mat(4, 4, CV_32FC3), out, 1, 0, 3, false, cv::NORM_INF), -1);
    for (int ksize : {0, -1, 2, 4}) {
        SCOPED_TRACE(ksize);
        EXPECT_EQ(derivativeFilter(ramp, out, 1, 0, ksize, false, cv::NORM_INF), -2);
    }
    EXPECT_TRUE(out.empty());
}

struct DerivativeCase {
    int ksize;
    bool normalize;
    // Interior response to a unit slope along the derivative's direction.
    double gain;
};

TEST(DerivativeFilter, LinearRampGivesAConstantInterior) {
    // ksize 1 is the central difference (2 per unit slope); ksize 3 is Sobel's 3 x 3 (8) scaled
    // by 0.25; ksize 7 uses a derivative kernel worth 1 per unit slope across a binomial
    // smoothing row 1 6 15 20 15 6 1 that sums to 1, or to 64 / 20 once scaled to a peak of 1.
    const DerivativeCase cases[] = {
        {1, true, 2.0}, {3, true, 2.0}, {7, true, 64.0 / 20.0}, {7, false, 1.0}};
    constexpr double slopeX = 3.0;
    constexpr double slopeY = -0.5;
    for (int type : {CV_32F, CV_8U}) {
        // The 8-bit ramp must stay within 0 ... 255.
        const double sx = type == CV_8U ? 2.0 : slopeX;
        const double sy = type == CV_8U ? 1.0 : slopeY;
        const cv::Mat ramp = linearRamp(type, sx, sy);
        for (const DerivativeCase& e : cases) {
            SCOPED_TRACE(testing::Message() << "type " << type << " ksize " << e.ksize);
            cv::Mat gx, gy;
            ASSERT_EQ(derivativeFilter(ramp, gx, 1, 0, e.ksize, e.normalize, cv::NORM_INF), 0);
            ASSERT_EQ(derivativeFilter(ramp, gy, 0, 1, e.ksize, e.normalize, cv::NORM_INF), 0);
            ASSERT_EQ(gx.type(), CV_32F);
            for (int i = 3; i < ramp.rows - 3; ++i) {
                EXPECT_NEAR(gx.at<float>(i, i), sx * e.gain, 1e-4);
                EXPECT_NEAR(gy.at<float>(i, i), sy * e.gain, 1e-4);
            }
        }
    }
}

// One gradient pixel of +1 and one of -1 in a zero field: with a 3 x 3 box the high-passed
// gradient is +-8/9 there and +-1/9 around them.
struct MaskFixture {
    cv::Mat gradient = cv::Mat::zeros(12, 12, CV_32F);
    cv::Mat ones = cv::Mat::ones(12, 12, CV_32F);
    cv::Mat accumulator = cv::Mat::zeros(12, 12, CV_8U);
    MaskFixture() {
        gradient.at<float>(3, 3) = 1.0f;
        gradient.at<float>(8, 8) = -1.0f;
        accumulator.at<std::uint8_t>(1, 10) = 7;
        accumulator.at<std::uint8_t>(8, 8) = 7;  // adds to a marked pixel: saturates
    }
};

struct MaskCase {
    int mode;
    std::uint8_t atPositive, atNegative, atAccumulator;
};

TEST(GradientEdgeMask, MarksWhereTheHighPassedGradientLeavesTheBand) {
    const MaskCase cases[] = {
        {0, 255, 255, 7}, {3, 255, 255, 7}, {1, 0, 255, 7}, {4, 0, 255, 7}, {5, 255, 0, 0}};
    const MaskFixture f;
    for (const MaskCase& e : cases) {
        SCOPED_TRACE(e.mode);
        cv::Mat out;
        ASSERT_EQ(gradientEdgeMask(f.gradient, f.ones, f.accumulator, out, e.mode, 3, 3, -0.5, 0.5),
                  0);
        ASSERT_EQ(out.type(), CV_8U);
        EXPECT_EQ(out.at<std::uint8_t>(3, 3), e.atPositive);
        EXPECT_EQ(out.at<std::uint8_t>(8, 8), e.atNegative);
        EXPECT_EQ(out.at<std::uint8_t>(1, 10), e.atAccumulator);
        const int expectedMarks =
            (e.atPositive != 0) + (e.atNegative != 0) + (e.atAccumulator != 0);
        EXPECT_EQ(cv::countNonZero(out), expectedMarks);
    }
}

TEST(GradientEdgeMask, NarrowBandCatchesTheSurroundOfASpike) {
    const MaskFixture f;
    cv::Mat out;
    // -1/9 next to the positive spike leaves [-0.1, 0.1]; so does +1/9 next to the negative one.
    ASSERT_EQ(gradientEdgeMask(f.gradient, f.ones, f.accumulator, out, 0, 3, 3, -0.1, 0.1), 0);
    EXPECT_EQ(out.at<std::uint8_t>(2, 2), 255);
    EXPECT_EQ(out.at<std::uint8_t>(9, 9), 255);
    EXPECT_EQ(out.at<std::uint8_t>(0, 0), 0);
    EXPECT_EQ(cv::countNonZero(out), 9 + 9 + 1);
}

}  // namespace
