// Single-precision smoothing kernels of the image-fusion namespace.
#pragma once

#include <Eigen/Core>

namespace line_laser {

// The same running median as ::median_filter on floats.
void median_filter(Eigen::VectorXf& values, int window);

// The running mean of valid samples on floats, with a window that starts window / 2 - 1
// points before each point and ends window / 2 after it. Unlike ::moving_average every point
// is written, so invalid points between valid ones are filled. Throws the same text as
// ::moving_average for an odd window; does nothing for a window of 0 or less or longer than
// the vector.
void moving_average(Eigen::VectorXf& values, int window);

}  // namespace line_laser
