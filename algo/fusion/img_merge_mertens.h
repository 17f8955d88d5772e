// Exposure fusion: blends images taken at different exposures in a Laplacian pyramid, each
// pixel weighted by its contrast, colour saturation and well-exposedness.
#pragma once

#include <memory>

#include "algo/fusion/img_merge.h"

namespace line_laser {

class ImgMergeMertens : public ImgMerge {
  public:
    // Each weight is the exponent of its measure; a weight at or below 0 (1e-6 for the
    // exposure) leaves its measure out.
    virtual float getContrastWeight() const = 0;
    virtual void setContrastWeight(float contrastWeight) = 0;
    virtual float getSaturationWeight() const = 0;
    virtual void setSaturationWeight(float saturationWeight) = 0;
    virtual float getExposureWeight() const = 0;
    virtual void setExposureWeight(float exposureWeight) = 0;

  protected:
    ~ImgMergeMertens() = default;
};

std::shared_ptr<ImgMergeMertens> createMergeMertens(float contrastWeight, float saturationWeight,
                                                    float exposureWeight);

}  // namespace line_laser
