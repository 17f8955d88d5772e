// Program items of category 2: the kit's own profile processing (X pitch, invalid-data mode,
// reversal, X and time-axis filters, invalid-data counts).
#pragma once

#include <vector>

#include "sdk/api/setting_item.h"

const std::vector<setting_item>& profile_processing_items();
