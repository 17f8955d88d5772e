// The kit's profile measuring operations, for the views that level a profile (the tilt
// correction form); views reach the kit only through the client.
#pragma once

#include <utility>
#include <vector>

namespace profileLevelling {

using Point = std::pair<double, double>;  // (x, z), mm

// Smallest index whose value is >= limit, or -1 (also for a limit that is not a number).
int find_first_ge(const std::vector<double>& values, double limit);
// Mean of z over [start, end) and the X midpoint of x[start] and x[end]. The kit throws
// std::out_of_range for indices outside the profile and gives a NaN mean for an empty range:
// callers pass 0 <= start < end < size only.
void range_centre(const std::vector<double>& x, const std::vector<double>& z, int start, int end,
                  double& xMid, double& zMean);
// Degrees of the line from a to b, angles above 45 folded to 180 - angle, negated.
double line_angle(Point a, Point b);

}  // namespace profileLevelling
