#include "algo/fusion/img_align_mtb_impl.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <string>
#include <vector>

namespace {

using line_laser::createAlignMTB;
using line_laser::ImgAlignMTBImpl;

// Smooth blobs of all gray levels: bitmaps that differ under every small shift.
cv::Mat texture(cv::Size size, int seed) {
    cv::Mat noise(size, CV_32F);
    cv::RNG(seed).fill(noise, cv::RNG::UNIFORM, 0.0, 1.0);
    cv::GaussianBlur(noise, noise, cv::Size(), 4.0);
    cv::Mat image;
    cv::normalize(noise, image, 0, 255, cv::NORM_MINMAX, CV_8U);
    return image;
}

constexpr int kMargin = 32;
const cv::Size kView(128, 128);

// A scene larger than the camera's view.
cv::Mat scene(int seed) { return texture(kView + cv::Size(2 * kMargin, 2 * kMargin), seed); }

// The camera's view of the scene, its content moved by (x, y) as when the camera pans.
cv::Mat view(const cv::Mat& scene, cv::Point shift = {0, 0}) {
    return scene(cv::Rect(cv::Point(kMargin, kMargin) - shift, kView)).clone();
}

int countLines(const std::string& text, const std::string& line) {
    int count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++count;
    return count;
}

bool sharesPixels(const cv::Mat& a, const cv::Mat& b) { return a.datastart == b.datastart; }

TEST(ImgAlignMTB, FactoryHoldsItsParametersAndSettersReplaceThem) {
    auto aligner = createAlignMTB(6, 4, true);
    EXPECT_EQ(aligner->getMaxBits(), 6);
    EXPECT_EQ(aligner->getExcludeRange(), 4);
    EXPECT_TRUE(aligner->getCut());
    aligner->setMaxBits(0);
    aligner->setExcludeRange(-1);
    aligner->setCut(false);
    EXPECT_EQ(aligner->getMaxBits(), 0);
    EXPECT_EQ(aligner->getExcludeRange(), -1);
    EXPECT_FALSE(aligner->getCut());
}

// The middle image (the later one of an even count) is the reference: its output shares its
// pixels, every other output is a copy. One trace line per image.
TEST(ImgAlignMTB, AlignsToTheMiddleImage) {
    const struct {
        int count;
        int pivot;
    } cases[] = {{1, 0}, {2, 1}, {3, 1}, {4, 2}};
    const cv::Mat picture = view(scene(1));
    for (const auto& c : cases) {
        std::vector<cv::Mat> src;
        for (int i = 0; i < c.count; ++i) src.push_back(picture.clone());
        std::vector<cv::Mat> dst;
        testing::internal::CaptureStdout();
        createAlignMTB(4, 4, true)->process(src, dst);
        const std::string trace = testing::internal::GetCapturedStdout();
        EXPECT_EQ(countLines(trace, "omp_in_parallel=0\n"), c.count) << trace;
        EXPECT_EQ(countLines(trace, "omp_in_parallel="), c.count) << trace;
        ASSERT_EQ(dst.size(), src.size());
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(sharesPixels(dst[i], src[i]), i == c.pivot) << c.count << " images, " << i;
            EXPECT_EQ(cv::countNonZero(dst[i] != picture), 0) << c.count << " images, " << i;
        }
    }
}

