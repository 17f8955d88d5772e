#include "sdk/algo/smoothing_kernels.h"

#include <algorithm>
#include <vector>

#include "sdk/algo/valid_running_mean.h"

const char* const moving_average_odd_window =
    "Located to function moving_average: win_size % 2 != 1!";

namespace {

constexpr int short_window = 32;

// Value of rank size / 2 among the `Size` values from `first` on, as an ascending sort of a
// copy gives it. Odd-even transposition: the compare-exchanges only ever swap neighbours, and
// only a strictly smaller value forward, so equal values keep their order as in the stable
// insertion sort that the standard sort uses on windows this short. Fully unrolled, the
// compiler drops the exchanges that cannot reach the middle.
template <int Size, typename Scalar>
Scalar middle_by_network(const Scalar* first) {
    Scalar s[Size];
#pragma GCC unroll 16
    for (int k = 0; k < Size; ++k) s[k] = first[k];
#pragma GCC unroll 16
    for (int round = 0; round < Size; ++round) {
#pragma GCC unroll 16
        for (int k = round % 2; k + 1 < Size; k += 2) {
            const Scalar low = s[k + 1] < s[k] ? s[k + 1] : s[k];
            const Scalar high = s[k + 1] < s[k] ? s[k] : s[k + 1];
            s[k] = low;
            s[k + 1] = high;
        }
    }
    return s[Size / 2];
}

// out[i] = the middle of the `Size` values from source[i - Size / 2] on, for i in [from, to).
template <int Size, typename Scalar>
void middles_by_network(const Scalar* source, Scalar* out, int from, int to) {
    for (int i = from; i < to; ++i) out[i] = middle_by_network<Size>(source + i - Size / 2);
}

// The value of rank size / 2 among `size` values from `first` on, sorting a copy in scratch.
template <typename Scalar>
Scalar middle_by_sorting(const Scalar* first, int size, std::vector<Scalar>& scratch) {
    scratch.assign(first, first + size);
    const auto middle = scratch.begin() + size / 2;
    // Only the value of that rank is needed; a plain sort is still quicker on short windows.
    if (size <= short_window)
        std::sort(scratch.begin(), scratch.end());
    else
        std::nth_element(scratch.begin(), middle, scratch.end());
    return *middle;
}

// out[i] = the value of rank window / 2 among the `window` values from source[i - window / 2]
// on, for i in [from, to).
template <typename Scalar>
void middles(const Scalar* source, Scalar* out, int window, int from, int to,
             std::vector<Scalar>& scratch) {
    switch (window) {
        case 2:
            return middles_by_network<2>(source, out, from, to);
        case 3:
            return middles_by_network<3>(source, out, from, to);
        case 4:
            return middles_by_network<4>(source, out, from, to);
        case 5:
            return middles_by_network<5>(source, out, from, to);
        case 6:
            return middles_by_network<6>(source, out, from, to);
        case 7:
            return middles_by_network<7>(source, out, from, to);
        case 8:
            return middles_by_network<8>(source, out, from, to);
        case 9:
            return middles_by_network<9>(source, out, from, to);
        default:
            for (int i = from; i < to; ++i)
                out[i] = middle_by_sorting(source + i - window / 2, window, scratch);
    }
}

template <typename Vector>
void median_filter_of(Vector& values, int window) {
    using Scalar = typename Vector::Scalar;
    const int n = static_cast<int>(values.size());
    if (window <= 1 || n < window) return;
    const int half = window / 2;
    // Every window reads the values from before the pass. The buffers stay with the thread, so
    // that a profile costs no allocation.
    thread_local std::vector<Scalar> source;
    thread_local std::vector<Scalar> scratch;
    source.assign(values.data(), values.data() + n);
    Scalar* const out = values.data();

    // Near the ends the window shrinks to the centred one that still fits; the first and the
    // last point keep their values.
    for (int i = 1; i < half; ++i) middles(source.data(), out, 2 * i + 1, i, i + 1, scratch);
    middles(source.data(), out, window, half, n - half, scratch);
    for (int i = n - half; i < n - 1; ++i) {
        middles(source.data(), out, 2 * (n - 1 - i) + 1, i, i + 1, scratch);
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
