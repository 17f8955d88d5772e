#include "algo/fusion/img_merge_simple_impl.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace {

using line_laser::createMergeSimple;
using line_laser::ImgMergeSimpleImpl;

constexpr int kRows = 32;
constexpr int kCols = 48;
constexpr int kHalfWindow = 5;
constexpr int kTarget = 180;
constexpr int kOffset = 10;
const char* const kModes[] = {"merge_simple0", "merge_simple1", "merge_simple2", "merge_simple3"};

cv::Mat constant(int value, int type = CV_8UC1) { return cv::Mat(kRows, kCols, type, value); }

// One row per image, the same peak row in every column.
cv::Mat peaksAt(const std::vector<float>& rows) {
    cv::Mat peaks(static_cast<int>(rows.size()), kCols, CV_32F);
    for (int i = 0; i < peaks.rows; ++i) peaks.row(i).setTo(rows[i]);
    return peaks;
}

cv::Mat merge(const std::string& mode, std::vector<cv::Mat> images, cv::Mat peaks,
              int target = kTarget) {
    cv::Mat output;
    createMergeSimple(kHalfWindow, target, kOffset, mode)->process(images, peaks, output);
    return output;
}

// Number of pixels that differ from value.
int pixelsOtherThan(const cv::Mat& image, int value) { return cv::countNonZero(image != value); }

TEST(ImgMergeSimple, FactoryHoldsItsParametersAndSettersReplaceThem) {
    auto merger = createMergeSimple(5, 180, 10, "merge_simple3");
    EXPECT_EQ(merger->getHalfWindow(), 5);
    EXPECT_EQ(merger->getTargetLevel(), 180);
    EXPECT_EQ(merger->getOffset(), 10);
    EXPECT_EQ(merger->getMode(), "merge_simple3");
    merger->setHalfWindow(-2);
    merger->setTargetLevel(7);
    merger->setOffset(-1);
    merger->setMode("other");
    EXPECT_EQ(merger->getHalfWindow(), -2);
    EXPECT_EQ(merger->getTargetLevel(), 7);
    EXPECT_EQ(merger->getOffset(), -1);
    EXPECT_EQ(merger->getMode(), "other");
}

TEST(ImgMergeSimple, UnknownModeConvertsInputsAndLeavesAZeroImage) {
    for (const char* mode : {"", "MERGE_SIMPLE3", "Merge_simple0", "merge_simple4"}) {
        std::vector<cv::Mat> images{constant(200), constant(100)};
        cv::Mat peaks(2, kCols, CV_64F, cv::Scalar(16));
        cv::Mat output(3, 3, CV_32F, cv::Scalar(7));
        createMergeSimple(kHalfWindow, kTarget, kOffset, mode)->process(images, peaks, output);
        EXPECT_EQ(output.type(), CV_8UC1) << mode;
        EXPECT_EQ(output.size(), cv::Size(kCols, kRows)) << mode;
        EXPECT_EQ(cv::countNonZero(output), 0) << mode;
        EXPECT_EQ(images[0].type(), CV_16SC1) << mode;
        EXPECT_EQ(images[1].type(), CV_16SC1) << mode;
        EXPECT_EQ(peaks.type(), CV_32FC1) << mode;
    }
}

// Image 0 is bright (255) with its peak at an edge row; image 1 has its peak in the middle.
// The band at the edge is cut (6 rows at row 0, 5 at the last row) and its sum still divided
// by 2h, so image 0 lies nearer the target only when both rules hold, and a peak at row 0
// counts as a peak.
TEST(ImgMergeSimple, BandAtTheFirstAndLastRowIsCutAndStillDividedByTwiceTheHalfWindow) {
    const struct {
        float edgePeak;
        int middleValue;  // band mean of image 1; its distance decides against image 0
        int expectedSource;
    } cases[] = {
        {0.0f, 220, 0},          // 6 x 255 / 10 = 153: distance 27 < 40
        {0.0f, 200, 1},          // 27 > 20
        {kRows - 1.0f, 240, 0},  // 5 x 255 / 10 = 127.5: distance 52.5 < 60
        {kRows - 1.0f, 230, 1},  // 52.5 > 50
    };
    for (const char* mode : {"merge_simple1", "merge_simple3"}) {
        for (const auto& c : cases) {
            const std::vector<cv::Mat> images{constant(255), constant(c.middleValue)};
            const int expected = (c.expectedSource == 0 ? 255 : c.middleValue) - kOffset;
            const cv::Mat output = merge(mode, images, peaksAt({c.edgePeak, kRows / 2.0f}));
            EXPECT_EQ(pixelsOtherThan(output, expected), 0)
                << mode << " peak " << c.edgePeak << " against " << c.middleValue;
        }
    }
}

