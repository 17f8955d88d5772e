#include "sdk/algo/temporal_median_history.h"

#include <algorithm>
#include <utility>

#include "sdk/algo/compare_exchange.h"
#include "sdk/algo/running_median.h"
#include "sdk/algo/vector_loops.h"
#include "sdk/algo/wide_vectors.h"

namespace {

constexpr int widest_settled_half = 7;
// Columns per call of the settled kernel: a trip count the compiler knows lets it vectorise.
constexpr int column_chunk = 64;

// Filters the columns [from, from + Columns) of a settled history: Count entries, of Count =
// window or window + 1. Then every window is a run of entries from the oldest or from the
// newest, so each column takes two chains of insertions into a sorted run, one from each
// end, and each run's middle after an odd number of entries is a filtered value. A column's
// values are all read before any is written; the columns are independent.
// Inlined into each chunk loop whole, so that the vectoriser sees a fixed trip count.
template <int Half, int Count, int Columns>
[[gnu::always_inline]] inline void filter_settled(float* const* rows, int from) {
    constexpr int window = 2 * Half + 1;
    static_assert(Count == window || Count == window + 1, "a settled history");
    INDEPENDENT_ITERATIONS
    for (int c = from; c < from + Columns; ++c) {
        float v[Count];
#pragma GCC unroll 64
        for (int k = 0; k < Count; ++k) v[k] = rows[k][c];
        float from_oldest[window];
        float from_newest[window];
        from_oldest[0] = v[0];
        from_newest[0] = v[Count - 1];
#pragma GCC unroll 64
        for (int i = 1; i <= Half; ++i) {
            insert_sorted(from_oldest, 2 * i - 1, v[2 * i - 1]);
            insert_sorted(from_oldest, 2 * i, v[2 * i]);
            insert_sorted(from_newest, 2 * i - 1, v[Count - 2 * i]);
            insert_sorted(from_newest, 2 * i, v[Count - 1 - 2 * i]);
            rows[i][c] = from_oldest[i];
            rows[Count - 1 - i][c] = from_newest[i];
        }
    }
}

template <int Half, int Count>
void filter_settled_columns(float* const* rows, int width) {
    const int chunks = width / column_chunk;
    run_vectorised([&]() VECTOR_LOOP {
        for (int k = 0; k < chunks; ++k) {
            filter_settled<Half, Count, column_chunk>(rows, k * column_chunk);
        }
    });
    for (int c = chunks * column_chunk; c < width; ++c) filter_settled<Half, Count, 1>(rows, c);
}

template <int Half>
bool filter_settled_of_half(float* const* rows, int count, int width) {
    if (count == 2 * Half + 1) {
        filter_settled_columns<Half, 2 * Half + 1>(rows, width);
    } else {
        filter_settled_columns<Half, 2 * Half + 2>(rows, width);
    }
    return true;
}

template <int... Halves>
bool filter_settled_by_half(int half, float* const* rows, int count, int width,
                            std::integer_sequence<int, Halves...>) {
    return ((half == Halves + 1 && filter_settled_of_half<Halves + 1>(rows, count, width)) || ...);
}

VECTOR_LOOP inline void to_single(const double* from, int n, float* to) {
#pragma omp simd
    for (int c = 0; c < n; ++c) to[c] = static_cast<float>(from[c]);
}

VECTOR_LOOP inline void to_double(const float* from, int n, double* to) {
#pragma omp simd
    for (int c = 0; c < n; ++c) to[c] = from[c];
}

}  // namespace

temporal_median_history::temporal_median_history(int width) : width(width) {}

void temporal_median_history::push_back(const double* profile) {
    if (count == capacity) grow();
    run_vectorised([&]() VECTOR_LOOP { to_single(profile, width, row(count)); });
    ++count;
}

void temporal_median_history::pop_front() {
    if (count == 0) return;
    first = (first + 1) % capacity;
    --count;
}

void temporal_median_history::grow() {
    const int wider = std::max(4, 2 * capacity);
    std::vector<float> larger(static_cast<std::size_t>(wider) * width);
    for (int k = 0; k < count; ++k)
        std::copy_n(row(k), width, larger.data() + static_cast<std::size_t>(k) * width);
    storage.swap(larger);
    capacity = wider;
    first = 0;
}

void temporal_median_history::filter(double* output, int depth) {
    if (depth <= 1 || depth > count) return;
    const int window = depth % 2 == 0 ? depth + 1 : depth;
    rows.resize(count);
    for (int k = 0; k < count; ++k) rows[k] = row(k);
    if (count >= window) filter_columns(window);
    run_vectorised([&]() VECTOR_LOOP { to_double(rows[count / 2], width, output); });
}

void temporal_median_history::filter_columns(int window) {
    const int half = window / 2;
    const bool settled = count <= window + 1;
    if (settled && half <= widest_settled_half &&
        filter_settled_by_half(half, rows.data(), count, width,
                               std::make_integer_sequence<int, widest_settled_half>{})) {
        return;
    }
    filter_columns_one_by_one(window);
}

// Any history: each column is gathered, filtered as a line and written back.
void temporal_median_history::filter_columns_one_by_one(int window) {
    column.resize(count);
    filtered.resize(count);
    for (int c = 0; c < width; ++c) {
        for (int k = 0; k < count; ++k) column[k] = rows[k][c];
        running_median(column.data(), filtered.data(), count, window);
        for (int k = 1; k < count - 1; ++k) rows[k][c] = filtered[k];
    }
}
