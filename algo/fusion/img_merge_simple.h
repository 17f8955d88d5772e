// Merges the camera images of a multiple-exposure capture into one image, column by column,
// preferring in each column the exposures whose laser band is nearest a target brightness.
#pragma once

#include <opencv2/core.hpp>

#include <memory>
#include <string>
#include <vector>

namespace line_laser {

class ImgMergeSimple {
  public:
    // images: one single-channel image per exposure; peakRows: one row per image, one column
    // per image column, the laser row in pixels or negative for none. Converts both in place
    // (images to 16-bit signed, or to double in mode "merge_simple0"; peak rows to float);
    // output becomes 8-bit. An unknown mode leaves the output all zero.
    virtual void process(std::vector<cv::Mat>& images, cv::Mat& peakRows, cv::Mat& output) = 0;
    virtual int getHalfWindow() const = 0;
    virtual void setHalfWindow(int halfWindow) = 0;
    virtual int getTargetLevel() const = 0;
    virtual void setTargetLevel(int targetLevel) = 0;
    virtual int getOffset() const = 0;
    virtual void setOffset(int offset) = 0;
    virtual std::string getMode() const = 0;
    virtual void setMode(std::string mode) = 0;

  protected:
    // Owned only through the factory's shared pointer, which destroys the implementation.
    ~ImgMergeSimple() = default;
};

std::shared_ptr<ImgMergeSimple> createMergeSimple(int halfWindow, int targetLevel, int offset,
                                                  std::string mode);

}  // namespace line_laser
