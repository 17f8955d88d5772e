// The running mean of the spatial smoothing kernels: a window slides over the values, skipping
// invalid (negative) samples, with a single-precision running sum over a ring of samples.
#pragma once

#include <algorithm>
#include <vector>

// Computes, for every point j of v, the mean of the window of `window` positions
// j - before ... j - before + window - 1 and hands it to emit(j, mean). Positions outside v
// read its end values; every sample is read as a float. A sample counts when it is >= 0,
// except the newest of the window, which counts only when it is > 0. With no counting sample
// the mean is the newest sample itself. emit may overwrite v[j]: every later read lies beyond j.
template <typename Values, typename Emit>
void valid_running_mean(const Values& v, int window, int before, Emit emit) {
    const int n = static_cast<int>(v.size());
    const auto sample = [&](int position) {
        return static_cast<float>(v[std::clamp(position, 0, n - 1)]);
    };
    // Slot k of the ring first holds position k - before; from then on each step's newest
    // sample takes the slot that the previous step's oldest one left.
    std::vector<float> ring(window);
    float sum = 0.0f;
    int count = 0;
    for (int k = 0; k < window - 1; ++k) {
        const float s = sample(k - before);
        ring[k] = s;
        if (s >= 0) {
            sum += s;
            ++count;
        }
    }
    int oldest_slot = 0;
    int newest_slot = window - 1;
    for (int j = 0; j < n; ++j) {
        const float s = sample(j - before + window - 1);
        float mean;
        if (s > 0) {
            sum += s;
            mean = sum / std::min(count + 1, window);
        } else {
            mean = count > 0 ? sum / count : s;
        }
        const float oldest = ring[oldest_slot];
        if (oldest >= 0) sum -= oldest;
        if (oldest < 0 && s >= 0) ++count;
        if (oldest >= 0 && s < 0) --count;
        ring[newest_slot] = s;
        newest_slot = oldest_slot;
        if (++oldest_slot == window) oldest_slot = 0;
        emit(j, mean);
    }
}
