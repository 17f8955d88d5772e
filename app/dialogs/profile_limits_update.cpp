/*
 * Sets the profile chart's axis limits from the device facts: zMax 50 gives 55.
 */
#include "app/dialogs/profile_limits_update.h"

#include "app/client/device_info.h"
#include "views/profile/profile_chart_limits.h"

void applyProfileChartLimits(const DeviceInfo& info) {
    setZLimits(info.zMax + info.zMax * 0.1);
    setXLimits(info.halfWidth);
}
