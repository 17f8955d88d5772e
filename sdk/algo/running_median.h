// The running median of one line of values with windows that shrink towards both ends: the
// median filter under the smoothing kernels and the profile chain's median step.
#pragma once

// out[i] = the value of rank window / 2 among the `window` values from in[i - window / 2] on;
// within window / 2 of either end the window shrinks to the centred odd one that still fits,
// and out[0] and out[n - 1] copy their inputs. A window of 1 or less, or longer than the
// line, copies the line. in and out must not overlap.
//
// Selects like sorting a copy of every window, for every input without NaN: odd windows up
// to 9 through exchange networks over many points at once, the others by sliding a sorted
// copy of the window along the line.
template <typename T>
void running_median(const T* in, T* out, int n, int window);

extern template void running_median<double>(const double*, double*, int, int);
extern template void running_median<float>(const float*, float*, int, int);
