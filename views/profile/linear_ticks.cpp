/*
 * Spaces ticks by (max - min) / (n - 1): min 0, max 10 and n 5 give 0, 2.5, 5, 7.5 and 10.
 */
#include "views/profile/linear_ticks.h"

QVector<float> linearTicks(float min, float max, int n) {
    QVector<float> ticks;
    if (n < 1) return ticks;
    if (n == 1) return {min};
    ticks.reserve(n);
    for (int i = 0; i < n; ++i) ticks.append(min + static_cast<float>(i) * (max - min) / (n - 1));
    return ticks;
}
