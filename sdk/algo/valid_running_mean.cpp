#include "sdk/algo/valid_running_mean.h"

#include <vector>

#include "sdk/algo/vector_loops.h"
#include "sdk/algo/wide_vectors.h"

namespace {

// means[j] from each window's sum and count, newest[j] being the window's newest sample.
VECTOR_LOOP inline void divide(const float* newest, const float* sum_of, const int* count_of, int n,
                               int window, float* means) {
#pragma omp simd
    for (int j = 0; j < n; ++j) {
        const int c = count_of[j];
        const int counted = newest[j] > 0;
        const int divisor = counted ? (c + 1 < window ? c + 1 : window) : c;
        // Not taken when it divides by 0.
        const float mean = sum_of[j] / static_cast<float>(divisor);
        means[j] = either(counted | (c > 0), mean, newest[j]);
    }
}

}  // namespace

template <typename T>
void valid_running_mean(const T* values, int n, int window, int before, float* means) {
    // The buffers stay with the thread, so that a profile costs no allocation.
    thread_local std::vector<float> samples;  // positions -before ... n - before + window - 2
    thread_local std::vector<float> sums;     // each window's sum, its newest sample included
    thread_local std::vector<int> counts;     // each window's count before its newest sample
    const int span = n + window - 1;
    samples.resize(span);
    sums.resize(n);
    counts.resize(n);
    float* const sample = samples.data();
    for (int k = 0; k < span; ++k) {
        const int position = k - before;
        sample[k] = static_cast<float>(values[position < 0 ? 0 : position >= n ? n - 1 : position]);
    }

    float sum = 0.0f;
    int count = 0;
    for (int k = 0; k < window - 1; ++k) {
        if (sample[k] >= 0) {
            sum += sample[k];
            ++count;
        }
    }
    // Adding or taking away +0 leaves the sum as it is (it never holds -0: it starts at +0 and
    // only ever adds and takes away what it added), so the choices stay off its chain.
    for (int j = 0; j < n; ++j) {
        const float newest = sample[j + window - 1];
        const float oldest = sample[j];
        const float with_newest = sum + (newest > 0 ? newest : 0.0f);
        sums[j] = with_newest;
        counts[j] = count;
        sum = with_newest - (oldest >= 0 ? oldest : 0.0f);
        count += static_cast<int>(oldest < 0 && newest >= 0) -
                 static_cast<int>(oldest >= 0 && newest < 0);
    }

    const float* const newest = sample + window - 1;
    const float* const sum_of = sums.data();
    const int* const count_of = counts.data();
    run_vectorised([&]() VECTOR_LOOP { divide(newest, sum_of, count_of, n, window, means); });
}

template void valid_running_mean<double>(const double*, int, int, int, float*);
template void valid_running_mean<float>(const float*, int, int, int, float*);
