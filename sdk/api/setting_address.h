// Decoding of a setting address: which group of items its type and category select.
#pragma once

#include <cstdint>

#include "corvane/trq5_records.h"

enum class setting_group {
    none,
    device,
    common,
    trigger_encoder_batch,  // program items, category 0
    imaging,                // program items, category 1
    profile_processing,     // program items, category 2
};

// Type and category compare as signed bytes, so values 128 to 255 select nothing.
setting_group group_of(const TRQ5_TARGET_SETTING& target);
std::int8_t item_of(const TRQ5_TARGET_SETTING& target);
// The program a program change selects: type - 16 as an unsigned byte, so only types 16 to
// 31 give 0 to 15.
std::uint8_t program_of(const TRQ5_TARGET_SETTING& target);
