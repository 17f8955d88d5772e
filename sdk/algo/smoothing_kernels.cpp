#include "sdk/algo/smoothing_kernels.h"

#include <algorithm>
#include <vector>

#include "sdk/algo/running_median.h"
#include "sdk/algo/valid_running_mean.h"

const char* const moving_average_odd_window =
    "Located to function moving_average: win_size % 2 != 1!";

namespace {

template <typename Vector>
void median_filter_of(Vector& values, int window) {
    using Scalar = typename Vector::Scalar;
    const int n = static_cast<int>(values.size());
    if (window <= 1 || n < window) return;
    // Every window reads the values from before the pass. The copy stays with the thread, so
    // that a profile costs no allocation.
    thread_local std::vector<Scalar> source;
    source.assign(values.data(), values.data() + n);
    running_median(source.data(), values.data(), n, window);
}

}  // namespace

void median_filter(Eigen::VectorXd& values, int window) { median_filter_of(values, window); }

void median_filter(Eigen::VectorXf& values, int window) { median_filter_of(values, window); }

void moving_average(Eigen::VectorXd& values, int window) {
    if (window % 2 != 0) throw moving_average_odd_window;
    if (window <= 0 || values.size() < window) return;
    moving_average(values.data(), static_cast<int>(values.size()), window);
}

void moving_average(double* values, int n, int window) {
    // The means stay with the thread, so that a profile costs no allocation.
    thread_local std::vector<float> means;
    means.resize(n);
    valid_running_mean(values, n, window, window / 2, means.data());
    // Invalid points and zeros stay as they are; only positive points are smoothed.
    const float* const mean_of = means.data();
#pragma omp simd
    for (int j = 0; j < n; ++j) {
        const double mean = mean_of[j];
        const double value = values[j];
        values[j] = value > 0 ? mean : value;
    }
}
