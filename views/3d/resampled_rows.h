// A height map resized by two factors with bilinear interpolation, as OpenCV's resize does it,
// computed a block of rows at a time from the rows of its source.
#pragma once

#include <vector>

#include "views/3d/height_rows.h"

class ResampledRows : public HeightRows {
  public:
    // fx and fy above 0: the size is the source's times the factors, rounded to the nearest
    // whole number (halves to even). Invalid heights take part like any other.
    ResampledRows(const HeightRows& source, double fx, double fy);

    int rows() const override { return static_cast<int>(yTaps_.size()); }
    int cols() const override { return static_cast<int>(xTaps_.size()); }
    void copyRows(int first, int count, float* out) const override;

  private:
    // An output row or column: `weight` of source index `index` plus `nextWeight` of the one
    // after it; a next weight of 0 takes the source value as it is.
    struct Tap {
        int index;
        float weight;
        float nextWeight;
    };
    static std::vector<Tap> taps(int sourceSize, double factor);

    const HeightRows& source_;
    std::vector<Tap> xTaps_;
    std::vector<Tap> yTaps_;
};
