// The setting translator: routes one setting request of a device to its item's operation.
#include <vector>

#include "corvane/trq5_result_codes.h"
#include "sdk/api/common_items.h"
#include "sdk/api/device_items.h"
#include "sdk/api/device_ops.h"
#include "sdk/api/program_items_imaging.h"
#include "sdk/api/program_items_processing.h"
#include "sdk/api/program_items_trigger.h"
#include "sdk/api/setting_address.h"
#include "sdk/api/setting_item.h"
#include "sdk/net/laserclient_cmd.h"

namespace {

constexpr std::uint8_t item_depth = 1;
constexpr std::uint8_t program_change_depth = 2;
constexpr std::uint32_t value_size = 4;

// The items of a group; null while the kit has none for it.
const std::vector<setting_item>* items_of(setting_group group) {
    switch (group) {
        case setting_group::device:
            return &device_items();
        case setting_group::common:
            return &common_items();
        case setting_group::trigger_encoder_batch:
            return &trigger_encoder_batch_items();
        case setting_group::imaging:
            return &imaging_items();
        case setting_group::profile_processing:
            return &profile_processing_items();
        default:
            return nullptr;
    }
}

// Imaging writes check their value size in each item; every other request needs 4 bytes.
bool size_accepted(setting_group group, std::uint32_t size, bool write) {
    return (write && group == setting_group::imaging) || size >= value_size;
}

// The item a depth-1 request names, or null when the request is refused as it stands. A
// null buffer is refused too: every item reads or writes it.
const setting_item* find_request(const TRQ5_TARGET_SETTING& target, const void* data,
                                 std::uint32_t size, bool write) {
    const setting_group group = group_of(target);
    const std::vector<setting_item>* items = items_of(group);
    if (!items || !data || !size_accepted(group, size, write)) return nullptr;
    return find_setting_item(*items, item_of(target));
}

}  // namespace

int device_ops::set_setting(std::uint8_t depth, TRQ5_TARGET_SETTING target, void* data,
                            std::uint32_t size) {
    if (depth == program_change_depth) {
        if (const int code = client->change_active_program(program_of(target))) return code;
        return client->rewrite_temporary_setting();
    }
    if (depth != item_depth) return TRQ5_ERR_INVALID_ARGUMENT;
    const setting_item* row = find_request(target, data, size, true);
    if (!row || !row->write) return TRQ5_ERR_INVALID_ARGUMENT;
    return row->write(*this, {static_cast<std::uint8_t*>(data), size});
}

int device_ops::get_setting(std::uint8_t depth, TRQ5_TARGET_SETTING target, void* data,
                            std::uint32_t size) {
    if (depth != item_depth) return TRQ5_ERR_INVALID_ARGUMENT;
    const setting_item* row = find_request(target, data, size, false);
    if (!row || !row->read) return TRQ5_ERR_INVALID_ARGUMENT;
    return row->read(*this, {static_cast<std::uint8_t*>(data), size});
}

scope_guard device_ops::begin_setting_change() {
    client->setting_hook(false);
    return scope_guard([this] { client->setting_hook(true); });
}
