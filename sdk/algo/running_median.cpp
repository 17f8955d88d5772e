#include "sdk/algo/running_median.h"

#include <algorithm>
#include <vector>

#include "sdk/algo/compare_exchange.h"
#include "sdk/algo/wide_vectors.h"

namespace {

constexpr int widest_network = 9;

struct window_bounds {
    int first, last;
};

// The window of point i: centred, shrinking symmetrically within window / 2 of either end.
window_bounds window_of(int i, int n, int window) {
    const int half = window / 2;
    if (i < half) return {0, 2 * i};
    if (i >= n - half) return {2 * i - n + 1, n - 1};
    return {i - half, i - half + window - 1};
}

// An ascending copy of the current window. Equal values are interchangeable: without NaN the
// value of a rank does not depend on which of several equal values is taken out.
template <typename T>
class sorted_window {
  public:
    explicit sorted_window(int capacity) : values(storage()) {
        if (static_cast<int>(values.size()) < capacity) values.resize(capacity);
    }

    void insert(T x) {
        T* const begin = values.data();
        T* const at = std::upper_bound(begin, begin + size, x);
        std::copy_backward(at, begin + size, begin + size + 1);
        *at = x;
        ++size;
    }

    void remove(T x) { take_out(find(x)); }

    // remove(leaving), then insert(entering), moving only the values between the two places.
    void replace(T leaving, T entering) {
        T* const begin = values.data();
        T* const at = find(leaving);
        if (entering > *at) {
            T* const to = std::upper_bound(at + 1, begin + size, entering) - 1;
            std::copy(at + 1, to + 1, at);
            *to = entering;
        } else {
            T* const to = std::upper_bound(begin, at, entering);
            std::copy_backward(to, at, at + 1);
            *to = entering;
        }
    }

    T middle() const { return values[size / 2]; }

  private:
    // The thread keeps the buffer, so that a profile costs no allocation.
    static std::vector<T>& storage() {
        thread_local std::vector<T> buffer;
        return buffer;
    }

    // Where x sits; a NaN, which no search finds, gives a place inside the window all the same.
    T* find(T x) {
        T* const begin = values.data();
        return std::min(std::lower_bound(begin, begin + size, x), begin + size - 1);
    }

    void take_out(T* at) {
        std::copy(at + 1, values.data() + size, at);
        --size;
    }

    std::vector<T>& values;
    int size = 0;
};

// out[i] for i in [from, to), sliding one sorted window over the line.
template <typename T>
void medians_by_sorted_window(const T* in, T* out, int n, int window, int from, int to) {
    if (from >= to) return;
    sorted_window<T> sorted(window);
    const window_bounds start = window_of(from, n, window);
    for (int k = start.first; k <= start.last; ++k) sorted.insert(in[k]);
    int first = start.first;
    int last = start.last;
    for (int i = from; i < to; ++i) {
        const window_bounds bounds = window_of(i, n, window);
        for (; first < bounds.first && last < bounds.last; ++first, ++last) {
            sorted.replace(in[first], in[last + 1]);
        }
        for (; first < bounds.first; ++first) sorted.remove(in[first]);
        for (; last < bounds.last; ++last) sorted.insert(in[last + 1]);
        out[i] = sorted.middle();
    }
}

// out[i] for i in [from, to), every window whole: one network per point, many points at once.
template <int Window, typename T>
VECTOR_LOOP inline void network_medians(const T* in, T* out, int from, int to) {
    constexpr int half = Window / 2;
#pragma omp simd
    for (int i = from; i < to; ++i) out[i] = median_of<Window>(in + i - half);
}

template <int Window, typename T>
void medians_by_network(const T* in, T* out, int from, int to) {
    run_vectorised([&]() VECTOR_LOOP { network_medians<Window>(in, out, from, to); });
}

template <typename T>
void whole_windows_by_network(const T* in, T* out, int window, int from, int to) {
    switch (window) {
        case 3:
            return medians_by_network<3>(in, out, from, to);
        case 5:
            return medians_by_network<5>(in, out, from, to);
        case 7:
            return medians_by_network<7>(in, out, from, to);
        default:
            return medians_by_network<9>(in, out, from, to);
    }
}

}  // namespace

template <typename T>
void running_median(const T* in, T* out, int n, int window) {
    if (window <= 1 || n < window) {
        std::copy(in, in + std::max(n, 0), out);
        return;
    }
    if (window % 2 == 0 || window > widest_network) {
        medians_by_sorted_window(in, out, n, window, 0, n);
        return;
    }
    const int half = window / 2;
    medians_by_sorted_window(in, out, n, window, 0, half);
    whole_windows_by_network(in, out, window, half, n - half);
    medians_by_sorted_window(in, out, n, window, n - half, n);
}

template void running_median<double>(const double*, double*, int, int);
template void running_median<float>(const float*, float*, int, int);
