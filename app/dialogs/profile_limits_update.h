// The profile chart's default axis limits after a connection attempt.
#pragma once

struct DeviceInfo;

// Z limits of the Z maximum plus a tenth, then X limits of half the measuring width.
void applyProfileChartLimits(const DeviceInfo& info);
