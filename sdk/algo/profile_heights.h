// The end of the profile chain: resampled distances to heights, and heights to the output
// units, many points at once.
#pragma once

#include <cstdint>

// z[i] = reference - z[i], or invalid_height where z[i] < 0 (a distance of 0 is valid).
// `scratch` holds n values.
void distances_to_heights(double* z, int n, double reference, double invalid_height,
                          double* scratch);

// out[i] = trunc(z[i] x 100) as saturating_cast gives it: clamped to the int32 range, NaN
// giving nan_value.
void heights_x100(const double* z, int n, std::int32_t nan_value, std::int32_t* out);
