/*
 * Stores the chart limits set after a connection and hands out copies; one mutex guards every
 * write and every read.
 */
#include "views/profile/profile_chart_limits.h"

#include <mutex>

namespace {

std::mutex limitsMutex;
ProfileChartLimits limits;  // under limitsMutex

}  // namespace

void setXLimits(double x) {
    std::lock_guard<std::mutex> lock(limitsMutex);
    limits.xMax = x;
    limits.xMin = -x;
    // Example: x = 16000 gives limits of plus and minus 16000 with a step of 1000, while x = 8000
    // gives a step of 500.
    limits.xStep = x > 10000 ? (x - 10000) / 6 : 500;
    limits.xZoomLevels = 6;
}

void setZLimits(double z) {
    std::lock_guard<std::mutex> lock(limitsMutex);
    limits.zMax = z;
    limits.zMin = -z;
    limits.zStep = z > 10000 ? (z - 10000) / 5 : 500;
    limits.zZoomLevels = 5;
}

ProfileChartLimits profileChartLimits() {
    std::lock_guard<std::mutex> lock(limitsMutex);
    return limits;
}
