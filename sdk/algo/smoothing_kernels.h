// In-place smoothing kernels on Eigen column vectors: the running median and the running mean
// of valid values that the profile smoothing steps rest on.
#pragma once

#include <Eigen/Core>

// Replaces every point but the first and the last by the median of a window centred on it;
// near the ends the window shrinks symmetrically. An even window takes, away from the ends,
// the upper of its two middle values. Does nothing when the window is 1 or less or longer
// than the vector.
void median_filter(Eigen::VectorXd& values, int window);
void median_filter(Eigen::VectorXf& values, int window);

// Replaces every positive point by the mean of the valid samples of the window of `window`
// positions that starts window / 2 points before it. The window must be even: an odd one
// throws the text "Located to function moving_average: win_size % 2 != 1!" (as const char*).
// Does nothing for a window of 0 or less or longer than the vector.
void moving_average(Eigen::VectorXd& values, int window);
// The same on n values in place, for an even window of 2 to n.
void moving_average(double* values, int n, int window);

// The text thrown by the mean kernels for an odd window.
extern const char* const moving_average_odd_window;
