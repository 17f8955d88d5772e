// Medians of 256-bin gray-level histograms. Each median is one more than the gray level at
// which the running count first reaches half of the total.
#pragma once

#include <opencv2/core.hpp>

#include <vector>

namespace line_laser {

// Float counts of channel 0 over [0, 256); normalised to a sum of 1 on request.
void histogram256(const cv::Mat& image, cv::Mat& histogram, bool normalise);

// Refuses (cv::Exception) anything but 256 float bins.
int histogramMedian(const cv::Mat& histogram);
// The same walk up to a given half count.
int histogramMedian(const cv::Mat& histogram, int half);

// Refuses (cv::Exception) a vector that ends before the running count reaches half.
int vectorHistogramMedian(const std::vector<float>& histogram);

}  // namespace line_laser
