#include "sdk/algo/line_laser_smoothing_kernels.h"

#include <algorithm>
#include <vector>

#include "sdk/algo/smoothing_kernels.h"
#include "sdk/algo/valid_running_mean.h"

namespace line_laser {

void median_filter(Eigen::VectorXf& values, int window) { ::median_filter(values, window); }

void moving_average(Eigen::VectorXf& values, int window) {
    if (window % 2 != 0) throw moving_average_odd_window;
    if (window <= 0 || values.size() < window) return;
    const int n = static_cast<int>(values.size());
    // The means stay with the thread, so that a call costs no allocation.
    thread_local std::vector<float> means;
    means.resize(n);
    valid_running_mean(values.data(), n, window, window / 2 - 1, means.data());
    std::copy(means.begin(), means.end(), values.data());
}

}  // namespace line_laser
