#include "algo/fusion/img_merge_simple_impl.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

#include "algo/fusion/image_ops.h"

namespace line_laser {

namespace {

// Each pixel becomes the mean of columns c - 4 to c + 3 of its own row; rows are not mixed.
const cv::Mat& smoothRows(const cv::Mat& image, cv::Mat& smoothed) {
    cv::blur(image, smoothed, cv::Size(8, 1), cv::Point(-1, -1), cv::BORDER_REFLECT_101);
    return smoothed;
}

// The workspace's buffer, or a fresh one where the caller still shares it: what it holds must
// not change under the caller.
cv::Mat& unshared(cv::Mat& kept) {
    if (kept.u && kept.u->refcount > 1) kept.release();
    return kept;
}

double pixelValue(const cv::Mat& image, int row, int col) {
    // The weighted average smooths in double and counts whole gray levels only.
    if (image.depth() == CV_64F) return std::trunc(image.at<double>(row, col));
    return image.at<short>(row, col);
}

// Per column, the sum of the smoothed image over the band of rows trunc(p) - h + 1 to
// trunc(p + h) around the image's peak p, cut at the image's edges; nullopt where the image
// has no peak (a negative row).
std::vector<std::optional<double>> bandSums(const cv::Mat& smoothed, const float* peaks,
                                            int halfWindow) {
    const long long lastRow = smoothed.rows - 1;
    std::vector<std::optional<double>> sums(smoothed.cols);
    for (int c = 0; c < smoothed.cols; ++c) {
        const float peak = peaks[c];
        if (peak < 0) continue;
        double sum = 0;
        // A peak far below the image (or NaN) has an empty band; the test also keeps the
        // integer conversions in range.
        if (peak < static_cast<double>(smoothed.rows) + halfWindow) {
            const long long first =
                std::max<long long>(static_cast<long long>(peak) - halfWindow + 1, 0);
            const long long last = std::min<long long>(
                lastRow, static_cast<long long>(peak + static_cast<float>(halfWindow)));
            for (long long r = first; r <= last; ++r)
                sum += pixelValue(smoothed, static_cast<int>(r), c);
        }
        sums[c] = sum;
    }
    return sums;
}

// Laplacian pyramid that reuses the buffers of earlier calls: pyramid[k + 1] first holds the
// reduced image of level k, scratch[k] its smoothed and then its enlarged form.
void buildLaplacianPyramid(const cv::Mat& src, std::vector<cv::Mat>& pyramid, int levels,
                           std::vector<cv::Mat>& scratch) {
    pyramid.resize(levels + 1);
    scratch.resize(levels);
    if (levels == 0) src.copyTo(pyramid[0]);
    const cv::Mat* current = &src;
    for (int k = 0; k < levels; ++k) {
        cv::GaussianBlur(*current, scratch[k], cv::Size(9, 9), 2.0, 2.0, cv::BORDER_REFLECT_101);
        cv::pyrDown(scratch[k], pyramid[k + 1], cv::Size(), cv::BORDER_REFLECT_101);
        cv::pyrUp(pyramid[k + 1], scratch[k], scratch[k].size(), cv::BORDER_REFLECT_101);
        cv::subtract(*current, scratch[k], pyramid[k]);
        current = &pyramid[k + 1];
    }
}

void buildGaussianPyramid(const cv::Mat& src, std::vector<cv::Mat>& pyramid, int levels) {
    pyramid.resize(levels + 1);
    src.copyTo(pyramid[0]);
    for (int k = 0; k < levels; ++k) {
        cv::GaussianBlur(pyramid[k], pyramid[k], cv::Size(9, 9), 2.0, 2.0, cv::BORDER_REFLECT_101);
        cv::pyrDown(pyramid[k], pyramid[k + 1], cv::Size(), cv::BORDER_REFLECT_101);
    }
}

// Gaussian pyramid, one row per level, of a mask that is constant down every column. All rows
// of such a mask's levels are alike, so a mask of 2^levels rows gives the rows of the full one
// at a fraction of the cost; that height keeps two rows or more in every smoothed level, as in
// the full mask (a single row is smoothed another way). `pyramid` holds the short mask's levels
// (its buffers are used again); the result, their first rows.
std::vector<cv::Mat> columnMaskPyramid(const cv::Mat& columns, int rows, int levels,
                                       std::vector<cv::Mat>& pyramid) {
    cv::Mat mask;
    cv::repeat(columns, std::min(rows, 1 << levels), 1, mask);
    buildGaussianPyramid(mask, pyramid, levels);
    std::vector<cv::Mat> firstRows;
    for (const cv::Mat& level : pyramid) firstRows.push_back(level.row(0));
    return firstRows;
}

// blend = the sum over the exposures, in their order, of image level x mask, level by level,
// saturating after each step as the matrix operations do; rows of every level on the cores.
void blendMaskedLevels(const std::vector<std::vector<cv::Mat>>& imageLevels,
                       const std::vector<std::vector<cv::Mat>>& maskRows,
                       std::vector<cv::Mat>& blend) {
    for (size_t k = 0; k < blend.size(); ++k) {
        blend[k].create(imageLevels[0][k].size(), CV_16S);
        cv::parallel_for_(cv::Range(0, blend[k].rows), [&](const cv::Range& range) {
            for (int r = range.start; r < range.end; ++r) {
                short* out = blend[k].ptr<short>(r);
                std::fill(out, out + blend[k].cols, short{0});
                for (size_t v = 0; v < imageLevels.size(); ++v) {
                    const short* mask = maskRows[v][k].ptr<short>(0);
                    const short* image = imageLevels[v][k].ptr<short>(r);
                    for (int c = 0; c < blend[k].cols; ++c)
                        out[c] = cv::saturate_cast<short>(
                            out[c] + cv::saturate_cast<short>(image[c] * mask[c]));
                }
            }
        });
    }
}

void subtractOffset(cv::Mat& image, int offset) {
    cv::subtract(image, cv::Scalar::all(offset), image);
}

}  // namespace

ImgMergeSimpleImpl::ImgMergeSimpleImpl(int halfWindow, int targetLevel, int offset,
                                       std::string mode)
    : className_("ImgMergeSimple"),
      mode_(std::move(mode)),
      halfWindow_(halfWindow),
      targetLevel_(targetLevel),
      offset_(offset) {}

std::shared_ptr<ImgMergeSimple> createMergeSimple(int halfWindow, int targetLevel, int offset,
                                                  std::string mode) {
    return std::make_shared<ImgMergeSimpleImpl>(halfWindow, targetLevel, offset, std::move(mode));
}

void ImgMergeSimpleImpl::process(std::vector<cv::Mat>& images, cv::Mat& peakRows, cv::Mat& output) {
    checkImageList(images);
    // The band mean divides by 2h; below 1 every band is empty or the division is by zero.
    if (halfWindow_ < 1) CV_Error(cv::Error::StsOutOfRange, "half window below 1");
    if (peakRows.rows < static_cast<int>(images.size()) || peakRows.cols < images[0].cols)
        CV_Error(cv::Error::StsBadSize, "fewer peak rows than images or image columns");

    if (images[0].type() != CV_16SC1) convertToShort(images);
    if (peakRows.type() != CV_32FC1) peakRows.convertTo(peakRows, CV_32F);
    output = cv::Mat::zeros(images[0].size(), CV_8UC1);

    if (mode_ == "merge_simple0") {
        mergeWeightedAverage(images, peakRows, output);
    } else if (mode_ == "merge_simple1") {
        mergeBestColumns(images, peakRows, output);
    } else if (mode_ == "merge_simple2") {
        mergeWeightedPyramid(images, peakRows, output);
    } else if (mode_ == "merge_simple3") {
        mergeBestColumnsPyramid(images, peakRows, output);
    }
}

void ImgMergeSimpleImpl::convertToShort(std::vector<cv::Mat>& images) {
    work_.converted.resize(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        cv::Mat& converted = unshared(work_.converted[i]);
        images[i].convertTo(converted, CV_16S);
        images[i] = converted;
    }
}

double ImgMergeSimpleImpl::bandDistance(double bandSum) const {
    return std::abs(bandSum / (2.0 * halfWindow_) - targetLevel_);
}

void ImgMergeSimpleImpl::mergeWeightedAverage(std::vector<cv::Mat>& images, const cv::Mat& peakRows,
                                              cv::Mat& output) const {
    if (images[0].type() != CV_64FC1) {
        for (cv::Mat& image : images) image.convertTo(image, CV_64F);
    }
    const int count = static_cast<int>(images.size());
    const int rows = images[0].rows;
    const int cols = images[0].cols;

    std::vector<std::vector<double>> weights(count, std::vector<double>(cols));
    for (int i = 0; i < count; ++i) {
        cv::Mat smoothed;
        const auto sums =
            bandSums(smoothRows(images[i], smoothed), peakRows.ptr<float>(i), halfWindow_);
        for (int c = 0; c < cols; ++c) {
            const double distance = sums[c] ? bandDistance(*sums[c]) : 999.0;
            weights[i][c] = std::pow(2.0, -0.0625 * distance);
        }
    }
    std::vector<double> totals(cols, 0.0);
    for (int c = 0; c < cols; ++c) {
        for (int i = 0; i < count; ++i) totals[c] += weights[i][c];
        // Weights that all underflow to zero count equally instead of dividing 0 by 0.
        if (totals[c] == 0) {
            for (int i = 0; i < count; ++i) weights[i][c] = 1.0;
            totals[c] = count;
        }
    }

    cv::Mat merged(rows, cols, CV_64F);
    for (int r = 0; r < rows; ++r) {
        double* out = merged.ptr<double>(r);
        for (int c = 0; c < cols; ++c) {
            double sum = 0;
            for (int i = 0; i < count; ++i) sum += images[i].ptr<double>(r)[c] * weights[i][c];
            out[c] = sum / totals[c];
        }
    }
    subtractOffset(merged, offset_);
    merged.convertTo(output, CV_8U);
}

void ImgMergeSimpleImpl::mergeBestColumns(const std::vector<cv::Mat>& images,
                                          const cv::Mat& peakRows, cv::Mat& output) const {
    const int count = static_cast<int>(images.size());
    const int rows = images[0].rows;
    const int cols = images[0].cols;

    std::vector<int> best(cols, 0);
    std::vector<double> bestError(cols);
    for (int i = 0; i < count; ++i) {
        cv::Mat smoothed;
        const auto sums =
            bandSums(smoothRows(images[i], smoothed), peakRows.ptr<float>(i), halfWindow_);
        for (int c = 0; c < cols; ++c) {
            // 2h times the band distance; keeps the comparison in whole numbers.
            const double error = sums[c] ? std::abs(*sums[c] - 2.0 * halfWindow_ * targetLevel_)
                                         : 999.0 * halfWindow_ * 2;
            if (i == 0 || error < bestError[c]) {
                bestError[c] = error;
                best[c] = i;
            }
        }
    }

    cv::Mat merged(rows, cols, CV_16S);
    for (int r = 0; r < rows; ++r) {
        short* out = merged.ptr<short>(r);
        for (int c = 0; c < cols; ++c) out[c] = images[best[c]].ptr<short>(r)[c];
    }
    subtractOffset(merged, offset_);
    merged.convertTo(output, CV_8U);
}

void ImgMergeSimpleImpl::mergeWeightedPyramid(const std::vector<cv::Mat>& images,
                                              const cv::Mat& peakRows, cv::Mat& output) const {
    const int count = static_cast<int>(images.size());
    const int rows = images[0].rows;
    const int cols = images[0].cols;

    std::vector<cv::Mat> weights(count);
    for (int i = 0; i < count; ++i) {
        cv::Mat smoothed;
        const auto sums =
            bandSums(smoothRows(images[i], smoothed), peakRows.ptr<float>(i), halfWindow_);
        cv::Mat columnWeights(1, cols, CV_64F);
        for (int c = 0; c < cols; ++c) {
            const double distance = sums[c] ? bandDistance(*sums[c]) : targetLevel_;
            columnWeights.at<double>(c) = std::pow(2.0, -0.01 * distance);
        }
        cv::repeat(columnWeights, rows, 1, weights[i]);
    }
    normaliseWeights(weights);

    const int levels = pyramidLevels(images[0].size());
    std::vector<cv::Mat> blend(levels + 1);
    for (int i = 0; i < count; ++i) {
        cv::Mat image;
        images[i].convertTo(image, CV_64F);
        std::vector<cv::Mat> imageLevels;
        std::vector<cv::Mat> weightLevels;
        cv::buildPyramid(image, imageLevels, levels, cv::BORDER_REFLECT_101);
        cv::buildPyramid(weights[i], weightLevels, levels, cv::BORDER_REFLECT_101);
        toLaplacianPyramid(imageLevels);
        blendLevels(imageLevels, weightLevels, blend);
    }
    collapsePyramid(blend);
    blend[0].convertTo(output, CV_8U);
    subtractOffset(output, offset_);
}

void ImgMergeSimpleImpl::mergeBestColumnsPyramid(const std::vector<cv::Mat>& images,
                                                 const cv::Mat& peakRows, cv::Mat& output) {
    const int count = static_cast<int>(images.size());
    const int rows = images[0].rows;
    const int cols = images[0].cols;
    // Each exposure's band sums and pyramids are its own: the exposures go side by side.
    work_.smoothed.resize(count);
    std::vector<std::vector<std::optional<double>>> sums(count);
    cv::parallel_for_(cv::Range(0, count), [&](const cv::Range& range) {
        for (int k = range.start; k < range.end; ++k)
            sums[k] = bandSums(smoothRows(images[k], work_.smoothed[k]), peakRows.ptr<float>(k),
                               halfWindow_);
    });

    // Columns where no image has a peak go to the last image: its stand-in distance is the
    // smallest.
    std::vector<int> best(cols, 0);
    std::vector<double> bestDistance(cols, 9999.0);
    for (int k = 0; k < count; ++k) {
        for (int c = 0; c < cols; ++c) {
            const double distance = sums[k][c] ? bandDistance(*sums[k][c]) : 999.0 - k;
            if (distance < bestDistance[c]) {
                bestDistance[c] = distance;
                best[c] = k;
            }
        }
    }

    // The whole blend stays in 16-bit integers, masks included; they are not normalised.
    const int levels = pyramidLevels(images[0].size());
    work_.imageLevels.resize(count);
    work_.scratch.resize(count);
    work_.maskLevels.resize(count);
    std::vector<std::vector<cv::Mat>> maskRows(count);
    cv::parallel_for_(cv::Range(0, count), [&](const cv::Range& range) {
        for (int k = range.start; k < range.end; ++k) {
            buildLaplacianPyramid(images[k], work_.imageLevels[k], levels, work_.scratch[k]);
            cv::Mat chosen = cv::Mat::zeros(1, cols, CV_16S);
            for (int c = 0; c < cols; ++c) {
                if (best[c] == k) chosen.at<short>(c) = 1;
            }
            maskRows[k] = columnMaskPyramid(chosen, rows, levels, work_.maskLevels[k]);
        }
    });
    work_.blend.resize(levels + 1);
    blendMaskedLevels(work_.imageLevels, maskRows, work_.blend);
    collapsePyramid(work_.blend, work_.enlarged);
    work_.blend[0].convertTo(output, CV_8U);
    subtractOffset(output, offset_);
}

void ImgMergeSimpleImpl::gaussianPyramid(const cv::Mat& src, std::vector<cv::Mat>& pyramid,
                                         int levels) const {
    if (levels < 0) CV_Error(cv::Error::StsOutOfRange, "negative pyramid depth");
    // Fresh levels: the caller's old ones may share their pixels elsewhere.
    pyramid.clear();
    buildGaussianPyramid(src, pyramid, levels);
}

void ImgMergeSimpleImpl::laplacianPyramid(const cv::Mat& src, std::vector<cv::Mat>& pyramid,
                                          int levels) const {
    if (levels < 0) CV_Error(cv::Error::StsOutOfRange, "negative pyramid depth");
    std::vector<cv::Mat> scratch;
    pyramid.clear();
    buildLaplacianPyramid(src, pyramid, levels, scratch);
}

int ImgMergeSimpleImpl::pyramidLevels(cv::Size size) {
    const int shorter = std::min(size.width, size.height);
    return std::min(8, static_cast<int>(std::log(static_cast<float>(shorter)) / std::log(2.0f)));
}

}  // namespace line_laser
