// The fixed X grid of the output points, uniform from -2047 pitches to 2048 pitches with X = 0
// at point 2047, worked out again only when the pitch changes.
#pragma once

#include <vector>

class output_grid {
  public:
    static constexpr int points = 4096;

    output_grid();

    // The grid of `pitch` (µm); valid until the next call with another pitch.
    const double* of_pitch(double pitch);
    // The grid of the last pitch asked for (all 0 before the first).
    const double* values() const { return x.data(); }

  private:
    double pitch = 0.0;
    std::vector<double> x;
};
