// A height map read a block of rows at a time as float heights in mm, whatever holds it: an
// image, a matrix or the client's stored batch rows; and how its grid lies in space.
#pragma once

#include <Eigen/Core>
#include <opencv2/core/mat.hpp>

#include "data/batch_store.h"
#include "views/3d/work_progress.h"

struct HeightMapFrame {
    float xPitch = 0.0f;   // mm between columns
    float yPitch = 0.0f;   // mm between rows
    float zmin = 0.0f;     // heights at or below it are not shown
    float zmax = 0.0f;     // heights above it are not shown
    float invalid = 0.0f;  // the height of a missing point
};

class HeightRows {
  public:
    virtual ~HeightRows() = default;
    virtual int rows() const = 0;
    virtual int cols() const = 0;
    // Rows [first, first + count) into out, row r at out + (r - first) * cols(). May be called
    // from several threads at once.
    virtual void copyRows(int first, int count, float* out) const = 0;
};

// The rows of a single-channel float image, which must outlive this.
class ImageRows : public HeightRows {
  public:
    explicit ImageRows(const cv::Mat& image) : image_(image) {}
    int rows() const override { return image_.rows; }
    int cols() const override { return image_.cols; }
    void copyRows(int first, int count, float* out) const override;

  private:
    const cv::Mat& image_;
};

// The heights of a column-major matrix times a whole multiple, in single precision.
class MatrixRows : public HeightRows {
  public:
    MatrixRows(const Eigen::MatrixXf& matrix, int multiple)
        : matrix_(matrix), multiple_(multiple) {}
    int rows() const override { return static_cast<int>(matrix_.rows()); }
    int cols() const override { return static_cast<int>(matrix_.cols()); }
    void copyRows(int first, int count, float* out) const override;

  private:
    const Eigen::MatrixXf& matrix_;
    int multiple_;
};

// The first `rows` stored rows of a batch, `cols` points each, times a whole multiple computed
// in double precision. A row shorter than cols (stored before a binning change) ends with the
// invalid height, which is not multiplied. The store must outlive this and not change.
class StoredBatchRows : public HeightRows {
  public:
    StoredBatchRows(const BatchStore& store, int rows, int cols, int multiple, float invalid);
    int rows() const override { return rows_; }
    int cols() const override { return cols_; }
    void copyRows(int first, int count, float* out) const override;

  private:
    const BatchStore& store_;
    int rows_;
    int cols_;
    int multiple_;
    float invalid_;
};

// All rows of `source` into `matrix` (resized to fit, column-major), read in blocks of rows on
// the machine's cores. Each row advances `stage` by one; a cancel leaves the matrix partly
// filled.
void copyIntoMatrix(const HeightRows& source, Eigen::MatrixXf& matrix, WorkProgress::Stage& stage);
