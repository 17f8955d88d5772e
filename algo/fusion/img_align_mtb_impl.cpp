/*
 * Aligns exposures with median threshold bitmaps. process takes the middle image as reference,
 * converts each image to gray, gets a whole-pixel shift from calculateShift and applies it with
 * shiftMat to the original image. calculateShift halves both images into pyramids. From the
 * smallest level up, it doubles the shift so far and tries it plus each one-pixel step. It keeps
 * the step with the fewest differing threshold-bitmap pixels outside both exclusion bitmaps.
 * computeBitmaps thresholds each level at that level's own median.
 */
#include "algo/fusion/img_align_mtb_impl.h"

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "algo/fusion/histogram_median.h"
#include "algo/fusion/image_ops.h"

namespace line_laser {

ImgAlignMTBImpl::ImgAlignMTBImpl(int maxBits, int excludeRange, bool cut)
    : className_("ImgAlignMTB"), maxBits_(maxBits), excludeRange_(excludeRange), cut_(cut) {}

std::shared_ptr<ImgAlignMTB> createAlignMTB(int maxBits, int excludeRange, bool cut) {
    return std::make_shared<ImgAlignMTBImpl>(maxBits, excludeRange, cut);
}

void ImgAlignMTBImpl::process(const std::vector<cv::Mat>& src, std::vector<cv::Mat>& dst) {
    checkImageList(src);
    // Headers only: src and dst may be one list, and earlier outputs may share pixels with
    // earlier sources, so every output starts out empty instead of being written into.
    const std::vector<cv::Mat> sources = src;
    const size_t count = sources.size();
    // For four images the pivot is index 2, the upper of the two middle ones.
    const size_t pivot = count / 2;
    dst.assign(count, cv::Mat());
    dst[pivot] = sources[pivot];
    cv::Mat reference;
    toGray(sources[pivot], reference);

    std::vector<cv::Point> shifts(count, cv::Point(0, 0));
    for (size_t i = 0; i < count; ++i) {
        std::cout << "omp_in_parallel=" << omp_in_parallel() << std::endl;
        if (i == pivot) continue;
        cv::Mat gray;
        toGray(sources[i], gray);
        shifts[i] = calculateShift(reference, gray);
        shiftMat(sources[i], dst[i], shifts[i]);
    }
    if (!cut_) return;

    cv::Point largest(0, 0);
    cv::Point smallest(0, 0);
    for (const cv::Point& shift : shifts) {
        largest.x = std::max(largest.x, shift.x);
        largest.y = std::max(largest.y, shift.y);
        smallest.x = std::min(smallest.x, shift.x);
        smallest.y = std::min(smallest.y, shift.y);
    }
    const cv::Size size = dst[0].size();
    // The pivot's shift of 0 keeps largest at 0 or more and smallest at 0 or less. Example: shifts
    // (-2, 1) and (3, 0) on 100 x 80 give the rectangle x 3, y 1, width 100 - 5 = 95 and height 80
    // - 1 = 79.
    const cv::Rect common(largest.x, largest.y, size.width - (largest.x - smallest.x),
                          size.height - (largest.y - smallest.y));
    if (common.width <= 0 || common.height <= 0)
        CV_Error(cv::Error::StsOutOfRange, "aligned images have no common area");
    for (cv::Mat& image : dst) image = image(common);
}

cv::Point ImgAlignMTBImpl::calculateShift(const cv::Mat& img0, const cv::Mat& img1) {
    if (img0.size() != img1.size())
        CV_Error(cv::Error::StsUnmatchedSizes, "images to align differ in size");
    // depth is floor(log2 of the larger side) - 1. For 640 x 480, log2 640 is about 9.32, so depth
    // is 9 - 1 = 8.
    const int depth =
        static_cast<int>(std::log(static_cast<double>(std::max(img0.rows, img0.cols))) /
                         std::log(2.0)) -
        1;
    const int top = std::min(depth, maxBits_ - 1);
    if (top < 0) CV_Error(cv::Error::StsOutOfRange, "no pyramid level to search");
    // Halving only follows the larger side: a flat image runs out of rows or columns first.
    if ((std::min(img0.rows, img0.cols) >> top) == 0)
        CV_Error(cv::Error::StsOutOfRange, "pyramid level without rows or columns");

    std::vector<cv::Mat> pyramid0;
    std::vector<cv::Mat> pyramid1;
    buildGrayPyramid(img0, pyramid0, top);
    buildGrayPyramid(img1, pyramid1, top);

    cv::Point shift(0, 0);
    for (int level = top; level >= 0; --level) {
        // Doubling carries the coarser level's shift to this level's pixel scale. Over levels top
        // to 0, the search reaches at most 2^(top+1) - 1 pixels per axis.
        shift *= 2;
        cv::Mat tb1, tb2, eb1, eb2;
        computeBitmaps(pyramid0[level], tb1, eb1);
        computeBitmaps(pyramid1[level], tb2, eb2);

        // Pixels either exclusion bitmap masks out, and the border a shift leaves empty, never
        // count as errors; ties keep the first candidate.
        int bestError = static_cast<int>(pyramid0[level].total());
        // Starting from the pixel count, which no error exceeds, and from the unmoved shift: if
        // every candidate errs on every pixel, the doubled shift stays.
        cv::Point best = shift;
        cv::Mat shiftedTb, shiftedEb, diff;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                const cv::Point candidate = shift + cv::Point(dx, dy);
                shiftMat(tb2, shiftedTb, candidate);
                shiftMat(eb2, shiftedEb, candidate);
                cv::bitwise_xor(tb1, shiftedTb, diff);
                cv::bitwise_and(diff, eb1, diff);
                cv::bitwise_and(diff, shiftedEb, diff);
                const int error = cv::countNonZero(diff);
                if (error < bestError) {
                    best = candidate;
                    bestError = error;
                }
            }
        }
        shift = best;
    }
    return shift;
}

