#include "views/height/height_display_image.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Picture rows are redrawn this many at a time, each band on a core: the image rows of a band
// stay in the core's cache, and a whole redraw needs little memory.
constexpr int rowsAtOnce = 8;

// The image rows in float, each area-averaged to `columns` columns.
cv::Mat narrowedRows(const cv::Mat& rows, int columns) {
    cv::Mat narrow(rows.rows, columns, CV_32F);
    if (rows.cols == 2 * columns) {
        // The mean of two 8-bit levels is exact in float, as OpenCV's area averaging gives it,
        // without the float copy of the rows that it needs.
        for (int r = 0; r < rows.rows; ++r) {
            const std::uint8_t* in = rows.ptr<std::uint8_t>(r);
            float* out = narrow.ptr<float>(r);
#pragma omp simd
            for (int c = 0; c < columns; ++c)
                out[c] = (static_cast<float>(in[2 * c]) + static_cast<float>(in[2 * c + 1])) * 0.5f;
        }
        return narrow;
    }
    cv::Mat slab;
    rows.convertTo(slab, CV_32F);
    cv::resize(slab, narrow, narrow.size(), 0, 0, cv::INTER_AREA);
    return narrow;
}

}  // namespace

void HeightDisplayImage::reset(int rows, int cols) {
    small.reset(std::min(rows, maxSide), std::min(cols, maxSide));
}

void HeightDisplayImage::update(const cv::Mat& image, int first, int end) {
    const cv::Mat& picture = small.image();
    if (picture.empty() || picture.rows != std::min(image.rows, maxSide) ||
        picture.cols != std::min(image.cols, maxSide))
        return;
    first = std::clamp(first, 0, image.rows);
    end = std::clamp(end, first, image.rows);
    if (first == end) return;
    const double scale = static_cast<double>(image.rows) / picture.rows;
    const int pictureFirst = static_cast<int>(first / scale);
    const int pictureEnd = std::min(picture.rows, static_cast<int>(std::ceil(end / scale)));
    small.markWritten(pictureEnd);
    const int bands = (pictureEnd - pictureFirst + rowsAtOnce - 1) / rowsAtOnce;
    tbb::parallel_for(tbb::blocked_range<int>(0, bands), [&](const tbb::blocked_range<int>& part) {
        for (int band = part.begin(); band != part.end(); ++band) {
            const int d = pictureFirst + band * rowsAtOnce;
            redrawRows(image, d, std::min(pictureEnd, d + rowsAtOnce));
        }
    });
}

void HeightDisplayImage::redrawRows(const cv::Mat& image, int pictureFirst, int pictureEnd) {
    cv::Mat& picture = small.image();
    const double scale = static_cast<double>(image.rows) / picture.rows;
    const int imageFirst = static_cast<int>(pictureFirst * scale);
    const int imageEnd = std::min(image.rows, static_cast<int>(std::ceil(pictureEnd * scale)));
    // Columns first, row by row, in float for the weighted rows below: each picture row
    // averages the image rows it covers, the two end rows by the part they are covered.
    const cv::Mat narrow = narrowedRows(image.rowRange(imageFirst, imageEnd), picture.cols);
    const int columns = picture.cols;
    std::vector<double> sum(static_cast<std::size_t>(columns));
    for (int d = pictureFirst; d < pictureEnd; ++d) {
        const double top = d * scale;
        const double bottom = std::min((d + 1) * scale, static_cast<double>(image.rows));
        std::fill(sum.begin(), sum.end(), 0.0);
        double* sums = sum.data();
        for (int r = static_cast<int>(top); r < bottom; ++r) {
            const double weight = std::min(r + 1.0, bottom) - std::max<double>(r, top);
            const float* row = narrow.ptr<float>(r - imageFirst);
#pragma omp simd
            for (int c = 0; c < columns; ++c) sums[c] += weight * row[c];
        }
        std::uint8_t* out = picture.ptr<std::uint8_t>(d);
        for (int c = 0; c < picture.cols; ++c)
            out[c] =
                cv::saturate_cast<std::uint8_t>(sum[static_cast<std::size_t>(c)] / (bottom - top));
    }
}
