/*
 * Tests the fusion's image helpers. toGray must copy one-channel images of any depth and turn
 * colour images into one channel of the same depth with RGB weights. checkImageList must accept
 * only non-empty lists of non-empty images sharing one size and type, and throw cv::Exception
 * otherwise. normaliseWeights must scale each pixel's weights across the images to sum to one.
 */
#include "algo/fusion/image_ops.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <vector>

namespace {

using line_laser::checkImageList;
using line_laser::normaliseWeights;
using line_laser::toGray;

TEST(ToGray, CopiesOneChannelImagesUnconverted) {
    for (int type : {CV_8UC1, CV_16UC1, CV_16SC1, CV_32FC1, CV_64FC1}) {
        cv::Mat src(5, 7, type);
        cv::RNG(1).fill(src, cv::RNG::UNIFORM, -100, 1000);
        cv::Mat dst;
        // dst starts empty, so toGray must allocate its own buffer even when no conversion is
        // needed.
        toGray(src, dst);
        EXPECT_EQ(dst.type(), type);
        EXPECT_EQ(cv::norm(dst, src, cv::NORM_INF), 0.0) << type;
        EXPECT_NE(dst.data, src.data) << "a copy, not a view";
    }
}

// Channel 0 counts as red (0.299), channel 2 as blue (0.114); a fourth channel is ignored.
TEST(ToGray, WeighsColourChannelsAsRgbAndKeepsTheDepth) {
    // Each expected gray is the channel times its weight: 255 × 0.299 = 76.2 gives 76, 255 × 0.114
    // = 29.1 gives 29, 255 × 0.587 = 149.7 gives 150, and 1000 × 0.299 = 299; the float image
    // keeps the fraction.
    const struct {
        int type;
        cv::Scalar pixel;
        double gray;
    } cases[] = {
        {CV_8UC3, {255, 0, 0}, 76},      {CV_8UC3, {0, 0, 255}, 29},
        {CV_8UC4, {255, 0, 0, 255}, 76}, {CV_8UC3, {0, 255, 0}, 150},
        {CV_16UC3, {1000, 0, 0}, 299},   {CV_32FC3, {1.0, 0.0, 0.0}, 0.299},
    };
    for (const auto& c : cases) {
        const cv::Mat src(3, 4, c.type, c.pixel);
        cv::Mat dst;
        toGray(src, dst);
        EXPECT_EQ(dst.type(), CV_MAKETYPE(CV_MAT_DEPTH(c.type), 1)) << c.pixel;
        double lowest, highest;
        cv::minMaxLoc(dst, &lowest, &highest);
        EXPECT_NEAR(lowest, c.gray, 1e-3) << c.pixel;
        // Every source pixel is equal, so the minimum and maximum must both be that gray.
        EXPECT_EQ(lowest, highest) << c.pixel;
    }
}

TEST(CheckImageList, RefusesWhatTheFusionCannotIndex) {
    const cv::Mat image(4, 6, CV_8UC1, cv::Scalar(1));
    const struct {
        const char* what;
        std::vector<cv::Mat> images;
        bool accepted;
    } cases[] = {
        {"one image", {image}, true},
        {"same size and type", {image, image.clone(), cv::Mat(4, 6, CV_8UC1)}, true},
        {"no images", {}, false},
        {"empty first image", {cv::Mat()}, false},
        {"empty later image", {image, cv::Mat()}, false},
        {"other size", {image, cv::Mat(6, 4, CV_8UC1)}, false},
        {"other depth", {image, cv::Mat(4, 6, CV_16UC1)}, false},
        {"other channels", {image, cv::Mat(4, 6, CV_8UC3)}, false},
    };
    for (const auto& c : cases) {
        if (c.accepted) {
            EXPECT_NO_THROW(checkImageList(c.images)) << c.what;
        } else {
            EXPECT_THROW(checkImageList(c.images), cv::Exception) << c.what;
        }
    }
}

// Column 0 sums to 4, giving 0.25, 0.75 and 0, and column 1 sums to 8, giving 0, 0.25 and 0.75.
// Column 2 is zero in all three images, so each gets 1/3.
TEST(NormaliseWeights, WeightsOfAPixelAddUpToOneAndVanishedOnesShareEqually) {
    std::vector<cv::Mat> weights{(cv::Mat_<double>(1, 3) << 1, 0, 0),
                                 (cv::Mat_<double>(1, 3) << 3, 2, 0),
                                 (cv::Mat_<double>(1, 3) << 0, 6, 0)};
    normaliseWeights(weights);
    const double expected[3][3] = {{0.25, 0, 1.0 / 3}, {0.75, 0.25, 1.0 / 3}, {0, 0.75, 1.0 / 3}};
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_DOUBLE_EQ(weights[i].at<double>(c), expected[i][c]) << i << "," << c;
}

}  // namespace
