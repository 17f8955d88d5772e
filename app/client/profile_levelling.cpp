/*
 * Passes each levelling operation straight through to the matching kv_rotate_2d function, with the
 * same arguments and result.
 */
#include "app/client/profile_levelling.h"

#include "sdk/algo/kv_rotate_2d.h"

namespace profileLevelling {

int find_first_ge(const std::vector<double>& values, double limit) {
    return kv_rotate_2d::find_first_ge(values, limit);
}

void range_centre(const std::vector<double>& x, const std::vector<double>& z, int start, int end,
                  double& xMid, double& zMean) {
    kv_rotate_2d::range_centre(x, z, start, end, xMid, zMean);
}

double line_angle(Point a, Point b) { return kv_rotate_2d::line_angle(a, b); }

}  // namespace profileLevelling
