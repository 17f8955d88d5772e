#include "sdk/algo/rotation_2d.h"

#include <cmath>

Eigen::Matrix2d rotation_matrix_2d(double angle_radians, bool points_are_columns) {
    const double c = std::cos(angle_radians);
    const double s = std::sin(angle_radians);
    Eigen::Matrix2d r;
    r << c, -s, s, c;
    if (!points_are_columns) r.transposeInPlace();
    return r;
}

void rotate_points_2d(Eigen::MatrixXd& points, double angle_radians) {
    // The products go through a temporary: the points are read while the result is built.
    if (points.rows() == 2) {
        points = (rotation_matrix_2d(angle_radians, true) * points).eval();
    } else if (points.cols() == 2) {
        points = (points * rotation_matrix_2d(angle_radians, false)).eval();
    }
}