// Outputs share pixels with sources (the reference), so a later call must not write into the
// outputs of an earlier one; and the output list may be the source list itself.
TEST(ImgAlignMTB, NeverWritesIntoPixelsItShares) {
    const cv::Mat panorama = scene(3);
    const std::vector<cv::Mat> first{view(panorama, {1, 0}), view(panorama)};
    const cv::Mat firstReference = first[1].clone();
    std::vector<cv::Mat> dst;
    testing::internal::CaptureStdout();
    auto aligner = createAlignMTB(4, 4, false);
    aligner->process(first, dst);
    // Four images: the earlier reference's output (index 1) now receives a shifted copy.
    aligner->process(
        {view(panorama, {0, 2}), view(panorama, {2, 0}), view(panorama), view(panorama, {0, 1})},
        dst);
    std::vector<cv::Mat> same{view(panorama, {0, 3}), view(panorama)};
    const cv::Mat reference = same[1];
    aligner->process(same, same);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(cv::norm(first[1], firstReference, cv::NORM_INF), 0.0);
    EXPECT_TRUE(sharesPixels(same[1], reference));
    const cv::Range covered(0, kView.height - 3);
    EXPECT_EQ(cv::norm(same[0].rowRange(covered), reference.rowRange(covered), cv::NORM_INF), 0.0);
}

// The second image shows the reference's content 3 pixels to the right: it is moved back and
// every output is cropped to the columns that all of them cover, which drops its empty border.
TEST(ImgAlignMTB, MovesContentBackAndCropsToTheCommonArea) {
    const cv::Mat panorama = scene(2);
    const cv::Mat reference = view(panorama);
    for (bool cut : {false, true}) {
        const std::vector<cv::Mat> src{view(panorama, {3, 0}), reference, reference.clone()};
        std::vector<cv::Mat> dst;
        testing::internal::CaptureStdout();
        createAlignMTB(4, 4, cut)->process(src, dst);
        testing::internal::GetCapturedStdout();
        const cv::Rect common(0, 0, kView.width - 3, kView.height);
        for (const cv::Mat& image : dst)
            EXPECT_EQ(image.size(), cut ? common.size() : kView) << cut;
        EXPECT_EQ(cv::countNonZero(dst[0](common) != reference(common)), 0) << cut;
        EXPECT_TRUE(sharesPixels(dst[1], src[1])) << cut;
        if (!cut) {
            EXPECT_EQ(cv::countNonZero(dst[0].colRange(kView.width - 3, kView.width)), 0);
        }
    }
}

TEST(ImgAlignMTB, ShiftTakesTheMovingImageOntoTheReference) {
    const cv::Mat panorama = scene(4);
    ImgAlignMTBImpl aligner(4, 4, false);
    for (const cv::Point shift : {cv::Point(3, 0), cv::Point(0, -2), cv::Point(-5, 4),
                                  cv::Point(0, 0), cv::Point(9, -11), cv::Point(13, -14)}) {
        EXPECT_EQ(aligner.calculateShift(view(panorama), view(panorama, shift)), -shift) << shift;
    }
}

// Max bits limits the pyramid and so the reach: 2^(max bits) - 1 pixels.
TEST(ImgAlignMTB, MaxBitsLimitsHowFarTheSearchReaches) {
    const cv::Mat panorama = scene(6);
    const cv::Mat reference = view(panorama);
    const cv::Mat image = view(panorama, {13, -14});
    EXPECT_EQ(ImgAlignMTBImpl(4, 4, false).calculateShift(reference, image), cv::Point(-13, 14));
    const cv::Point limited = ImgAlignMTBImpl(2, 4, false).calculateShift(reference, image);
    EXPECT_LE(std::abs(limited.x), 3);
    EXPECT_LE(std::abs(limited.y), 3);
}

TEST(ImgAlignMTB, RefusesSearchesWithoutUsablePyramidLevels) {
    const struct {
        const char* what;
        cv::Size size;
        int maxBits;
    } cases[] = {
        {"max bits 0", {64, 64}, 0},
        {"negative max bits", {64, 64}, -3},
        {"one pixel", {1, 1}, 6},
        {"rows run out before the top level", {1024, 3}, 12},
        {"columns run out before the top level", {2, 300}, 8},
    };
    for (const auto& c : cases) {
        const cv::Mat image = cv::Mat::zeros(c.size, CV_8U);
        EXPECT_THROW(ImgAlignMTBImpl(c.maxBits, 4, false).calculateShift(image, image),
                     cv::Exception)
            << c.what;
    }
    const cv::Mat image = cv::Mat::zeros(8, 8, CV_8U);
    EXPECT_THROW(ImgAlignMTBImpl(3, 4, false).calculateShift(image, cv::Mat::zeros(8, 9, CV_8U)),
                 cv::Exception);
}