void ImgAlignMTBImpl::shiftMat(const cv::Mat& src, cv::Mat& dst, const cv::Point shift) {
    if (std::abs(shift.x) > src.cols || std::abs(shift.y) > src.rows)
        CV_Error(cv::Error::StsOutOfRange, "shift larger than the image");
    cv::Mat result = cv::Mat::zeros(src.size(), src.type());
    const int width = src.cols - std::abs(shift.x);
    const int height = src.rows - std::abs(shift.y);
    if (width > 0 && height > 0) {
        // Example: a shift of (2, -1) on 10 x 5 copies source x 0..7, y 1..4 to destination x
        // 2..9, y 0..3.
        const cv::Rect from(std::max(-shift.x, 0), std::max(-shift.y, 0), width, height);
        const cv::Rect to(std::max(shift.x, 0), std::max(shift.y, 0), width, height);
        src(from).copyTo(result(to));
    }
    // The result is built in a fresh buffer and copied last, so src and dst may be the same Mat.
    result.copyTo(dst);
}

void ImgAlignMTBImpl::computeBitmaps(const cv::Mat& img, cv::Mat& tb, cv::Mat& eb) {
    // Example: a 4-pixel image of 10, 10, 20, 20 has half 2, and the walk returns 11. Only the 20s
    // go above it, and with exclude range 4, levels 7 to 15 stay 0 in eb.
    const int median = imageMedian(img);
    // Per gray level, so that |value - median| is exact even for a median of 256.
    cv::Mat above(1, 256, CV_8U);
    cv::Mat outside(1, 256, CV_8U);
    for (int value = 0; value < 256; ++value) {
        above.at<uchar>(value) = value > median ? 255 : 0;
        outside.at<uchar>(value) = std::abs(value - median) > excludeRange_ ? 255 : 0;
    }
    cv::LUT(img, above, tb);
    cv::LUT(img, outside, eb);
}

void ImgAlignMTBImpl::buildGrayPyramid(const cv::Mat& img, std::vector<cv::Mat>& pyr,
                                       int maxLevel) {
    pyr.resize(maxLevel + 1);
    pyr[0] = img.clone();
    for (int level = 0; level < maxLevel; ++level) halveImage(pyr[level], pyr[level + 1]);
}

void ImgAlignMTBImpl::halveImage(const cv::Mat& src, cv::Mat& dst) {
    if (src.type() != CV_8UC1) CV_Error(cv::Error::StsBadArg, "8-bit gray image expected");
    cv::Mat half(src.rows / 2, src.cols / 2, CV_8UC1);
    for (int r = 0; r < half.rows; ++r) {
        const uchar* in = src.ptr<uchar>(2 * r);
        uchar* out = half.ptr<uchar>(r);
        for (int c = 0; c < half.cols; ++c) out[c] = in[2 * c];
    }
    dst = half;
}

int ImgAlignMTBImpl::imageMedian(const cv::Mat& img) {
    cv::Mat histogram;
    histogram256(img, histogram, false);
    return histogramMedian(histogram, static_cast<int>(img.total()) / 2);
}

}  // namespace line_laser
