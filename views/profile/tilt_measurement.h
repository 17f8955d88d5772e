// The tilt of a profile between two areas along X: the angle of the line through the areas'
// centres, and the correction that leaves a wanted angle.
#pragma once

#include <optional>
#include <vector>

#include "views/profile/laser_correction.h"

namespace tiltMeasurement {

// The angle in degrees (negative for a profile rising from area 1 to area 2, lines steeper
// than 45 degrees folded); none when an area holds no point of the profile: an edge beyond
// the last X, or a right edge that does not lie past its left edge's point.
std::optional<double> measure(const std::vector<double>& x, const std::vector<double>& z,
                              const kvco::laser_correction& areas);

// The correction to register for a measured theta so that the profile keeps the wanted angle:
// the sensor turns the profile by the registered angle, and theta itself levels it.
inline double proposedCorrection(double theta, double wanted) { return theta - wanted; }

}  // namespace tiltMeasurement
