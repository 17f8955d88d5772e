/*
 * Builds 256-bin gray-level histograms and finds their medians by walking the bins from level 0,
 * summing counts until a half count is reached. The median returned is the number of bins walked.
 * The Mat and vector walks follow the same rule, and both stop after 256 bins whatever the half.
 */
#include "algo/fusion/histogram_median.h"

#include <opencv2/imgproc.hpp>

namespace line_laser {

void histogram256(const cv::Mat& image, cv::Mat& histogram, bool normalise) {
    const int channels[] = {0};
    const int bins[] = {256};
    const float range[] = {0.0f, 256.0f};
    const float* ranges[] = {range};
    cv::calcHist(&image, 1, channels, cv::Mat(), histogram, 1, bins, ranges, true, false);
    const double total = cv::sum(histogram)[0];
    // Nothing counted (no pixel in range) stays all zero rather than 0/0.
    if (normalise && total > 0) histogram.convertTo(histogram, -1, 1.0 / total);
}

int histogramMedian(const cv::Mat& histogram) {
    return histogramMedian(histogram, static_cast<int>(cv::sum(histogram)[0]) / 2);
}

int histogramMedian(const cv::Mat& histogram, int half) {
    if (histogram.type() != CV_32FC1 || histogram.total() != 256 || !histogram.isContinuous())
        CV_Error(cv::Error::StsBadArg, "histogram of 256 float bins expected");
    const float* bins = histogram.ptr<float>();
    int median = 0;
    // Example: bins 3, 2, 5 with total 10 give half 5. After bins 0 and 1 the sum is 5, so the
    // loop stops and returns 2. A half of 0 or less returns 0 at once.
    for (int sum = 0; sum < half && median < 256; ++median) sum += static_cast<int>(bins[median]);
    return median;
}

int vectorHistogramMedian(const std::vector<float>& histogram) {
    double total = 0;
    for (float bin : histogram) total += bin;
    const int half = static_cast<int>(total / 2.0);
    int median = 0;
    for (int running = 0; running < half && median < 256; ++median) {
        if (median >= static_cast<int>(histogram.size()))
            CV_Error(cv::Error::StsBadSize, "histogram ends before its median");
        running = static_cast<int>(static_cast<float>(running) + histogram[median]);
    }
    return median;
}

}  // namespace line_laser
