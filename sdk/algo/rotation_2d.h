// Rotation of points in a plane (X to the right, Z upwards) about the origin.
#pragma once

#include <Eigen/Core>

// R(angle) = [[cos, -sin], [sin, cos]] for points stored as columns; its transpose for points
// stored as rows, so that both layouts turn a point the same way (counter-clockwise for a
// positive angle).
Eigen::Matrix2d rotation_matrix_2d(double angle_radians, bool points_are_columns);

// Rotates every point of a 2 x n (one point per column) or n x 2 (one point per row) matrix.
// A 2 x 2 matrix counts as columns; a matrix with neither shape holds no points and is left
// as it is.
void rotate_points_2d(Eigen::MatrixXd& points, double angle_radians);

namespace line_laser {
using ::rotate_points_2d;
using ::rotation_matrix_2d;
}  // namespace line_laser
