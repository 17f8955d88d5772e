// Single-precision profile and image geometry of namespace line_laser. The kit's own chain
// uses profile_geometry; these are kept as part of the kit's toolbox.
#pragma once

#include <opencv2/core/mat.hpp>

#include <vector>

namespace line_laser {

// Fills runs of invalid values (below 0) between two valid ones; X is never changed. A gap
// with slope_factor * (X[e] - X[l]) > |value[e] - value[l]| is interpolated; a steeper one
// (a falling X included) is flagged and, by mode, interpolated (1), held at the smaller edge
// value (2) or left invalid.
void fill_gaps(const float* x, float* value, int* flags, int n, int largest_gap, int slope_factor,
               int mode);

// After an invalid run inside the line, holds the last valid value for up to `hold` points;
// a run longer than that also discards the following values until `confirm` valid ones in a
// row have been seen (they are discarded too).
void hold_invalid_runs(float* values, int n, int hold, int confirm);

// Linear interpolation onto target X; targets outside the source range get fill_value. Throws
// std::runtime_error on the first non-increasing source pair that the search meets.
void interpolate(const float* source_x, const float* source_values, int source_count,
                 const float* target_x, float* target_values, int target_count, int fill_value);

// Re-spaces X 0.1 apart where it folds back, from the end whose value (a height) is higher.
void repair_x_order(float* x, const float* value, int n);

// Resamples each row r of an 8-bit one-channel image from the lateral scale (a r + b) onto
// the scale c, both about the centre column; points outside a row's range become 255. A row
// whose scale is 0 or negative has no increasing X: its pixels become 255, or interpolate's
// exception leaves here when a target meets that X.
void resample_rows(cv::Mat& image, float a, float b, float c);

// Per row of a float matrix of (x, z) column pairs, the mean of the pairs whose z is >= 0 into
// columns 0 and 1 of result (allocated when it is too small); rows without one copy the
// source's first pair. Anything but a one-channel float source of two columns or more is
// left alone.
void average_column_pairs(const cv::Mat& source, cv::Mat& result);

// Distance of p2 from the line through p0 and p1; NaN when p0 = p1.
double point_line_distance(const double p0[3], const double p1[3], const double p2[3]);

// Shannon entropy (nats) of the values normalised to their sum; a share <= 0 counts as 1e-5.
// A zero sum is reported on standard error and gives 0.
float entropy(const std::vector<float>& values);

}  // namespace line_laser
