/*
 * Tests the exposure-fusion merger that createMergeMertens builds. The tests cover the weights
 * that the factory and setters hold and the float results of process on small images. Each result
 * is checked against a reference that the test computes by hand: a plain mean, a single scaled
 * image, Gaussian exposure weights, or the fallback mean when weights vanish. Inputs are 8- or
 * 16-bit images. They are compared after dividing by 255, with a per-element tolerance taken from
 * the infinity norm.
 */
#include "algo/fusion/img_merge_mertens_impl.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <cmath>
#include <vector>

namespace {

using line_laser::createMergeMertens;

// The fixed seed 21 makes every call give the same images. Values are drawn uniformly from 0 to
// 255, since the upper bound 256 is exclusive, so even 16-bit images stay within the 8-bit range.
std::vector<cv::Mat> randomImages(int count, int type, cv::Size size = {40, 24}) {
    cv::RNG rng(21);
    std::vector<cv::Mat> images;
    for (int i = 0; i < count; ++i) {
        cv::Mat image(size, type);
        rng.fill(image, cv::RNG::UNIFORM, 0, 256);
        images.push_back(image);
    }
    return images;
}

// Brings an image to the 0 to 1 float range that the merger's output is compared in: for example,
// 128 becomes 128 / 255 ≈ 0.502.
cv::Mat scaled(const cv::Mat& image) {
    cv::Mat result;
    image.convertTo(result, CV_32F, 1.0 / 255.0);
    return result;
}

// NORM_INF gives the largest absolute element difference over all pixels and channels, so each
// bound below is a per-element tolerance.
double largestDifference(const cv::Mat& a, const cv::Mat& b) {
    return cv::norm(a, b, cv::NORM_INF);
}

// The setters store negative and zero weights unchanged, with no clamping.
TEST(ImgMergeMertens, FactoryHoldsItsWeightsAndSettersReplaceThem) {
    auto merger = createMergeMertens(1.0f, 0.5f, 0.25f);
    EXPECT_EQ(merger->getContrastWeight(), 1.0f);
    EXPECT_EQ(merger->getSaturationWeight(), 0.5f);
    EXPECT_EQ(merger->getExposureWeight(), 0.25f);
    merger->setContrastWeight(-1.0f);
    merger->setSaturationWeight(2.0f);
    merger->setExposureWeight(0.0f);
    EXPECT_EQ(merger->getContrastWeight(), -1.0f);
    EXPECT_EQ(merger->getSaturationWeight(), 2.0f);
    EXPECT_EQ(merger->getExposureWeight(), 0.0f);
}

// With every measure off each image weighs 1/N everywhere: the result is the plain mean.
TEST(ImgMergeMertens, WithoutMeasuresGivesTheMeanOfTheScaledImages) {
    for (int type : {CV_8UC1, CV_8UC3}) {
        std::vector<cv::Mat> images = randomImages(3, type);
        // Clones are taken before process, which takes a non-const vector, so the test can check
        // afterwards that the inputs were not changed.
        const std::vector<cv::Mat> originals{images[0].clone(), images[1].clone(),
                                             images[2].clone()};
        cv::Mat result;
        createMergeMertens(0.0f, 0.0f, 0.0f)->process(images, result);
        const cv::Mat mean = (scaled(images[0]) + scaled(images[1]) + scaled(images[2])) / 3.0;
        // The output is 32-bit float with the same channel count as the input.
        ASSERT_EQ(result.type(), CV_32FC(CV_MAT_CN(type)));
        EXPECT_LT(largestDifference(result, mean), 1e-5) << type;
        for (size_t i = 0; i < images.size(); ++i)
            EXPECT_EQ(cv::norm(images[i], originals[i], cv::NORM_INF), 0.0) << "image changed";
    }
}

TEST(ImgMergeMertens, SingleImageComesBackScaled) {
    // With one image each weight normalises to 1, so the measures do not matter and the result is
    // just the scaled image, 16-bit input included.
    for (int type : {CV_8UC1, CV_8UC3, CV_16UC1}) {
        std::vector<cv::Mat> images = randomImages(1, type, {64, 33});
        cv::Mat result;
        createMergeMertens(1.0f, 1.0f, 1.0f)->process(images, result);
        EXPECT_LT(largestDifference(result, scaled(images[0])), 1e-4) << type;
    }
}

// Constant images: the well-exposedness alone decides, a Gaussian of sigma 0.2 around
// mid-gray per channel, multiplied over the channels. The saturation measure never applies to
// one channel; on three channels it would weigh the gray image 0 and the coloured one fully.
TEST(ImgMergeMertens, WellExposedPixelsWeighMost) {
    // exp(-e² / 0.08) is a Gaussian with sigma 0.2, because 2 × 0.2² = 0.08. For example, 10 gives
    // e ≈ -0.461 and a weight of about 0.070, while 128 gives a weight of about 0.99995.
    auto exposure = [](const cv::Scalar& colour, int channels) {
        double weight = 1.0;
        for (int c = 0; c < channels; ++c) {
            const double e = colour[c] / 255.0 - 0.5;
            weight *= std::exp(-e * e / 0.08);
        }
        return weight;
    };
    const struct {
        int type;
        float saturationWeight;
        cv::Scalar dark;
        cv::Scalar mid;
    } cases[] = {
        {CV_8UC1, 0.0f, cv::Scalar(10), cv::Scalar(128)},
        {CV_8UC1, 1.0f, cv::Scalar(10), cv::Scalar(128)},
        {CV_8UC3, 0.0f, cv::Scalar(10, 128, 40), cv::Scalar(128, 100, 150)},
    };
    for (const auto& c : cases) {
        const int channels = CV_MAT_CN(c.type);
        std::vector<cv::Mat> images{cv::Mat(20, 30, c.type, c.dark),
                                    cv::Mat(20, 30, c.type, c.mid)};
        cv::Mat result;
        // The contrast weight is 0 because constant images have no contrast, which would make
        // every weight 0.
        createMergeMertens(0.0f, c.saturationWeight, 1.0f)->process(images, result);
        const double darkWeight = exposure(c.dark, channels);
        const double midWeight = exposure(c.mid, channels);
        for (int ch = 0; ch < channels; ++ch) {
            // Weighted mean per channel, then scaled. For the one-channel case: (10 × 0.070 + 128
            // × 1.0) / 1.070 ≈ 120.2, and 120.2 / 255 ≈ 0.471.
            const double expected =
                (c.dark[ch] * darkWeight + c.mid[ch] * midWeight) / (darkWeight + midWeight) / 255;
            cv::Mat channel;
            cv::extractChannel(result, channel, ch);
            EXPECT_LT(cv::norm(channel - expected, cv::NORM_INF), 1e-5)
                << c.type << " channel " << ch << " saturation " << c.saturationWeight;
        }
    }
}

// Flat gray images have no contrast and no saturation: every weight is 0, and the pixel takes
// the mean instead of 0 / 0.
TEST(ImgMergeMertens, VanishedWeightsGiveTheMean) {
    // 51 and 153 scale to 0.2 and 0.6, so the mean checked below is 0.4. With the exposure measure
    // off, only contrast and saturation count, and both are 0 on flat gray.
    std::vector<cv::Mat> images{cv::Mat(16, 16, CV_8UC3, cv::Scalar::all(51)),
                                cv::Mat(16, 16, CV_8UC3, cv::Scalar::all(153))};
    cv::Mat result;
    createMergeMertens(1.0f, 1.0f, 0.0f)->process(images, result);
    // Only NaN compares unequal to itself. reshape(1) makes the image single-channel because
    // countNonZero needs one channel.
    EXPECT_EQ(cv::countNonZero(result.reshape(1) != result.reshape(1)), 0) << "NaN in result";
    EXPECT_LT(cv::norm(result.reshape(1) - 0.4, cv::NORM_INF), 1e-6);
}

TEST(ImgMergeMertens, RefusesImageListsThatBreakThePrecondition) {
    const cv::Mat image(8, 8, CV_8UC3, cv::Scalar::all(9));
    const struct {
        const char* what;
        std::vector<cv::Mat> images;
    } cases[] = {
        {"no images", {}},
        {"empty image", {cv::Mat()}},
        {"sizes differ", {image, cv::Mat(8, 9, CV_8UC3)}},
        {"types differ", {image, cv::Mat(8, 8, CV_8UC1)}},
    };
    for (const auto& c : cases) {
        // A copy is made because process takes a non-const vector and the cases are const.
        std::vector<cv::Mat> images = c.images;
        cv::Mat result;
        EXPECT_THROW(createMergeMertens(1.0f, 1.0f, 1.0f)->process(images, result), cv::Exception)
            << c.what;
    }
}

}  // namespace
