// The median threshold bitmap aligner behind ImgAlignMTB.
#pragma once

#include <opencv2/core.hpp>

#include <string>
#include <vector>

#include "algo/fusion/img_align_mtb.h"

namespace line_laser {

class ImgAlignMTBImpl : public ImgAlignMTB {
  public:
    ImgAlignMTBImpl(int maxBits, int excludeRange, bool cut);

    // Aligns every image to the middle one (index n / 2), whose output shares its pixels; the
    // others are shifted copies, cropped (as views) to the common area when cut is set.
    // Writes one "omp_in_parallel=" line per image. Refuses (cv::Exception) what
    // checkImageList refuses, and shifts that leave no common area.
    void process(const std::vector<cv::Mat>& src, std::vector<cv::Mat>& dst) override;
    // Refuses (cv::Exception) a search without a pyramid level (max bits below 1, a one-pixel
    // image) or with a level of no rows or columns, and a search that wanders off the image.
    cv::Point calculateShift(const cv::Mat& img0, const cv::Mat& img1) override;
    // Refuses (cv::Exception) a shift larger than the image.
    void shiftMat(const cv::Mat& src, cv::Mat& dst, const cv::Point shift) override;
    void computeBitmaps(const cv::Mat& img, cv::Mat& tb, cv::Mat& eb) override;
    int getMaxBits() const override { return maxBits_; }
    void setMaxBits(int maxBits) override { maxBits_ = maxBits; }
    int getExcludeRange() const override { return excludeRange_; }
    void setExcludeRange(int excludeRange) override { excludeRange_ = excludeRange; }
    bool getCut() const override { return cut_; }
    void setCut(bool cut) override { cut_ = cut; }

    // Levels 0 to top, each the previous one halved; level 0 a copy of the image.
    void buildGrayPyramid(const cv::Mat& img, std::vector<cv::Mat>& pyr, int maxLevel);
    // Every second pixel of every second row of an 8-bit gray image, from the top left.
    void halveImage(const cv::Mat& src, cv::Mat& dst);
    int imageMedian(const cv::Mat& img);

  private:
    std::string className_;
    int maxBits_;
    int excludeRange_;
    bool cut_;
};

}  // namespace line_laser
