// Derivative images and the edge mask that tells the mesh builder where a surface bends.
#pragma once

#include <opencv2/core.hpp>

// The derivative of order dx, dy of a single-channel 32-bit float or 8-bit source, as 32-bit
// float. ksize 1 and 3 use OpenCV's Sobel operator (ksize 3 scaled by 0.25); larger apertures
// use separable derivative kernels, whose smoothing kernel is normalised with normType when
// normalize is set. Returns -1 for another source type, -2 for a ksize below 1 or even, else 0.
int derivativeFilter(const cv::Mat& src, cv::Mat& dst, int dx, int dy, int ksize, bool normalize,
                     int normType);

// Marks (255) where the gradient minus its box mean over boxWidth x boxHeight leaves the band
// [low, high]: modes 0 and 3 mark both sides and add the accumulator to the low side, modes 1
// and 4 mark the low side plus the accumulator, any other mode the high side. ones is an
// all-ones matrix of the gradient's size and type; the box mean of the gradient runs on a
// worker thread that is joined before the function returns. Returns 0.
int gradientEdgeMask(const cv::Mat& gradient, const cv::Mat& ones, const cv::Mat& accumulator,
                     cv::Mat& output, int mode, int boxWidth, int boxHeight, double low,
                     double high);
