/*
 * Helpers shared by the fusion merges: a gray conversion, an input check, per-pixel weight
 * normalisation and the Laplacian pyramid steps. The pyramid steps run in order. A Gaussian
 * pyramid is made Laplacian, then each image's levels times its weight levels are summed into one
 * blend, then the blend is folded back from the top into level 0. All of them work in place on the
 * vectors they are given.
 */
#include "algo/fusion/image_ops.h"

#include <opencv2/imgproc.hpp>

namespace line_laser {

void toGray(const cv::Mat& src, cv::Mat& dst) {
    if (src.channels() == 1) {
        src.copyTo(dst);
    } else {
        cv::cvtColor(src, dst, cv::COLOR_RGB2GRAY);
    }
}

void checkImageList(const std::vector<cv::Mat>& images) {
    if (images.empty()) CV_Error(cv::Error::StsBadArg, "no images to fuse");
    const cv::Mat& first = images.front();
    if (first.empty()) CV_Error(cv::Error::StsBadSize, "empty image to fuse");
    for (const cv::Mat& image : images) {
        if (image.size() != first.size() || image.type() != first.type())
            CV_Error(cv::Error::StsUnmatchedSizes, "images to fuse differ in size or type");
    }
}

void normaliseWeights(std::vector<cv::Mat>& weights) {
    cv::Mat sum = cv::Mat::zeros(weights.front().size(), weights.front().type());
    for (const cv::Mat& weight : weights) sum += weight;
    // Example: three maps that are all 0 at a pixel get weight 1 and sum 3 there, so each ends at
    // 1/3.
    const cv::Mat vanished = sum == 0;
    if (cv::countNonZero(vanished) > 0) {
        for (cv::Mat& weight : weights) weight.setTo(1, vanished);
        sum.setTo(static_cast<double>(weights.size()), vanished);
    }
    for (cv::Mat& weight : weights) weight /= sum;
}

void toLaplacianPyramid(std::vector<cv::Mat>& pyramid) {
    for (size_t k = 0; k + 1 < pyramid.size(); ++k) {
        cv::Mat up;
        // The explicit size matters for odd sides: 5 columns reduce to 3, and a plain pyrUp would
        // give 6.
        cv::pyrUp(pyramid[k + 1], up, pyramid[k].size(), cv::BORDER_REFLECT_101);
        pyramid[k] -= up;
    }
}

void blendLevels(std::vector<cv::Mat>& imageLevels, const std::vector<cv::Mat>& weightLevels,
                 std::vector<cv::Mat>& blend) {
    for (size_t k = 0; k < blend.size(); ++k) {
        cv::Mat& level = imageLevels[k];
        if (level.channels() == 1) {
            level = level.mul(weightLevels[k]);
        } else {
            std::vector<cv::Mat> channels;
            cv::split(level, channels);
            for (cv::Mat& channel : channels) channel = channel.mul(weightLevels[k]);
            cv::merge(channels, level);
        }
        if (blend[k].empty()) {
            blend[k] = level;
        } else {
            blend[k] += level;
        }
    }
}

void collapsePyramid(std::vector<cv::Mat>& pyramid) {
    std::vector<cv::Mat> enlarged;
    collapsePyramid(pyramid, enlarged);
}

void collapsePyramid(std::vector<cv::Mat>& pyramid, std::vector<cv::Mat>& enlarged) {
    enlarged.resize(pyramid.size());
    // Runs from the top level down, so each level already holds everything above it before it is
    // enlarged. A one-level pyramid is left as it is.
    for (size_t k = pyramid.size(); k-- > 1;) {
        cv::pyrUp(pyramid[k], enlarged[k], pyramid[k - 1].size(), cv::BORDER_REFLECT_101);
        pyramid[k - 1] += enlarged[k];
    }
}

}  // namespace line_laser
