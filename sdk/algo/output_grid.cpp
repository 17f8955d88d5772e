#include "sdk/algo/output_grid.h"

output_grid::output_grid() : x(points, 0.0) {}

const double* output_grid::of_pitch(double wanted) {
    if (wanted == pitch) return x.data();
    pitch = wanted;
    // The lower half mirrors the upper one about half a pitch: X[4095 - i] = pitch - X[i].
    for (int i = points / 2; i < points; ++i) {
        x[i] = (i - 2047) * pitch;
        x[points - 1 - i] = pitch - x[i];
    }
    return x.data();
}
