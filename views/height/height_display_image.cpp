#include "views/height/height_display_image.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Picture rows are redrawn this many at a time, so that a whole redraw needs little memory.
constexpr int rowsAtOnce = 64;

}  // namespace

void HeightDisplayImage::reset(int rows, int cols) {
    small = cv::Mat::zeros(std::min(rows, maxSide), std::min(cols, maxSide), CV_8UC1);
}

void HeightDisplayImage::update(const cv::Mat& image, int first, int end) {
    if (small.empty() || small.rows != std::min(image.rows, maxSide) ||
        small.cols != std::min(image.cols, maxSide))
        return;
    first = std::clamp(first, 0, image.rows);
    end = std::clamp(end, first, image.rows);
    if (first == end) return;
    const double scale = static_cast<double>(image.rows) / small.rows;
    const int pictureFirst = static_cast<int>(first / scale);
    const int pictureEnd = std::min(small.rows, static_cast<int>(std::ceil(end / scale)));
    for (int d = pictureFirst; d < pictureEnd; d += rowsAtOnce)
        redrawRows(image, d, std::min(pictureEnd, d + rowsAtOnce));
}

void HeightDisplayImage::redrawRows(const cv::Mat& image, int pictureFirst, int pictureEnd) {
    const double scale = static_cast<double>(image.rows) / small.rows;
    const int imageFirst = static_cast<int>(pictureFirst * scale);
    const int imageEnd = std::min(image.rows, static_cast<int>(std::ceil(pictureEnd * scale)));
    // Columns first, row by row, in float for the weighted rows below: each picture row
    // averages the image rows it covers, the two end rows by the part they are covered.
    cv::Mat slab;
    image.rowRange(imageFirst, imageEnd).convertTo(slab, CV_32F);
    cv::Mat narrow;
    cv::resize(slab, narrow, cv::Size(small.cols, slab.rows), 0, 0, cv::INTER_AREA);
    std::vector<double> sum(static_cast<std::size_t>(small.cols));
    for (int d = pictureFirst; d < pictureEnd; ++d) {
        const double top = d * scale;
        const double bottom = std::min((d + 1) * scale, static_cast<double>(image.rows));
        std::fill(sum.begin(), sum.end(), 0.0);
        for (int r = static_cast<int>(top); r < bottom; ++r) {
            const double weight = std::min(r + 1.0, bottom) - std::max<double>(r, top);
            const float* row = narrow.ptr<float>(r - imageFirst);
            for (int c = 0; c < small.cols; ++c)
                sum[static_cast<std::size_t>(c)] += weight * row[c];
        }
        std::uint8_t* out = small.ptr<std::uint8_t>(d);
        for (int c = 0; c < small.cols; ++c)
            out[c] =
                cv::saturate_cast<std::uint8_t>(sum[static_cast<std::size_t>(c)] / (bottom - top));
    }
}
