// Aligns images taken at different exposures to the middle one by whole-pixel translations,
// searched coarse to fine on median threshold bitmaps.
#pragma once

#include <opencv2/core.hpp>

#include <memory>
#include <vector>

#include "algo/fusion/img_align.h"

namespace line_laser {

class ImgAlignMTB : public ImgAlign {
  public:
    // Shift (x, y) that moves img1 onto img0; both gray. Shifts move content x right, y down.
    virtual cv::Point calculateShift(const cv::Mat& img0, const cv::Mat& img1) = 0;
    // dst = src moved by shift, zero where nothing lands.
    virtual void shiftMat(const cv::Mat& src, cv::Mat& dst, const cv::Point shift) = 0;
    // Threshold bitmap (255 above the median) and exclusion bitmap (255 where the pixel lies
    // farther than the exclude range from the median).
    virtual void computeBitmaps(const cv::Mat& img, cv::Mat& tb, cv::Mat& eb) = 0;
    virtual int getMaxBits() const = 0;
    virtual void setMaxBits(int maxBits) = 0;
    virtual int getExcludeRange() const = 0;
    virtual void setExcludeRange(int excludeRange) = 0;
    virtual bool getCut() const = 0;
    virtual void setCut(bool cut) = 0;

  protected:
    ~ImgAlignMTB() = default;
};

std::shared_ptr<ImgAlignMTB> createAlignMTB(int maxBits, int excludeRange, bool cut);

}  // namespace line_laser