TEST(ImgMergeSimple, ColumnsWithoutAPeak) {
    const struct {
        const char* mode;
        int expected;
        int imageType;
    } cases[] = {
        {"merge_simple0", 90 - kOffset, CV_64FC1},   // plain mean: all weights equal
        {"merge_simple1", 60 - kOffset, CV_16SC1},   // first image
        {"merge_simple2", 90 - kOffset, CV_16SC1},   // equal weights 2^(-0.01 T)
        {"merge_simple3", 120 - kOffset, CV_16SC1},  // last image
    };
    for (const auto& c : cases) {
        std::vector<cv::Mat> images{constant(60), constant(90), constant(120)};
        cv::Mat peaks = peaksAt({-1.0f, -9999.0f, -0.5f});
        cv::Mat output;
        createMergeSimple(kHalfWindow, kTarget, kOffset, c.mode)->process(images, peaks, output);
        EXPECT_EQ(pixelsOtherThan(output, c.expected), 0) << c.mode;
        EXPECT_EQ(images[2].type(), c.imageType) << c.mode;
    }
}

// Both images have the same band (rows 11 to 20 at 200) and differ outside it; the earlier
// one in the list wins.
TEST(ImgMergeSimple, EqualDistancesGoToTheLowerIndex) {
    auto banded = [](int outside) {
        cv::Mat image = constant(outside);
        image.rowRange(11, 21).setTo(200);
        return image;
    };
    for (const char* mode : {"merge_simple1", "merge_simple3"}) {
        for (int first : {50, 100}) {
            const int second = 150 - first;
            const cv::Mat output =
                merge(mode, {banded(first), banded(second)}, peaksAt({15.5f, 15.5f}));
            cv::Mat expected = banded(first - kOffset);
            expected.rowRange(11, 21).setTo(200 - kOffset);
            EXPECT_EQ(cv::countNonZero(output != expected), 0) << mode << " first " << first;
        }
    }
}

// Two constant images whose bands lie 16 and 0 levels from the target: weights 2^(-1) and 1
// per column for the average, 2^(-0.16) and 1 for the weighted pyramid.
TEST(ImgMergeSimple, WeightsFallWithTheBandDistance) {
    const double average = (164 * 0.5 + 180 * 1.0) / 1.5;
    const double pyramidWeight = std::pow(2.0, -0.16);
    const double pyramid = (164 * pyramidWeight + 180) / (pyramidWeight + 1);
    const struct {
        const char* mode;
        int expected;
    } cases[] = {
        {"merge_simple0", static_cast<int>(std::lround(average - kOffset))},
        {"merge_simple2", static_cast<int>(std::lround(pyramid)) - kOffset},
    };
    for (const auto& c : cases) {
        const cv::Mat output = merge(c.mode, {constant(164), constant(180)}, peaksAt({8, 20}));
        EXPECT_EQ(pixelsOtherThan(output, c.expected), 0) << c.mode;
    }
}

// A target far beyond any band makes every weight underflow to 0; the images then count
// equally instead of giving 0/0.
TEST(ImgMergeSimple, VanishedWeightsCountEqually) {
    for (const char* mode : {"merge_simple0", "merge_simple2"}) {
        const cv::Mat output =
            merge(mode, {constant(100), constant(140)}, peaksAt({8, 20}), 1000000);
        EXPECT_EQ(pixelsOtherThan(output, 120 - kOffset), 0) << mode;
    }
}

// Pixels darker than the offset end at 0 in every mode. Above 255 the pyramid modes saturate
// before they subtract the offset, the others after.
TEST(ImgMergeSimple, OffsetAndSaturation) {
    const struct {
        int value;
        int expected[4];
    } cases[] = {
        {5, {0, 0, 0, 0}},
        {300, {255, 255, 255 - kOffset, 255 - kOffset}},
    };
    for (const auto& c : cases) {
        for (int mode = 0; mode < 4; ++mode) {
            const cv::Mat output = merge(kModes[mode], {constant(c.value, CV_16SC1)}, peaksAt({9}));
            EXPECT_EQ(pixelsOtherThan(output, c.expected[mode]), 0)
                << kModes[mode] << " value " << c.value;
        }
    }
}

