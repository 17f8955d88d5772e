// Aligns a list of images of one scene.
#pragma once

#include <opencv2/core.hpp>

#include <vector>

namespace line_laser {

class ImgAlign {
  public:
    virtual void process(const std::vector<cv::Mat>& src, std::vector<cv::Mat>& dst) = 0;

  protected:
    // Owned only through a factory's shared pointer, which destroys the implementation.
    ~ImgAlign() = default;
};

}  // namespace line_laser
