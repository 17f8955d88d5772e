// The line merger behind ImgMergeSimple.
#pragma once

#include <opencv2/core.hpp>

#include <string>
#include <vector>

#include "algo/fusion/img_merge_simple.h"

namespace line_laser {

class ImgMergeSimpleImpl : public ImgMergeSimple {
  public:
    ImgMergeSimpleImpl(int halfWindow, int targetLevel, int offset, std::string mode);

    // Refuses (cv::Exception), before touching its inputs, a list that checkImageList
    // refuses, a half window below 1, and peak rows with fewer rows than images or fewer
    // columns than the images.
    void process(std::vector<cv::Mat>& images, cv::Mat& peakRows, cv::Mat& output) override;
    int getHalfWindow() const override { return halfWindow_; }
    void setHalfWindow(int halfWindow) override { halfWindow_ = halfWindow; }
    int getTargetLevel() const override { return targetLevel_; }
    void setTargetLevel(int targetLevel) override { targetLevel_ = targetLevel; }
    int getOffset() const override { return offset_; }
    void setOffset(int offset) override { offset_ = offset; }
    std::string getMode() const override { return mode_; }
    void setMode(std::string mode) override { mode_ = std::move(mode); }

    // Pyramids of the chosen-columns blend, levels + 1 entries each. Every level but the top
    // one of the Gaussian pyramid is smoothed once more after it was made.
    void gaussianPyramid(const cv::Mat& src, std::vector<cv::Mat>& pyramid, int levels) const;
    void laplacianPyramid(const cv::Mat& src, std::vector<cv::Mat>& pyramid, int levels) const;

    // Depth of the pyramid blends: log2 of the smaller side, at most 8.
    static int pyramidLevels(cv::Size size);

  private:
    // The four modes, "merge_simple0" to "merge_simple3".
    void mergeWeightedAverage(std::vector<cv::Mat>& images, const cv::Mat& peakRows,
                              cv::Mat& output) const;
    void mergeBestColumns(const std::vector<cv::Mat>& images, const cv::Mat& peakRows,
                          cv::Mat& output) const;
    void mergeWeightedPyramid(const std::vector<cv::Mat>& images, const cv::Mat& peakRows,
                              cv::Mat& output) const;
    void mergeBestColumnsPyramid(const std::vector<cv::Mat>& images, const cv::Mat& peakRows,
                                 cv::Mat& output) const;

    // How far the band mean around the peak lies from the target level.
    double bandDistance(double bandSum) const;

    std::string className_;
    std::string mode_;
    int halfWindow_;
    int targetLevel_;
    int offset_;
};

}  // namespace line_laser
