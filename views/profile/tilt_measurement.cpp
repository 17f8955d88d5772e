#include "views/profile/tilt_measurement.h"

#include <algorithm>

#include "app/client/profile_levelling.h"

namespace tiltMeasurement {

namespace {

// The centre of the points from the first at or past `left` up to the one before the first at
// or past `right`; none when that range is empty or runs off the profile.
std::optional<profileLevelling::Point> areaCentre(const std::vector<double>& x,
                                                  const std::vector<double>& z, double left,
                                                  double right) {
    const int begin = profileLevelling::find_first_ge(x, left);
    const int end = profileLevelling::find_first_ge(x, right);
    const int n = static_cast<int>(std::min(x.size(), z.size()));
    // The kit also reads x[end], so end must be a point of the profile, not its end.
    if (begin < 0 || end <= begin || end >= n) return std::nullopt;
    profileLevelling::Point centre;
    profileLevelling::range_centre(x, z, begin, end, centre.first, centre.second);
    return centre;
}

}  // namespace

std::optional<double> measure(const std::vector<double>& x, const std::vector<double>& z,
                              const kvco::laser_correction& areas) {
    const auto first = areaCentre(x, z, areas.beginLeftX, areas.beginRightX);
    const auto second = areaCentre(x, z, areas.endLeftX, areas.endRightX);
    if (!first || !second) return std::nullopt;
    return profileLevelling::line_angle(*first, *second);
}

}  // namespace tiltMeasurement