TEST(ImgAlignMTB, RefusesImageListsThatBreakThePrecondition) {
    const cv::Mat image = view(scene(8));
    const struct {
        const char* what;
        std::vector<cv::Mat> src;
    } cases[] = {
        {"no images", {}},
        {"sizes differ", {image, image.rowRange(1, kView.height).clone()}},
        {"types differ", {image, cv::Mat(kView, CV_8UC3, cv::Scalar::all(1))}},
    };
    for (const auto& c : cases) {
        std::vector<cv::Mat> dst;
        EXPECT_THROW(createAlignMTB(4, 4, true)->process(c.src, dst), cv::Exception) << c.what;
    }
}

// On 2 x 2 images with one level, the first image moves by (-1, -1) and the last by (0, 1)
// (the zero border never counts as an error): together they span both rows, so no row is
// common to all three.
TEST(ImgAlignMTB, RefusesACropThatLeavesNothing) {
    const std::vector<cv::Mat> src{(cv::Mat_<uchar>(2, 2) << 120, 180, 180, 0),
                                   (cv::Mat_<uchar>(2, 2) << 0, 0, 0, 60),
                                   (cv::Mat_<uchar>(2, 2) << 60, 180, 0, 120)};
    for (bool cut : {false, true}) {
        std::vector<cv::Mat> dst;
        testing::internal::CaptureStdout();
        if (cut) {
            EXPECT_THROW(createAlignMTB(1, 0, cut)->process(src, dst), cv::Exception);
        } else {
            EXPECT_NO_THROW(createAlignMTB(1, 0, cut)->process(src, dst));
        }
        testing::internal::GetCapturedStdout();
    }
}

TEST(ImgAlignMTB, ColourImagesAreAlignedOnTheirGrayAndShiftedWhole) {
    const cv::Mat gray = scene(10);
    cv::Mat panorama;
    cv::merge(std::vector<cv::Mat>{gray, gray, 255 - gray}, panorama);
    const cv::Mat reference = view(panorama);
    const std::vector<cv::Mat> src{reference, view(panorama, {0, 2})};
    std::vector<cv::Mat> dst;
    testing::internal::CaptureStdout();
    createAlignMTB(4, 4, false)->process(src, dst);
    testing::internal::GetCapturedStdout();
    // The second image is the reference: the first one moves 2 rows down onto it.
    EXPECT_TRUE(sharesPixels(dst[1], src[1]));
    ASSERT_EQ(dst[0].type(), CV_8UC3);
    const cv::Range covered(2, kView.height);
    EXPECT_EQ(cv::norm(dst[0].rowRange(covered), src[1].rowRange(covered), cv::NORM_INF), 0.0);
    EXPECT_EQ(cv::norm(dst[0].rowRange(0, 2), cv::NORM_INF), 0.0);
}

TEST(ImgAlignMTB, ShiftMatMovesContentAndFillsWithZero) {
    cv::Mat src(4, 5, CV_8U);
    for (int r = 0; r < src.rows; ++r)
        for (int c = 0; c < src.cols; ++c) src.at<uchar>(r, c) = static_cast<uchar>(10 * r + c + 1);
    ImgAlignMTBImpl aligner(6, 4, false);

    cv::Mat same;
    aligner.shiftMat(src, same, {0, 0});
    EXPECT_EQ(cv::countNonZero(same != src), 0);

    cv::Mat shifted;
    aligner.shiftMat(src, shifted, {2, -1});
    for (int r = 0; r < src.rows; ++r) {
        for (int c = 0; c < src.cols; ++c) {
            const int expected = (c < 2 || r == src.rows - 1) ? 0 : src.at<uchar>(r + 1, c - 2);
            EXPECT_EQ(shifted.at<uchar>(r, c), expected) << r << "," << c;
        }
    }

    cv::Mat gone;
    aligner.shiftMat(src, gone, {5, 0});
    EXPECT_EQ(gone.size(), src.size());
    EXPECT_EQ(cv::countNonZero(gone), 0);
    for (const cv::Point tooFar :
         {cv::Point(6, 0), cv::Point(-6, 0), cv::Point(0, 5), cv::Point(0, -5)})
        EXPECT_THROW(aligner.shiftMat(src, gone, tooFar), cv::Exception) << tooFar;
}

