/*
 * Rotates a profile's heights in place by a preset angle through rotate_points_2d, and offers
 * static helpers that find where an area starts, the centre of that area and the angle of the line
 * between two centres. A -1 from find_first_ge makes range_centre throw, so callers either check
 * it or catch the exception.
 */
#include "sdk/algo/kv_rotate_2d.h"

#include <Eigen/Core>

#include <cmath>
#include <stdexcept>

#include "sdk/algo/rotation_2d.h"

namespace {
constexpr double degrees_per_radian = 57.29577951308232;
}

void kv_rotate_2d::rotate(const double* x, double* z, int n) const {
    // A profile of any other length, or a zero angle, leaves z as it was.
    if (n != profile_points || angle_radians == 0.0) return;
    Eigen::MatrixXd points(2, n);
    for (int j = 0; j < n; ++j) {
        points(0, j) = x[j];
        points(1, j) = z[j];
    }
    rotate_points_2d(points, angle_radians);
    for (int j = 0; j < n; ++j) {
        // Only valid heights take the rotated Z; the rotated X is discarded, so every point keeps
        // its X.
        if (z[j] > invalid_height) z[j] = points(1, j);
    }
}

int kv_rotate_2d::find_first_ge(const std::vector<double>& values, double limit) {
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i] >= limit) return static_cast<int>(i);
    }
    return -1;
}

void kv_rotate_2d::range_centre(const std::vector<double>& x, const std::vector<double>& z,
                                int start, int end, double& x_mid, double& z_mean) {
    // -1 from find_first_ge arrives here when an area limit lies beyond the profile.
    if (start < 0 || end < 0 || static_cast<size_t>(end) > z.size()) {
        throw std::out_of_range("kv_rotate_2d::range_centre: area outside the profile");
    }
    double sum = 0.0;
    int count = 0;
    for (int i = start; i < end; ++i) {
        sum += z[i];
        ++count;
    }
    z_mean = sum / static_cast<double>(count);
    // x.at(end) checks end against x, so end must be the index of a point, not just one past the
    // range.
    x_mid = x.at(start) + (x.at(end) - x.at(start)) / 2.0;
}

double kv_rotate_2d::line_angle(point a, point b) {
    double d = std::atan2(b.second - a.second, b.first - a.first) * degrees_per_radian;
    // atan2 gives a value in (-180, 180]; for example, a = (0, 0) and b = (-1, 1) give 135
    // degrees, which folds to 45 and is returned as -45.
    if (d > 45.0) d = 180.0 - d;
    return -d;
}
