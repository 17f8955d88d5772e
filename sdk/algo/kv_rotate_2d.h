// Levelling of a profile in its X/Z plane, and the measuring operations with which a tilt is
// found on a live profile (area by X limits, area centre, angle of the line through two
// centres).
#pragma once

#include <utility>
#include <vector>

class kv_rotate_2d {
  public:
    using point = std::pair<double, double>;  // (x, z)

    // Number of points of a profile that rotate() accepts.
    static constexpr int profile_points = 4096;
    // Heights at or below this mark an invalid point, which rotate() leaves alone.
    static constexpr double invalid_height = -9999000.0;

    // Turns the profile about X = 0, Z = 0 by angle_radians and writes the rotated heights
    // back; every point keeps its X (the profile stays on its grid). Does nothing unless n is
    // profile_points and the angle is not 0.
    void rotate(const double* x, double* z, int n) const;

    // Smallest index whose value is >= limit, or -1.
    static int find_first_ge(const std::vector<double>& values, double limit);

    // Mean of z over [start, end) (NaN when empty) and the X midpoint of x[start] and x[end].
    // Throws std::out_of_range for a negative index or an end beyond z, before writing
    // anything, and for an index beyond x after writing z_mean.
    static void range_centre(const std::vector<double>& x, const std::vector<double>& z, int start,
                             int end, double& x_mid, double& z_mean);

    // Angle in degrees of the line from a to b, with angles above 45 folded to 180 - angle,
    // negated: a line rising to the right reads negative.
    static double line_angle(point a, point b);

    // Set by the owner before rotating; only the radians are read here.
    double angle_degrees = 0.0;
    double angle_radians = 0.0;
};
