// The merge of a multiple-exposure capture into one camera image, kept from one capture to the
// next: the merger then works in memory it already holds. Used by the outline thread only.
#pragma once

#include <opencv2/core/mat.hpp>

#include <memory>
#include <vector>

#include "algo/fusion/img_merge_simple.h"

class ExposureMerge {
  public:
    ExposureMerge();

    // Merges all frames but the last (which carries the combined peak line) of a capture of
    // `rows` x `width` bytes per frame, their peaks in `unitsPerRow` per row. The image is valid
    // until the next call; empty when the merger refuses the inputs.
    const cv::Mat& merge(std::vector<std::vector<unsigned char>>& frames,
                         const std::vector<std::vector<int>>& peaks, int rows, int width,
                         double unitsPerRow);

  private:
    std::shared_ptr<line_laser::ImgMergeSimple> merger;
    cv::Mat peakRows;
    cv::Mat merged;
};
