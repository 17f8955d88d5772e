// The line merger behind ImgMergeSimple.
#pragma once

#include <opencv2/core.hpp>

#include <cstddef>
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
                                 cv::Mat& output);

    // How far the band mean around the peak lies from the target level.
    double bandDistance(double bandSum) const;

    // What the merges keep from one call to the next, so that repeated merges of captures of
    // one size work in memory they already hold: per exposure its 16-bit copy, its smoothed
    // copy and its pyramids, and the blend. A buffer that the caller still shares is left to
    // the caller and made anew.
    struct Workspace {
        std::vector<cv::Mat> converted;
        std::vector<cv::Mat> smoothed;
        std::vector<std::vector<cv::Mat>> imageLevels;
        std::vector<std::vector<cv::Mat>> scratch;
        std::vector<std::vector<cv::Mat>> maskLevels;
        std::vector<cv::Mat> blend;
        std::vector<cv::Mat> enlarged;
    };
    // Converts every image to 16-bit signed in the workspace's buffers; the caller's images
    // then share them.
    void convertToShort(std::vector<cv::Mat>& images);

    std::string className_;
    std::string mode_;
    int halfWindow_;
    int targetLevel_;
    int offset_;
    Workspace work_;
};

}  // namespace line_laser
