// The running mean of the spatial smoothing kernels: a window slides over the values, skipping
// invalid (negative) samples, with a single-precision running sum.
#pragma once

// means[j], for every point j of the n values, is the mean of the window of `window`
// positions j - before ... j - before + window - 1. Positions outside the values read the end
// values; every sample is read as a float. A sample counts when it is >= 0, except the newest
// of the window, which counts only when it is > 0. With no counting sample the mean is the
// newest sample itself. The sum runs from window to window, adding the newest and taking out
// the oldest sample, so its rounding is that of the single loop that defines it: summed
// exactly or in another order (prefix sums), means of a 2,032-column profile differ from it by
// up to 9.5 output units (0.00001 mm). The rest runs over many points at once. Needs n >= 1 and
// window >= 2; means may not overlap values.
template <typename T>
void valid_running_mean(const T* values, int n, int window, int before, float* means);

extern template void valid_running_mean<double>(const double*, int, int, int, float*);
extern template void valid_running_mean<float>(const float*, int, int, int, float*);
