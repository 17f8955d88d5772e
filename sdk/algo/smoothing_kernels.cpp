#include "sdk/algo/smoothing_kernels.h"

#include <algorithm>
#include <vector>

#include "sdk/algo/valid_running_mean.h"

const char* const moving_average_odd_window =
    "Located to function moving_average: win_size % 2 != 1!";

namespace {

constexpr int short_window = 32;

template <typename Vector>
void median_filter_of(Vector& values, int window) {
    using Scalar = typename Vector::Scalar;
    const int n = static_cast<int>(values.size());
    if (window <= 1 || n < window) return;
    const int half = window / 2;
    const Vector source = values;
    std::vector<Scalar> scratch(window);
    // The value of rank `rank` among `size` values from `first` on.
    const auto ranked = [&](int first, int size, int rank) {
        scratch.assign(source.data() + first, source.data() + first + size);
        // Only the value of that rank is needed; a plain sort is still quicker on short windows.
        if (size <= short_window)
            std::sort(scratch.begin(), scratch.end());
        else
            std::nth_element(scratch.begin(), scratch.begin() + rank, scratch.end());
        return scratch[rank];
    };
    for (int i = 1; i < n - 1; ++i) {
        const int reach = std::min({i, n - 1 - i, half});
        values[i] = reach == half ? ranked(i - half, window, half)
                                  : ranked(i - reach, 2 * reach + 1, reach);
    }
}

}  // namespace

void median_filter(Eigen::VectorXd& values, int window) { median_filter_of(values, window); }

void median_filter(Eigen::VectorXf& values, int window) { median_filter_of(values, window); }

void moving_average(Eigen::VectorXd& values, int window) {
    if (window % 2 != 0) throw moving_average_odd_window;
    if (window <= 0 || values.size() < window) return;
    // Invalid points and zeros stay as they are; only positive points are smoothed.
    valid_running_mean(values, window, window / 2, [&](int j, float mean) {
        if (values[j] > 0) values[j] = mean;
    });
}
