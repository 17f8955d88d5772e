// Program items of category 0: trigger mode, sampling frequency, batch mode and size, Y
// interval, encoder settings, synchronisation mode and encoder time-out.
#pragma once

#include <vector>

#include "sdk/api/setting_item.h"

const std::vector<setting_item>& trigger_encoder_batch_items();
