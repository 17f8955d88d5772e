/*
 * Wraps all frames but the last as 8-bit images over their own bytes, converts their peaks into
 * float rows, and hands both to one merger built once with fixed settings; peakRows and merged are
 * reused between captures.
 */
#include "app/client/exposure_merge.h"

namespace {

constexpr int mergeHalfWindow = 5;
constexpr int mergeTargetLevel = 180;
constexpr int mergeOffset = 10;
constexpr const char* mergeMode = "merge_simple3";

}  // namespace

ExposureMerge::ExposureMerge()
    : merger(line_laser::createMergeSimple(mergeHalfWindow, mergeTargetLevel, mergeOffset,
                                           mergeMode)) {}

const cv::Mat& ExposureMerge::merge(std::vector<std::vector<unsigned char>>& frames,
                                    const std::vector<std::vector<int>>& peaks, int rows, int width,
                                    double unitsPerRow) {
    const int count = static_cast<int>(frames.size()) - 1;
    // Local: the merger converts them into its own buffers, which it can use again only once
    // nothing else holds them.
    std::vector<cv::Mat> inputs;
    peakRows.create(count, width, CV_32F);
    for (int j = 0; j < count; ++j) {
        inputs.emplace_back(rows, width, CV_8UC1, frames[j].data());
        float* line = peakRows.ptr<float>(j);
        // Peaks become rows: a peak of 1536 with unitsPerRow 64 is row 24.0.
        for (int k = 0; k < width; ++k) line[k] = static_cast<float>(peaks[j][k] / unitsPerRow);
    }
    try {
        merger->process(inputs, peakRows, merged);
    } catch (const cv::Exception&) {
        merged.release();
    }
    return merged;
}
