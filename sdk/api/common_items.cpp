#include "sdk/api/common_items.h"

#include <algorithm>
#include <cstdint>

#include "sdk/api/device_ops.h"
#include "sdk/api/register_item_ops.h"

namespace {

using register_item::read_value;
using register_item::write_value;

constexpr std::uint32_t reg_encoder_input_time = 146;
constexpr std::uint32_t reg_terminal_input_time = 205;
constexpr std::uint32_t reg_intensity_section = 233;
constexpr std::uint32_t reg_batch_start_timeout = 310;
constexpr std::uint32_t reg_batch_content = 318;
// The sensor counts the encoder input time in ticks of 20 ns, at least one.
constexpr std::uint32_t ns_per_encoder_tick = 20;
constexpr std::uint32_t timeout_scale = 1000;

int write_encoder_input_time(device_ops& ops, setting_value value) {
    return ops.write_register(reg_encoder_input_time,
                              std::max(value.word() / ns_per_encoder_tick, std::uint32_t{1}));
}

int read_encoder_input_time(device_ops& ops, setting_value value) {
    std::uint32_t ticks = 0;
    const int code = ops.read_register(reg_encoder_input_time, ticks);
    if (code == 0) value.store(ticks * ns_per_encoder_tick);
    return code;
}

// The batch block carries intensities by register 233; both follow the batch content.
int write_batch_content(device_ops& ops, setting_value value) {
    ops.write_register(reg_batch_content, value.word());
    return ops.write_register(reg_intensity_section, value.word());
}

int write_batch_start_timeout(device_ops& ops, setting_value value) {
    return ops.write_register(reg_batch_start_timeout, value.word() * timeout_scale);
}

int read_batch_start_timeout(device_ops& ops, setting_value value) {
    std::uint32_t scaled = 0;
    const int code = ops.read_register(reg_batch_start_timeout, scaled);
    if (code == 0) value.store(scaled / timeout_scale);
    return code;
}

}  // namespace

const std::vector<setting_item>& common_items() {
    static const std::vector<setting_item> items = {
        {7, write_encoder_input_time, read_encoder_input_time},
        {8, write_value<reg_terminal_input_time>, read_value<reg_terminal_input_time>},
        {11, write_batch_content, read_value<reg_batch_content>},
        {32, write_batch_start_timeout, read_batch_start_timeout},
    };
    return items;
}
