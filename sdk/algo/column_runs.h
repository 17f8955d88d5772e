// Walks over runs of sensor columns shared by the double and single-precision profile steps.
#pragma once

// End of the invalid run that starts at `start`: the first later column whose value is above
// 0, or n when there is none. Zeros (and NaNs) inside the run belong to it.
template <typename T>
int invalid_run_end(const T* values, int start, int n) {
    int end = start + 1;
    while (end < n && !(values[end] > 0)) ++end;
    return end;
}

// Value at column k on the straight line between columns l and e, weighted by the distance to
// each end. T is int for intensities (the division truncates) and float or double otherwise.
template <typename T>
T across_run(T left, T right, int l, int e, int k) {
    return (left * (e - k) + right * (k - l)) / (e - l);
}

// Re-spaces X `step` apart leftwards from column `from` until X increases again; `moved(k)`
// sees each column whose X was rewritten.
template <typename T, typename Moved>
void respace_leftwards(T* x, int from, double step, Moved moved) {
    for (int k = from; k >= 1; --k) {
        x[k - 1] = static_cast<T>(x[k] - step);
        moved(k - 1);
        if (k >= 2 && x[k - 1] > x[k - 2]) return;
    }
}

// Mirror of respace_leftwards; stops before the last column of the n.
template <typename T, typename Moved>
void respace_rightwards(T* x, int from, int n, double step, Moved moved) {
    for (int k = from; k < n - 2; ++k) {
        x[k + 1] = static_cast<T>(x[k] + step);
        moved(k + 1);
        if (x[k + 2] > x[k + 1]) return;
    }
}
