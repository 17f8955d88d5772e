// Two OpenCV grids of the same size, type and values.
#pragma once

#include <opencv2/core.hpp>

inline bool sameGrid(const cv::Mat& left, const cv::Mat& right) {
    return left.size() == right.size() && left.type() == right.type() &&
           cv::norm(left, right, cv::NORM_INF) == 0.0;
}
