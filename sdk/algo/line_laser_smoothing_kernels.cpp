#include "sdk/algo/line_laser_smoothing_kernels.h"

#include "sdk/algo/smoothing_kernels.h"
#include "sdk/algo/valid_running_mean.h"

namespace line_laser {

void median_filter(Eigen::VectorXf& values, int window) { ::median_filter(values, window); }

void moving_average(Eigen::VectorXf& values, int window) {
    if (window % 2 != 0) throw moving_average_odd_window;
    if (window <= 0 || values.size() < window) return;
    valid_running_mean(values, window, window / 2 - 1,
                       [&](int j, float mean) { values[j] = mean; });
}

}  // namespace line_laser
