#include "algo/fusion/histogram_median.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using line_laser::histogram256;
using line_laser::histogramMedian;
using line_laser::vectorHistogramMedian;

TEST(HistogramMedian, OneMoreThanTheLevelWhereTheCountReachesHalf) {
    const struct {
        std::vector<float> bins;  // leading bins; the rest of the 256 are zero
        int median;
    } cases[] = {
        {{}, 0},            // nothing counted
        {{4}, 1},           // all at level 0
        {{1, 1, 1, 1}, 2},  // half (2) reached at level 1
        {{1, 0, 0, 3}, 4},  // reached at level 3
        {{0, 5, 0, 0, 5}, 2},
    };
    for (const auto& c : cases) {
        std::vector<float> bins = c.bins;
        bins.resize(256, 0.0f);
        EXPECT_EQ(histogramMedian(cv::Mat(bins, true).reshape(1, 256)), c.median);
        EXPECT_EQ(vectorHistogramMedian(bins), c.median);
    }
}

TEST(HistogramMedian, ImageHistogramCountsAndNormalises) {
    const cv::Mat image = (cv::Mat_<uchar>(2, 3) << 0, 0, 7, 7, 7, 255);
    cv::Mat counts, shares;
    histogram256(image, counts, false);
    histogram256(image, shares, true);
    ASSERT_EQ(counts.total(), 256u);
    EXPECT_EQ(counts.type(), CV_32FC1);
    EXPECT_EQ(counts.at<float>(0), 2.0f);
    EXPECT_EQ(counts.at<float>(7), 3.0f);
    EXPECT_EQ(counts.at<float>(255), 1.0f);
    EXPECT_EQ(cv::sum(counts)[0], 6.0);
    EXPECT_FLOAT_EQ(shares.at<float>(7), 0.5f);
    EXPECT_NEAR(cv::sum(shares)[0], 1.0, 1e-6);
    EXPECT_EQ(histogramMedian(counts), 8);
}

TEST(HistogramMedian, RefusesHistogramsItWouldReadPast) {
    EXPECT_THROW(histogramMedian(cv::Mat::ones(1, 100, CV_32F)), cv::Exception);
    EXPECT_THROW(histogramMedian(cv::Mat::ones(1, 256, CV_64F)), cv::Exception);
    // Short vectors serve as long as the count reaches half within them.
    EXPECT_EQ(vectorHistogramMedian({2, 2}), 1);
    EXPECT_EQ(vectorHistogramMedian({}), 0);
    // Fractional bins truncate, so the running count never reaches half.
    EXPECT_THROW(vectorHistogramMedian({0.5f, 0.5f, 0.5f, 0.5f}), cv::Exception);
}

}  // namespace
