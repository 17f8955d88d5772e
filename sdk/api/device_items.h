// Device items: the sensor's network address, mask and gateway and applying them.
#pragma once

#include <vector>

#include "sdk/api/setting_item.h"

const std::vector<setting_item>& device_items();
