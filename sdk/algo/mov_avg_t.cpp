#include "sdk/algo/mov_avg_t.h"

#include <algorithm>

MovAvgTImpl::MovAvgTImpl(int width, int frames)
    : width(width),
      frames(frames),
      sums(std::max(width, 0), 0.0f),
      counts(std::max(width, 0), 0),
      ring(static_cast<std::size_t>(std::max(frames, 0)) * std::max(width, 0), -1.0f) {}

int MovAvgTImpl::process(double* values, int n) { return filter(values, n); }

int MovAvgTImpl::process(float* values, int n) { return filter(values, n); }

template <typename Value>
int MovAvgTImpl::filter(Value* values, int n) {
    if (n != width || width < frames || frames < 2) return -1;
    float* newest_row = &ring[static_cast<std::size_t>(processed % frames) * width];
    const float* leaving_row = &ring[static_cast<std::size_t>((processed + 1) % frames) * width];
    for (int i = 0; i < width; ++i) {
        // One rule for valid samples throughout: above 0. A zero distance is a real sample
        // upstream; counting it in one place and not in another let the count drift to 0 or
        // below and a later valid sample divide by it.
        const float v = static_cast<float>(values[i]);
        const bool valid = v > 0;
        const float sum = valid ? sums[i] + v : sums[i];
        float output;
        if (valid) {
            output = sum / std::min(counts[i] + 1, frames);
        } else {
            output = counts[i] > 0 ? sums[i] / counts[i] : v;
        }
        const float leaving = leaving_row[i];
        const bool leaving_valid = leaving > 0;
        sums[i] = leaving_valid ? sum - leaving : sum;
        counts[i] += static_cast<int>(valid) - static_cast<int>(leaving_valid);
        newest_row[i] = v;
        values[i] = output;
    }
    ++processed;
    return 0;
}

std::shared_ptr<MovAvgT> createMovAvgT(int width, int frames) {
    return std::make_shared<MovAvgTImpl>(width, frames);
}
