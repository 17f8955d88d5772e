// Common items, shared by every setting program: minimum input times, batch content and
// batch start time-out.
#pragma once

#include <vector>

#include "sdk/api/setting_item.h"

const std::vector<setting_item>& common_items();