TEST(ImgMergeSimple, SingleImageInTheChosenColumnsBlendComesBackMinusTheOffset) {
    cv::Mat image(100, 150, CV_8U);
    cv::RNG(3).fill(image, cv::RNG::UNIFORM, 20, 230);
    cv::Mat peaks(1, 150, CV_32F, cv::Scalar(40));
    peaks.colRange(0, 20).setTo(-1);
    std::vector<cv::Mat> images{image.clone()};
    cv::Mat output;
    createMergeSimple(kHalfWindow, kTarget, kOffset, "merge_simple3")
        ->process(images, peaks, output);
    cv::Mat expected = image - kOffset;
    EXPECT_EQ(cv::countNonZero(output != expected), 0);
}

// The chosen-columns blend takes shortcuts (masks that are constant down each column); it must
// give exactly the blend of full-size mask pyramids that the helpers build.
TEST(ImgMergeSimple, ChosenColumnsBlendEqualsTheBlendOfFullMasks) {
    const int rows = 130;
    const int cols = 270;
    const int count = 3;
    cv::RNG rng(11);
    std::vector<cv::Mat> images;
    for (int i = 0; i < count; ++i) {
        cv::Mat image(rows, cols, CV_8U);
        rng.fill(image, cv::RNG::UNIFORM, 0, 256);
        images.push_back(image);
    }
    // Column c belongs to image (c / 7) % 3: the only one with a peak there.
    std::vector<int> owner(cols);
    cv::Mat peaks(count, cols, CV_32F, cv::Scalar(-1));
    for (int c = 0; c < cols; ++c) {
        owner[c] = (c / 7) % count;
        peaks.at<float>(owner[c], c) = static_cast<float>(rng.uniform(0, rows));
    }

    ImgMergeSimpleImpl merger(kHalfWindow, kTarget, kOffset, "merge_simple3");
    const int levels = ImgMergeSimpleImpl::pyramidLevels(cv::Size(cols, rows));
    std::vector<cv::Mat> blend(levels + 1);
    for (int i = 0; i < count; ++i) {
        cv::Mat image;
        images[i].convertTo(image, CV_16S);
        cv::Mat mask = cv::Mat::zeros(rows, cols, CV_16S);
        for (int c = 0; c < cols; ++c) {
            if (owner[c] == i) mask.col(c).setTo(1);
        }
        std::vector<cv::Mat> imageLevels;
        std::vector<cv::Mat> maskLevels;
        merger.laplacianPyramid(image, imageLevels, levels);
        merger.gaussianPyramid(mask, maskLevels, levels);
        for (int k = 0; k <= levels; ++k) {
            const cv::Mat product = imageLevels[k].mul(maskLevels[k]);
            if (blend[k].empty()) {
                blend[k] = product;
            } else {
                blend[k] += product;
            }
        }
    }
    for (int k = levels; k > 0; --k) {
        cv::Mat up;
        cv::pyrUp(blend[k], up, blend[k - 1].size(), cv::BORDER_REFLECT_101);
        blend[k - 1] += up;
    }
    cv::Mat expected;
    blend[0].convertTo(expected, CV_8U);
    expected -= kOffset;

    cv::Mat output;
    merger.process(images, peaks, output);
    EXPECT_EQ(cv::countNonZero(output != expected), 0);
}

TEST(ImgMergeSimple, LaplacianPyramidRebuildsItsImage) {
    cv::Mat image(70, 90, CV_16S);
    cv::RNG(5).fill(image, cv::RNG::UNIFORM, -300, 300);
    ImgMergeSimpleImpl merger(kHalfWindow, kTarget, kOffset, "merge_simple3");
    for (int levels : {0, 1, 4}) {
        std::vector<cv::Mat> pyramid;
        merger.laplacianPyramid(image, pyramid, levels);
        ASSERT_EQ(pyramid.size(), static_cast<size_t>(levels + 1));
        for (int k = levels; k > 0; --k) {
            cv::Mat up;
            cv::pyrUp(pyramid[k], up, pyramid[k - 1].size(), cv::BORDER_REFLECT_101);
            pyramid[k - 1] += up;
        }
        EXPECT_EQ(cv::countNonZero(pyramid[0] != image), 0) << levels << " levels";
    }
}

