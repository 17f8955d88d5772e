/*
 * Runs the last two conversions over whole arrays inside run_vectorised: distances become heights
 * below a reference, with invalid points replaced, then heights are scaled by 100 into clamped
 * 32-bit integers.
 */
#include "sdk/algo/profile_heights.h"

#include "sdk/algo/wide_vectors.h"

namespace {

VECTOR_LOOP inline void heights_of(double* z, int n, double reference, double invalid_height,
                                   double* scratch) {
    // Two passes: written as one choice, the compiler would subtract only for valid points,
    // behind a branch, and not vectorise.
#pragma omp simd
    for (int i = 0; i < n; ++i) scratch[i] = reference - z[i];
#pragma omp simd
    for (int i = 0; i < n; ++i) {
        const double height = scratch[i];
        const double distance = z[i];
        // Example: with reference 5000, a distance of 1200 gives 3800, and a distance of -1 gives
        // invalid_height.
        z[i] = distance < 0 ? invalid_height : height;
    }
}

VECTOR_LOOP inline void output_units_of(const double* z, int n, std::int32_t nan_value,
                                        std::int32_t* out) {
    constexpr double lowest = -2147483648.0;
    constexpr double highest = 2147483647.0;
    const double nan_output = nan_value;
#pragma omp simd
    for (int i = 0; i < n; ++i) {
        const double value = z[i] * 100.0;
        double clamped = value > lowest ? value : lowest;
        clamped = clamped < highest ? clamped : highest;
        // value == value is false only for NaN. For example, 3.456 gives 345.6, truncated to 345,
        // and 3e7 gives 3e9, clamped to 2147483647.
        out[i] = static_cast<std::int32_t>(value == value ? clamped : nan_output);
    }
}

}  // namespace

void distances_to_heights(double* z, int n, double reference, double invalid_height,
                          double* scratch) {
    run_vectorised([&]() VECTOR_LOOP { heights_of(z, n, reference, invalid_height, scratch); });
}

void heights_x100(const double* z, int n, std::int32_t nan_value, std::int32_t* out) {
    run_vectorised([&]() VECTOR_LOOP { output_units_of(z, n, nan_value, out); });
}
