#include "views/3d/moving_average_ignoring_invalid.h"

#include <algorithm>
#include <cmath>

namespace {

bool valid(float value, float invalid) {
    return std::fabs(static_cast<double>(value) - static_cast<double>(invalid)) > 1e-6;
}

}  // namespace

void movingAverageIgnoringInvalid(std::vector<float>& values, int window, float invalid) {
    if (window < 1) return;
    if (window % 2 == 1) ++window;
    const int n = static_cast<int>(values.size());
    if (n < window) return;
    const int half = window / 2;

    // A ring of what each value of the window adds: position s of the clamped sequence (index
    // s - half) sits in slot s % window, so a value is still at hand when it leaves the window
    // after its own place has been replaced. Invalid values add 0 to the sum and to the count.
    std::vector<float> ringSum(static_cast<std::size_t>(window));
    std::vector<int> ringCount(static_cast<std::size_t>(window));
    float sum = 0.0f;
    int count = 0;
    const auto enter = [&](int position) {
        const float value = values[std::clamp(position - half, 0, n - 1)];
        const bool counted = valid(value, invalid);
        const int slot = position % window;
        ringSum[slot] = counted ? value : 0.0f;
        ringCount[slot] = counted ? 1 : 0;
        sum += ringSum[slot];
        count += ringCount[slot];
    };
    for (int position = 0; position < window - 1; ++position) enter(position);
    for (int i = 0; i < n; ++i) {
        enter(i + window - 1);
        if (valid(values[i], invalid)) values[i] = sum / static_cast<float>(count);
        const int leaving = i % window;
        sum -= ringSum[leaving];
        count -= ringCount[leaving];
    }
}
