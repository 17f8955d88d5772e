// Image operations shared by the fusion components.
#pragma once

#include <opencv2/core.hpp>

#include <vector>

namespace line_laser {

// One-channel images are copied as they are; colour images are taken as RGB.
void toGray(const cv::Mat& src, cv::Mat& dst);

// Refuses (cv::Exception) an empty list, an empty first image, and images that differ from
// the first one in size or type: the fusion steps index every image by the first one's
// geometry.
void checkImageList(const std::vector<cv::Mat>& images);

// Divides every weight map by the per-pixel sum over the maps. Where all weights of a pixel
// vanish, the images share that pixel equally instead of dividing 0 by 0.
void normaliseWeights(std::vector<cv::Mat>& weights);

// Turns a Gaussian pyramid into a Laplacian one; the top level stays Gaussian.
void toLaplacianPyramid(std::vector<cv::Mat>& pyramid);

// Adds each level's product of image and weight levels into the blend (taken over when the
// blend level is still empty). Overwrites the image levels.
void blendLevels(std::vector<cv::Mat>& imageLevels, const std::vector<cv::Mat>& weightLevels,
                 std::vector<cv::Mat>& blend);

// Rebuilds a blended Laplacian pyramid into its level 0.
void collapsePyramid(std::vector<cv::Mat>& pyramid);
// The same with the enlarged levels in `enlarged`, whose buffers are used again.
void collapsePyramid(std::vector<cv::Mat>& pyramid, std::vector<cv::Mat>& enlarged);

}  // namespace line_laser
