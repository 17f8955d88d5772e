/*
 * Maps a setting address onto the item group it names. Types 1 and 2 select the device and common
 * groups. Types 16 to 30 select a program group, chosen by category 0 to 2. Everything else
 * selects none.
 */
#include "sdk/api/setting_address.h"

namespace {
constexpr std::int8_t device_type = 1;
constexpr std::int8_t common_type = 2;
constexpr std::int8_t first_program_type = 16;
constexpr std::int8_t last_program_type = 30;
}  // namespace

setting_group group_of(const TRQ5_TARGET_SETTING& target) {
    const auto type = static_cast<std::int8_t>(target.type);
    if (type == device_type) return setting_group::device;
    if (type == common_type) return setting_group::common;
    // Type 31 gives none here, although program_of maps it to program 15.
    if (type < first_program_type || type > last_program_type) return setting_group::none;
    switch (static_cast<std::int8_t>(target.category)) {
        case 0:
            return setting_group::trigger_encoder_batch;
        case 1:
            return setting_group::imaging;
        case 2:
            return setting_group::profile_processing;
        default:
            return setting_group::none;
    }
}

std::int8_t item_of(const TRQ5_TARGET_SETTING& target) {
    return static_cast<std::int8_t>(target.item);
}

std::uint8_t program_of(const TRQ5_TARGET_SETTING& target) {
    // Types below 16 wrap: type 2 gives 242.
    return static_cast<std::uint8_t>(target.type - first_program_type);
}
