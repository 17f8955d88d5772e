/*
 * Smooths a profile across its points with a running median or mean. It also smooths across time
 * with a per-column median over a history of profiles, writing the filtered values back into that
 * history.
 */
#include "sdk/algo/profile_smoothing.h"

#include <Eigen/Core>
#include <algorithm>

#include "sdk/algo/running_median.h"
#include "sdk/algo/smoothing_kernels.h"

namespace {

// The values are written back only once the kernel has run. The working copy stays with the
// thread, so that a profile costs no allocation.
Eigen::VectorXd& working_copy(const double* values, int count) {
    thread_local Eigen::VectorXd work;
    // The median reads this copy while writing its results into the caller's array.
    work = Eigen::Map<const Eigen::VectorXd>(values, count);
    return work;
}

}  // namespace

void profile_smoothing::median_smooth(double* values, int count, std::uint16_t window) {
    if (window <= 1) return;
    // A window of 4 becomes 5. With fewer values than the window, running_median copies them
    // unchanged.
    const int odd_window = window % 2 == 0 ? window + 1 : window;
    const Eigen::VectorXd& source = working_copy(values, count);
    running_median(source.data(), values, count, odd_window);
}

void profile_smoothing::mean_smooth(double* values, int count, std::uint16_t window) {
    if (window <= 1) return;
    // A window of 3 becomes 4, and fewer values than that leave the profile as it is.
    const int even_window = window % 2 == 0 ? window : window + 1;
    if (count >= even_window) moving_average(values, count, even_window);
}

void profile_smoothing::temporal_median(profile_history& history, double* output,
                                        std::uint16_t depth) {
    const int size = static_cast<int>(history.size());
    if (depth <= 1 || depth > size) return;
    const int window = depth % 2 == 0 ? depth + 1 : depth;
    const std::size_t length = history.front().size();
    Eigen::VectorXf column(size);
    for (std::size_t c = 0; c < length; ++c) {
        // Columns are filtered as float, so afterwards the history holds float-rounded values.
        for (int k = 0; k < size; ++k) column[k] = static_cast<float>(history[k][c]);
        median_filter(column, window);
        for (int k = 0; k < size; ++k) history[k][c] = column[k];
    }
    // With 5 profiles, the middle entry is index 2.
    const std::vector<double>& middle = history[size / 2];
    std::copy(middle.begin(), middle.begin() + length, output);
}