// A constant image lies entirely at or below its median (value + 1).
TEST(ImgAlignMTB, BitmapsOfAConstantImage) {
    const struct {
        int value;
        int excludeRange;
        int median;
        int excluded;  // value of the exclusion bitmap
    } cases[] = {
        {100, 0, 101, 255}, {100, 1, 101, 0},   {100, -1, 101, 255},
        {0, 0, 1, 255},     {255, 0, 256, 255}, {255, 1, 256, 0},
    };
    for (const auto& c : cases) {
        const cv::Mat image(6, 9, CV_8U, cv::Scalar(c.value));
        ImgAlignMTBImpl aligner(6, c.excludeRange, false);
        EXPECT_EQ(aligner.imageMedian(image), c.median) << c.value;
        cv::Mat tb, eb;
        aligner.computeBitmaps(image, tb, eb);
        EXPECT_EQ(cv::countNonZero(tb), 0) << c.value;
        EXPECT_EQ(cv::countNonZero(eb != c.excluded), 0) << c.value << " range " << c.excludeRange;
    }
}

TEST(ImgAlignMTB, BitmapsSplitAtTheMedianAndMaskPixelsNearIt) {
    // Values 0..99 once each: half (50) is reached at gray level 49, so the median is 50.
    cv::Mat image(10, 10, CV_8U);
    for (int i = 0; i < 100; ++i) image.at<uchar>(i / 10, i % 10) = static_cast<uchar>(i);
    ImgAlignMTBImpl aligner(6, 3, false);
    ASSERT_EQ(aligner.imageMedian(image), 50);
    cv::Mat tb, eb;
    aligner.computeBitmaps(image, tb, eb);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(tb.at<uchar>(i / 10, i % 10), i > 50 ? 255 : 0) << i;
        EXPECT_EQ(eb.at<uchar>(i / 10, i % 10), std::abs(i - 50) > 3 ? 255 : 0) << i;
    }
    EXPECT_EQ(aligner.imageMedian(cv::Mat(1, 1, CV_8U, cv::Scalar(200))), 0);
}

TEST(ImgAlignMTB, PyramidLevelsAreDecimatedHalves) {
    cv::Mat image(7, 9, CV_8U);
    for (int r = 0; r < image.rows; ++r)
        for (int c = 0; c < image.cols; ++c) image.at<uchar>(r, c) = static_cast<uchar>(16 * r + c);
    ImgAlignMTBImpl aligner(6, 4, false);
    std::vector<cv::Mat> pyramid;
    aligner.buildGrayPyramid(image(cv::Rect(1, 0, 8, 7)), pyramid, 2);
    ASSERT_EQ(pyramid.size(), 3u);
    EXPECT_EQ(pyramid[1].size(), cv::Size(4, 3));
    EXPECT_EQ(pyramid[2].size(), cv::Size(2, 1));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(pyramid[1].at<uchar>(r, c), image.at<uchar>(2 * r, 2 * c + 1)) << r << c;
    EXPECT_EQ(pyramid[2].at<uchar>(0, 1), image.at<uchar>(0, 5));

    // A view into a wider image is read row by row, not as one block.
    cv::Mat half;
    aligner.halveImage(image(cv::Rect(1, 1, 4, 4)), half);
    EXPECT_EQ(half.at<uchar>(1, 1), image.at<uchar>(3, 3));
}

}  // namespace