TEST(ImgMergeSimple, PyramidDepthIsLog2OfTheShorterSideCappedAtEight) {
    const struct {
        cv::Size size;
        int levels;
    } cases[] = {
        {{300, 128}, 7}, {{2048, 255}, 7}, {{256, 256}, 8}, {{2048, 1024}, 8},
        {{1, 40}, 0},    {{3, 3}, 1},      {{127, 500}, 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImgMergeSimpleImpl::pyramidLevels(c.size), c.levels) << c.size;
}

TEST(ImgMergeSimple, RefusesInputsItCannotMergeAndLeavesThemUntouched) {
    const struct {
        const char* what;
        int halfWindow;
        std::vector<cv::Mat> images;
        cv::Mat peaks;
    } cases[] = {
        {"no images", 5, {}, peaksAt({1})},
        {"empty image", 5, {cv::Mat()}, peaksAt({1})},
        {"sizes differ", 5, {constant(1), cv::Mat(kRows, kCols + 1, CV_8U)}, peaksAt({1, 1})},
        {"types differ", 5, {constant(1), constant(1, CV_16SC1)}, peaksAt({1, 1})},
        {"half window 0", 0, {constant(1)}, peaksAt({1})},
        {"negative half window", -3, {constant(1)}, peaksAt({1})},
        {"fewer peak rows than images", 5, {constant(1), constant(2)}, peaksAt({1})},
        {"fewer peak columns", 5, {constant(1)}, peaksAt({1}).colRange(0, kCols - 1)},
    };
    for (const auto& c : cases) {
        std::vector<cv::Mat> images = c.images;
        cv::Mat peaks = c.peaks;
        cv::Mat output;
        EXPECT_THROW(createMergeSimple(c.halfWindow, kTarget, kOffset, "merge_simple3")
                         ->process(images, peaks, output),
                     cv::Exception)
            << c.what;
        if (!images.empty() && !images[0].empty()) {
            EXPECT_EQ(images[0].type(), c.images[0].type()) << c.what;
        }
    }
}

}  // namespace

namespace {

// A capture of `count` exposures, brighter each, with a wavy laser line, and its peak rows.
struct Capture {
    std::vector<cv::Mat> images;
    cv::Mat peaks;
};

Capture capture(int count, int rows, int cols, int seed) {
    Capture made;
    cv::RNG rng(seed);
    made.peaks.create(count, cols, CV_32F);
    for (int i = 0; i < count; ++i) {
        cv::Mat image(rows, cols, CV_8U);
        rng.fill(image, cv::RNG::UNIFORM, 0, 30);
        for (int c = 0; c < cols; ++c) {
            const int peak = rows / 2 + static_cast<int>(rows / 4 * std::sin(c / 9.0));
            made.peaks.at<float>(i, c) = c % 13 == 0 ? -1.0f : static_cast<float>(peak);
            for (int r = std::max(peak - 3, 0); r <= std::min(peak + 3, rows - 1); ++r)
                image.at<uchar>(r, c) = cv::saturate_cast<uchar>(50 * (i + 1) + rng.uniform(0, 40));
        }
        made.images.push_back(image);
    }
    return made;
}

// The merger keeps its working buffers from call to call: a kept merger gives what a new one
// gives, whatever the captures before it were, and never writes into images a caller kept.
TEST(ImgMergeSimple, RepeatedMergesGiveWhatAFreshMergerGives) {
    for (const char* mode : kModes) {
        SCOPED_TRACE(mode);
        const std::shared_ptr<line_laser::ImgMergeSimple> kept =
            createMergeSimple(kHalfWindow, kTarget, kOffset, mode);
        std::vector<cv::Mat> keptByCaller;
        const struct {
            int count, rows, cols;
        } sizes[] = {{4, 128, 256}, {4, 128, 256}, {2, 128, 256}, {3, 96, 200}, {4, 128, 256}};
        int seed = 1;
        for (const auto& size : sizes) {
            const Capture fresh = capture(size.count, size.rows, size.cols, seed++);
            std::vector<cv::Mat> images;
            for (const cv::Mat& image : fresh.images) images.push_back(image.clone());
            cv::Mat peaks = fresh.peaks.clone();
            cv::Mat output;
            kept->process(images, peaks, output);
            EXPECT_EQ(cv::countNonZero(output != merge(mode, fresh.images, fresh.peaks)), 0)
                << size.count << " x " << size.rows << " x " << size.cols;

            // The converted images of the call before stay as they were.
            for (std::size_t i = 0; i < keptByCaller.size(); ++i) {
                cv::Mat expected;
                capture(static_cast<int>(keptByCaller.size()), keptByCaller[i].rows,
                        keptByCaller[i].cols, seed - 2)
                    .images[i]
                    .convertTo(expected, keptByCaller[i].type());
                EXPECT_EQ(cv::norm(keptByCaller[i], expected, cv::NORM_INF), 0.0) << i;
            }
            keptByCaller = images;
        }
    }
}

}  // namespace
