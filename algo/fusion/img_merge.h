// Merges a list of images of one scene into one image.
#pragma once

#include <opencv2/core.hpp>

#include <vector>

namespace line_laser {

class ImgMerge {
  public:
    virtual void process(std::vector<cv::Mat>& images, cv::Mat& result) = 0;

  protected:
    // Owned only through a factory's shared pointer, which destroys the implementation.
    ~ImgMerge() = default;
};

}  // namespace line_laser
