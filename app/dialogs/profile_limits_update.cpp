#include "app/dialogs/profile_limits_update.h"

#include "app/client/device_info.h"

void applyProfileChartLimits(const DeviceInfo& info) {
    (void)info;  // PENDING: the chart's limit setters are not on main yet
}
