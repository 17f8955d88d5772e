/*
 * Adds half a unit of the n-th decimal, scales by 10^n, floors, and scales back.
 */
#include "views/profile/round_to.h"

#include <cmath>

double roundTo(double x, std::int16_t n) {
    const double p = std::pow(10.0, n);
    const double e = x >= 0 ? 1e-7 : -1e-7;
    return std::floor((x + 5 / std::pow(10.0, n + 1)) * p + e) / p;
}
