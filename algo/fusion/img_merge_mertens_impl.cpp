/*
 * Fuses exposures. Each image is scaled to 0..1, and weightMap multiplies the enabled contrast,
 * saturation and well-exposedness measures, each raised to its weight. normaliseWeights then makes
 * the maps sum to 1 per pixel. Each image's Laplacian pyramid, times the Gaussian pyramid of its
 * weight map, is summed into one blend, which collapses back into the result.
 */
#include "algo/fusion/img_merge_mertens_impl.h"

#include <opencv2/imgproc.hpp>

#include <cmath>

#include "algo/fusion/image_ops.h"

namespace line_laser {

namespace {

cv::Mat scaledToUnit(const cv::Mat& image) {
    cv::Mat scaled;
    image.convertTo(scaled, CV_32F, 1.0f / 255.0f);
    return scaled;
}

cv::Mat contrast(const cv::Mat& scaled) {
    cv::Mat gray;
    toGray(scaled, gray);
    cv::Mat laplacian;
    // The absolute Laplacian with aperture 1 of the gray 0..1 image. A flat region gives 0, which
    // zeroes the whole weight when contrast is on and exposure is off.
    cv::Laplacian(gray, laplacian, CV_32F, 1, 1.0, 0.0, cv::BORDER_REFLECT_101);
    return cv::abs(laplacian);
}

// Standard deviation of the channel values at each pixel.
cv::Mat saturation(const std::vector<cv::Mat>& channels) {
    cv::Mat mean = cv::Mat::zeros(channels[0].size(), CV_32F);
    for (const cv::Mat& channel : channels) mean += channel;
    // Example: channels 0.2, 0.4 and 0.6 have mean 0.4 and give sqrt(0.04 + 0 + 0.04), about 0.28.
    // The squares are summed, not averaged.
    mean.convertTo(mean, CV_32F, 1.0 / channels.size());
    cv::Mat deviation = cv::Mat::zeros(channels[0].size(), CV_32F);
    for (const cv::Mat& channel : channels) {
        cv::Mat difference = channel - mean;
        cv::pow(difference, 2.0, difference);
        deviation += difference;
    }
    cv::sqrt(deviation, deviation);
    return deviation;
}

// Product over the channels of a Gaussian of sigma 0.2 around mid-gray.
cv::Mat wellExposedness(const std::vector<cv::Mat>& channels) {
    cv::Mat wellExposed = cv::Mat::ones(channels[0].size(), CV_32F);
    for (const cv::Mat& channel : channels) {
        cv::Mat exposure = channel - 0.5;
        cv::pow(exposure, 2.0, exposure);
        // 0.08 is 2 x 0.2^2. A channel at 0.5 gives 1, and one at 1.0 gives exp(-3.125), about
        // 0.044.
        exposure = -exposure / 0.08f;
        cv::exp(exposure, exposure);
        wellExposed = wellExposed.mul(exposure);
    }
    return wellExposed;
}

}  // namespace

ImgMergeMertensImpl::ImgMergeMertensImpl(float contrastWeight, float saturationWeight,
                                         float exposureWeight)
    : className_("ImgMergeMertens"),
      contrastWeight_(contrastWeight),
      saturationWeight_(saturationWeight),
      exposureWeight_(exposureWeight) {}

std::shared_ptr<ImgMergeMertens> createMergeMertens(float contrastWeight, float saturationWeight,
                                                    float exposureWeight) {
    return std::make_shared<ImgMergeMertensImpl>(contrastWeight, saturationWeight, exposureWeight);
}

cv::Mat ImgMergeMertensImpl::weightMap(const cv::Mat& scaled) const {
    cv::Mat weight = cv::Mat::ones(scaled.size(), CV_32F);
    std::vector<cv::Mat> channels;
    cv::split(scaled, channels);
    if (contrastWeight_ > 0.0f) {
        cv::Mat measure = contrast(scaled);
        cv::pow(measure, contrastWeight_, measure);
        weight = weight.mul(measure);
    }
    // Gray images have no saturation, so that measure is left out for them.
    if (saturationWeight_ > 0.0f && scaled.channels() == 3) {
        cv::Mat measure = saturation(channels);
        cv::pow(measure, saturationWeight_, measure);
        weight = weight.mul(measure);
    }
    if (static_cast<double>(exposureWeight_) > 1e-6) {
        cv::Mat measure = wellExposedness(channels);
        cv::pow(measure, exposureWeight_, measure);
        // Keeps the weights of a pixel from all vanishing while the exposure measure is on.
        weight = weight.mul(measure) + 1e-12f;
    }
    return weight;
}

void ImgMergeMertensImpl::process(std::vector<cv::Mat>& images, cv::Mat& result) {
    checkImageList(images);
    const int channels = images[0].channels();
    const cv::Size size = images[0].size();

    std::vector<cv::Mat> weights;
    for (const cv::Mat& image : images) weights.push_back(weightMap(scaledToUnit(image)));
    normaliseWeights(weights);

    // A 640 x 480 image gives floor(log2 480) = 8, so nine levels, the last of them 3 x 2 pixels.
    const int levels = static_cast<int>(
        std::log(static_cast<float>(std::min(size.width, size.height))) / std::log(2.0f));
    std::vector<cv::Mat> blend(levels + 1);
    for (size_t i = 0; i < images.size(); ++i) {
        std::vector<cv::Mat> imageLevels;
        std::vector<cv::Mat> weightLevels;
        cv::buildPyramid(scaledToUnit(images[i]), imageLevels, levels, cv::BORDER_REFLECT_101);
        cv::buildPyramid(weights[i], weightLevels, levels, cv::BORDER_REFLECT_101);
        toLaplacianPyramid(imageLevels);
        blendLevels(imageLevels, weightLevels, blend);
    }
    // Collapsing leaves the fused image in blend[0], still 32-bit float because the scaled images
    // and weights are.
    collapsePyramid(blend);
    result.create(size, CV_32FC(channels));
    blend[0].copyTo(result);
}

}  // namespace line_laser
