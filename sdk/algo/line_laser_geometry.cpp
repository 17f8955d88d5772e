/*
 * Scans single-precision profiles for runs of invalid values (below 0) and fills, holds or
 * discards them in place. It re-spaces X where it folds back and resamples values linearly onto
 * new X; resample_rows applies that resampling to each row of an 8-bit image. The remaining
 * functions each stand alone: a mean per matrix row, a point-to-line distance and an entropy. No
 * function keeps state between calls except through the arrays passed in.
 */
#include "sdk/algo/line_laser_geometry.h"

#include <Eigen/Core>
#include <Eigen/Geometry>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <stdexcept>

#include "sdk/algo/column_runs.h"
#include "sdk/algo/saturating_cast.h"

namespace line_laser {

namespace {
// Widened from single precision, like the double chain's steps.
constexpr double fold_x_step = static_cast<double>(0.1f);
constexpr float zero_share = 1e-5f;
}  // namespace

void fill_gaps(const float* x, float* value, int* flags, int n, int largest_gap, int slope_factor,
               int mode) {
    // Every flag starts at 0; only the points of a steep gap are set to 1 below.
    std::fill(flags, flags + std::max(n, 0), 0);
    int j = 0;
    while (j < n) {
        // NaN is not below 0, so it counts as valid here.
        if (!(value[j] < 0)) {
            ++j;
            continue;
        }
        const int s = j;
        const int e = invalid_run_end(value, s, n);
        // l and e are the neighbours that bound the run s..e-1, and the scan resumes after e.
        const int l = s - 1;
        j = e + 1;
        // A run that touches either end has only one neighbour, so it stays invalid, and so does a
        // run longer than largest_gap.
        if (s == 0 || e == n || e - s > largest_gap) continue;

        // No absolute value on the X difference: X that falls across the gap counts as steep.
        const bool gentle =
            static_cast<float>(slope_factor) * (x[e] - x[l]) > std::fabs(value[e] - value[l]);
        // Example: with slope_factor 2, X going from 1 to 3 and edge values 10 and 13, 2 * 2 = 4
        // is greater than 3, so the gap is gentle and is interpolated without a flag.
        for (int k = s; k < e; ++k) {
            if (!gentle) flags[k] = 1;
            // Mode 1 interpolates steep gaps too, mode 2 holds the lower edge, and any other mode
            // leaves them below 0.
            if (gentle || mode == 1) {
                value[k] = across_run(value[l], value[e], l, e, k);
            } else if (mode == 2) {
                value[k] = std::min(value[l], value[e]);
            }
        }
    }
}

void hold_invalid_runs(float* values, int n, int hold, int confirm) {
    int i = 0;
    while (i < n) {
        if (!(values[i] < 0)) {
            ++i;
            continue;
        }
        const int e = invalid_run_end(values, i, n);
        // A run at either end has no value before it to hold, so it is left as it is.
        if (i == 0 || e == n) {
            i = e + 1;
            continue;
        }
        const float held = values[i - 1];
        // A negative hold holds nothing, and the clamp keeps the fill inside the run.
        std::fill(values + i, values + i + std::clamp(hold, 0, e - i), held);
        if (e - i <= hold) {
            i = e + 1;
            continue;
        }
        // A long dropout: trust the line again only after `confirm` valid values in a row.
        int in_a_row = 0;
        // Example: with hold 2, confirm 3 and a run of 5, two points take the held value and three
        // stay invalid; then values from e on become -1 until three valid ones in a row have been
        // overwritten.
        int k = e;
        while (k < n) {
            in_a_row = values[k] < 0 ? 0 : in_a_row + 1;
            values[k++] = -1.0f;
            if (in_a_row >= confirm) break;
        }
        // Scanning resumes after the overwritten values, so the -1s just written do not start a
        // new run.
        i = k;
    }
}

void interpolate(const float* source_x, const float* source_values, int source_count,
                 const float* target_x, float* target_values, int target_count, int fill_value) {
    const float fill = static_cast<float>(fill_value);
    int p = 0;
    for (int i = 0; i < target_count; ++i) {
        const float t = target_x[i];
        // The fill also stands where no pair brackets the target (a single source point).
        target_values[i] = fill;
        // A NaN target passes this test but matches no pair, so it keeps the fill.
        if (source_count < 1 || t < source_x[0] || t > source_x[source_count - 1]) continue;
        // The search starts at the pair that held the previous target, so ascending targets need
        // only one pass over the source.
        for (int j = p; j <= source_count - 2; ++j) {
            const float x0 = source_x[j];
            const float x1 = source_x[j + 1];
            if (x0 >= x1) {
                throw std::runtime_error(
                    "Invalid interpolation operation : arr_x[j] >= arr_x[j + 1]!");
            }
            if (x0 <= t && t <= x1) {
                // Example: with x0 0, x1 2, t 0.5 and values 4 and 8, (1.5 * 4 + 0.5 * 8) / 2 = 5.
                target_values[i] =
                    ((x1 - t) * source_values[j] + (t - x0) * source_values[j + 1]) / (x1 - x0);
                p = j;
                break;
            }
        }
    }
}

void repair_x_order(float* x, const float* value, int n) {
    // This is passed as the callback of the respace helpers and does nothing with the index it
    // gets.
    const auto unchanged = [](int) {};
    int start = -1;  // first pair of the open fold
    for (int j = 0; j <= n - 2; ++j) {
        // start is set once per fold, at its first non-increasing pair; the fold closes at the
        // first increasing pair after it.
        if (x[j] >= x[j + 1] && start < 0) start = j;
        if (start < 0 || !(x[j + 1] > x[j])) continue;

        // Heights: the higher end is the nearer one, and the walk starts there.
        const int end = j;
        // Equal heights at both ends leave the fold as it is, and a fold still open at the last
        // pair is never re-spaced.
        if (value[end] > value[start]) {
            respace_leftwards(x, end, fold_x_step, unchanged);
        } else if (value[start] > value[end]) {
            respace_rightwards(x, start, n, fold_x_step, unchanged);
        }
        start = -1;
    }
}

void resample_rows(cv::Mat& image, float a, float b, float c) {
    const int w = image.cols;
    const double m = w / 2.0;
    // The buffers are sized once and reused for every row.
    std::vector<float> target_x(w);
    std::vector<float> source_x(w);
    std::vector<float> source_values(w);
    std::vector<float> result(w);
    // Columns are centred on w / 2: for w = 4 the offsets are -2, -1, 0 and 1, each times c.
    for (int k = 0; k < w; ++k) target_x[k] = static_cast<float>(c * (k - m));

    for (int r = 0; r < image.rows; ++r) {
        // Each row's source X uses its own scale; a larger scale spreads the same pixels wider, so
        // a target at the fixed scale c reads from nearer the centre of the row.
        const float scale = a * static_cast<float>(r) + b;
        auto* row = image.ptr<unsigned char>(r);
        for (int k = 0; k < w; ++k) {
            source_x[k] = static_cast<float>(scale * (k - m));
            source_values[k] = row[k];
        }
        interpolate(source_x.data(), source_values.data(), w, target_x.data(), result.data(), w,
                    -1);
        // The low byte of the truncated value: the fill -1 becomes 255.
        for (int k = 0; k < w; ++k) {
            row[k] = static_cast<unsigned char>(saturating_cast<int>(result[k], -1) & 0xFF);
        }
    }
}

void average_column_pairs(const cv::Mat& source, cv::Mat& result) {
    if (source.type() != CV_32FC1 || source.cols < 2) return;
    // A result of the right type with enough rows is kept even if it is wider; only its first two
    // columns are written.
    if (result.type() != CV_32FC1 || result.rows < source.rows || result.cols < 2) {
        result.create(source.rows, 2, CV_32FC1);
    }
    // An odd last column belongs to no pair and is ignored.
    const int pairs = source.cols / 2;
    for (int i = 0; i < source.rows; ++i) {
        const float* row = source.ptr<float>(i);
        float sum_x = 0.0f;
        float sum_z = 0.0f;
        int count = 0;
        for (int q = 0; q < pairs; ++q) {
            // A NaN z fails this test and is left out, like a negative z.
            if (row[2 * q + 1] >= 0) {
                sum_x += row[2 * q];
                sum_z += row[2 * q + 1];
                ++count;
            }
        }
        float* out = result.ptr<float>(i);
        out[0] = count > 0 ? sum_x / count : row[0];
        out[1] = count > 0 ? sum_z / count : row[1];
    }
}

double point_line_distance(const double p0[3], const double p1[3], const double p2[3]) {
    const Eigen::Vector3d a(p0[0], p0[1], p0[2]);
    const Eigen::Vector3d u = Eigen::Vector3d(p1[0], p1[1], p1[2]) - a;
    const Eigen::Vector3d v = Eigen::Vector3d(p2[0], p2[1], p2[2]) - a;
    // The norm of the cross product is the area of the parallelogram, divided by the base |u|: p0
    // at the origin, p1 at (1, 0, 0) and p2 at (0, 2, 0) give 2 / 1 = 2.
    return u.cross(v).norm() / u.norm();
}

float entropy(const std::vector<float>& values) {
    float sum = 0.0f;
    for (float v : values) sum += v;
    if (sum == 0.0f) {
        std::cerr << "Attemp to divide by zero!" << std::endl;
        return 0.0f;
    }
    float result = 0.0f;
    for (float v : values) {
        float share = v / sum;
        // A zero share becomes 1e-5, so that its log stays finite.
        if (share <= 0.0f) share += zero_share;
        // Example: the values 1 and 1 give shares of 0.5 and a sum of -0.693, which is returned as
        // 0.693.
        result += share * std::log(share);
    }
    return -result;
}

}  // namespace line_laser
