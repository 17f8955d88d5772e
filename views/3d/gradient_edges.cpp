/*
 * Provides derivative filtering and an edge mask built from a locally high-passed gradient.
 * derivativeFilter uses cv::Sobel for apertures 1 and 3 and separable kernels otherwise, always
 * with float output and reflect-101 borders. gradientEdgeMask subtracts a weighted box mean from
 * the gradient and thresholds the result against low and high according to mode.
 */
#include "views/3d/gradient_edges.h"

#include <opencv2/imgproc.hpp>

#include <future>

int derivativeFilter(const cv::Mat& src, cv::Mat& dst, int dx, int dy, int ksize, bool normalize,
                     int normType) {
    if (src.type() != CV_32FC1 && src.type() != CV_8UC1) return -1;
    if (ksize < 1 || ksize % 2 == 0) return -2;
    if (ksize == 1 || ksize == 3) {
        cv::Sobel(src, dst, CV_32F, dx, dy, ksize, 1.0, 0.0, cv::BORDER_REFLECT_101);
        // The 3-point Sobel smoothing kernel 1 2 1 sums to 4, so 0.25 brings it to unit gain.
        if (ksize == 3) dst *= 0.25;
        return 0;
    }
    cv::Mat kx, ky;
    cv::getDerivKernels(kx, ky, dx, dy, ksize, true, CV_32F);
    if (normalize) {
        // Only the smoothing kernel across a pure x or y derivative is renormalised; mixed
        // derivatives keep both kernels as built.
        if (dx > 0 && dy == 0) cv::normalize(ky, ky, 1.0, 0.0, normType);
        if (dx == 0 && dy > 0) cv::normalize(kx, kx, 1.0, 0.0, normType);
    }
    cv::sepFilter2D(src, dst, CV_32F, kx, ky, cv::Point(-1, -1), 0.0, cv::BORDER_REFLECT_101);
    return 0;
}

int gradientEdgeMask(const cv::Mat& gradient, const cv::Mat& ones, const cv::Mat& accumulator,
                     cv::Mat& output, int mode, int boxWidth, int boxHeight, double low,
                     double high) {
    // ones weights the gradient element by element. The same ones, box-blurred, divides the
    // blurred product, which gives the gradient's weighted local mean.
    const cv::Mat e = gradient.mul(ones);
    const cv::Size box(boxWidth, boxHeight);
    // The future's destructor joins the worker, also when the blur below throws.
    std::future<cv::Mat> gradientMean = std::async(std::launch::async, [&e, box] {
        cv::Mat mean;
        cv::blur(e, mean, box, cv::Point(-1, -1), cv::BORDER_REFLECT_101);
        return mean;
    });
    cv::Mat onesMean;
    // This blur runs on the calling thread while the other blur runs on the worker.
    cv::blur(ones, onesMean, box, cv::Point(-1, -1), cv::BORDER_REFLECT_101);
    // The high-passed gradient e - d / c, computed in place: batch-sized buffers are costly.
    cv::Mat highPassed = gradientMean.get();
    cv::divide(highPassed, onesMean, highPassed);
    cv::subtract(e, highPassed, highPassed);

    if (mode == 0 || mode == 3) {
        // Comparisons give 255 where they hold. Adding an 8-bit accumulator saturates at 255.
        cv::Mat lowSide = highPassed < low;
        lowSide += accumulator;
        const cv::Mat highSide = highPassed > high;
        cv::add(lowSide, highSide, output);
    } else if (mode == 1 || mode == 4) {
        output = highPassed < low;
        output += accumulator;
    } else {
        output = highPassed > high;
    }
    return 0;
}
