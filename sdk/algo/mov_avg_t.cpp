#include "sdk/algo/mov_avg_t.h"

#include <algorithm>

#include "sdk/algo/vector_loops.h"
#include "sdk/algo/wide_vectors.h"

MovAvgTImpl::MovAvgTImpl(int width, int frames)
    : width(width),
      frames(frames),
      sums(std::max(width, 0), 0.0f),
      counts(std::max(width, 0), 0),
      ring(static_cast<std::size_t>(std::max(frames, 0)) * std::max(width, 0), -1.0f) {}

int MovAvgTImpl::process(double* values, int n) { return filter(values, n); }

int MovAvgTImpl::process(float* values, int n) { return filter(values, n); }

namespace {

// One profile through the window, every column on its own, many at once. Its arguments are
// its own copies, so that no store of the loop can change them.
template <typename Value>
VECTOR_LOOP inline void average_columns(Value* values, int columns, int window, float* sum_of,
                                        int* count_of, float* newest_row,
                                        const float* leaving_row) {
#pragma omp simd
    for (int i = 0; i < columns; ++i) {
        // One rule for valid samples throughout: above 0. A zero distance is a real sample
        // upstream; counting it in one place and not in another let the count drift to 0 or
        // below and a later valid sample divide by it.
        const float v = static_cast<float>(values[i]);
        const bool valid = v > 0;
        const int count = count_of[i];
        const float sum = either(valid, sum_of[i] + v, sum_of[i]);
        const int divisor = valid ? (count + 1 < window ? count + 1 : window) : count;
        // Not taken when it divides by 0: every step computes both sides and then chooses.
        const float mean = sum / static_cast<float>(divisor);
        const float leaving = leaving_row[i];
        const bool leaving_valid = leaving > 0;
        sum_of[i] = either(leaving_valid, sum - leaving, sum);
        count_of[i] = count + static_cast<int>(valid) - static_cast<int>(leaving_valid);
        newest_row[i] = v;
        values[i] = either(valid | (count > 0), mean, v);
    }
}

}  // namespace

template <typename Value>
int MovAvgTImpl::filter(Value* values, int n) {
    if (n != width || width < frames || frames < 2) return -1;
    float* const newest_row = &ring[static_cast<std::size_t>(processed % frames) * width];
    const float* const leaving_row =
        &ring[static_cast<std::size_t>((processed + 1) % frames) * width];
    run_vectorised([&]() VECTOR_LOOP {
        average_columns(values, width, frames, sums.data(), counts.data(), newest_row, leaving_row);
    });
    ++processed;
    return 0;
}

std::shared_ptr<MovAvgT> createMovAvgT(int width, int frames) {
    return std::make_shared<MovAvgTImpl>(width, frames);
}
