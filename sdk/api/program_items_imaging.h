// Program items of category 1: imaging. Measuring range, high dynamic range, exposure with
// its split over multiple exposures, imaging mode, laser power and its control, peak
// detection, gap filling, gain, power consumption and transparent-object detection.
#pragma once

#include <vector>

#include "sdk/api/setting_item.h"

const std::vector<setting_item>& imaging_items();
