// The exposure fusion behind ImgMergeMertens.
#pragma once

#include <opencv2/core.hpp>

#include <string>
#include <vector>

#include "algo/fusion/img_merge_mertens.h"

namespace line_laser {

class ImgMergeMertensImpl : public ImgMergeMertens {
  public:
    ImgMergeMertensImpl(float contrastWeight, float saturationWeight, float exposureWeight);

    // result: 32-bit float, the images' channels, on the scale of the images / 255, not
    // clamped. The images stay as they are. Refuses (cv::Exception) what checkImageList
    // refuses. A pixel whose weights all vanish takes the mean of the images.
    void process(std::vector<cv::Mat>& images, cv::Mat& result) override;
    float getContrastWeight() const override { return contrastWeight_; }
    void setContrastWeight(float contrastWeight) override { contrastWeight_ = contrastWeight; }
    float getSaturationWeight() const override { return saturationWeight_; }
    void setSaturationWeight(float saturationWeight) override {
        saturationWeight_ = saturationWeight;
    }
    float getExposureWeight() const override { return exposureWeight_; }
    void setExposureWeight(float exposureWeight) override { exposureWeight_ = exposureWeight; }

  private:
    // Weight map of one image scaled to 0..1.
    cv::Mat weightMap(const cv::Mat& scaled) const;

    std::string className_;
    float contrastWeight_;
    float saturationWeight_;
    float exposureWeight_;
};

}  // namespace line_laser
