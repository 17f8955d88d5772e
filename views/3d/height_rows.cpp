/*
 * Reads heights from any of three holders through one row-by-row interface, then transposes them
 * into a column-major matrix. Each copyRows writes rows back to back, cols() floats each.
 * copyIntoMatrix has each worker gather 16 rows before scattering them into columns.
 */
#include "views/3d/height_rows.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "views/3d/parallel_blocks.h"

namespace {

// Rows gathered at a time between row-major buffers and a column-major matrix: 16 floats fill
// one cache line of a column.
constexpr int rowBlock = 16;

}  // namespace

void ImageRows::copyRows(int first, int count, float* out) const {
    const std::size_t bytes = static_cast<std::size_t>(image_.cols) * sizeof(float);
    // ptr() follows the image's row step, so padded rows are copied one memcpy each.
    for (int i = 0; i < count; ++i)
        std::memcpy(out + static_cast<std::size_t>(i) * image_.cols, image_.ptr<float>(first + i),
                    bytes);
}

void MatrixRows::copyRows(int first, int count, float* out) const {
    const int width = cols();
    const float multiple = static_cast<float>(multiple_);
    // Columns are the outer loop because each column's rows are contiguous in the column-major
    // matrix.
    for (int c = 0; c < width; ++c) {
        const float* column = matrix_.col(c).data() + first;
        for (int i = 0; i < count; ++i)
            out[static_cast<std::size_t>(i) * width + c] = column[i] * multiple;
    }
}

StoredBatchRows::StoredBatchRows(const BatchStore& store, int rows, int cols, int multiple,
                                 float invalid)
    : store_(store),
      rows_(std::clamp(rows, 0, static_cast<int>(store.heights.size()))),
      cols_(std::max(cols, 0)),
      multiple_(multiple),
      invalid_(invalid) {}

void StoredBatchRows::copyRows(int first, int count, float* out) const {
    for (int i = 0; i < count; ++i) {
        const std::vector<double>& row = store_.heights[static_cast<std::size_t>(first + i)];
        float* target = out + static_cast<std::size_t>(i) * cols_;
        const int present = std::min(static_cast<int>(row.size()), cols_);
        for (int c = 0; c < present; ++c)
            target[c] = static_cast<float>(row[static_cast<std::size_t>(c)] * multiple_);
        // With cols 5 and a stored row of 3 points, targets 0-2 are filled and targets 3-4 get the
        // unscaled invalid height.
        std::fill(target + present, target + cols_, invalid_);
    }
}

void copyIntoMatrix(const HeightRows& source, Eigen::MatrixXf& matrix, WorkProgress::Stage& stage) {
    const int rows = source.rows();
    const int cols = source.cols();
    // Resized before the workers start; each worker writes only its own rows of every column.
    matrix.resize(rows, cols);
    forEachBlock(rows, rowBlock, stage, [&](long long begin, long long end) {
        std::vector<float> lines(static_cast<std::size_t>(rowBlock) * cols);
        for (long long r0 = begin; r0 < end; r0 += rowBlock) {
            // The last group of a block may be short: a block [0, 37) reads 16, 16 and then 5
            // rows.
            const int count = static_cast<int>(std::min<long long>(rowBlock, end - r0));
            source.copyRows(static_cast<int>(r0), count, lines.data());
            for (int c = 0; c < cols; ++c) {
                float* column = matrix.col(c).data() + r0;
                for (int i = 0; i < count; ++i)
                    column[i] = lines[static_cast<std::size_t>(i) * cols + c];
            }
        }
    });
}
