/*
 * Builds the table of common setting items, each pairing an item number with a writer and a reader
 * that translate between the caller's value and a sensor register. Two items convert units on the
 * way. The encoder input time goes through 20 ns ticks, and the batch start time-out through a
 * factor of 1000. The table is a function-local static, built once on first call.
 */
#include "sdk/api/common_items.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "corvane/trq5_result_codes.h"
#include "sdk/api/device_ops.h"
#include "sdk/api/register_item_ops.h"
#include "sdk/net/sensor_registers.h"

namespace {

using register_item::read_value;
using register_item::write_value;

// The sensor counts the encoder input time in ticks of 20 ns, at least one.
constexpr std::uint32_t ns_per_encoder_tick = 20;
constexpr std::uint32_t timeout_scale = 1000;
// Register 310 holds the delay scaled by 1000 in 32 bits; a longer one would wrap into another.
constexpr std::uint32_t longest_batch_start_timeout =
    std::numeric_limits<std::uint32_t>::max() / timeout_scale;

// 100 ns becomes 5 ticks. 30 ns gives 1 tick by integer division, and anything under 20 ns is
// raised to 1 tick.
int write_encoder_input_time(device_ops& ops, setting_value value) {
    return ops.write_register(sensor_registers::encoder_input_time,
                              std::max(value.word() / ns_per_encoder_tick, std::uint32_t{1}));
}

int read_encoder_input_time(device_ops& ops, setting_value value) {
    std::uint32_t ticks = 0;
    const int code = ops.read_register(sensor_registers::encoder_input_time, ticks);
    // The value is read back in whole ticks, so a written 30 ns reads as 20.
    if (code == 0) value.store(ticks * ns_per_encoder_tick);
    return code;
}

// The batch block carries intensities by register 233; both follow the batch content.
int write_batch_content(device_ops& ops, setting_value value) {
    ops.write_register(sensor_registers::batch_content, value.word());
    return ops.write_register(sensor_registers::intensity_section, value.word());
}

int write_batch_start_timeout(device_ops& ops, setting_value value) {
    // The limit works out to 4294967; a larger value is refused before anything is written.
    if (value.word() > longest_batch_start_timeout) return TRQ5_ERR_OUT_OF_RANGE;
    return ops.write_register(sensor_registers::batch_start_timeout, value.word() * timeout_scale);
}

int read_batch_start_timeout(device_ops& ops, setting_value value) {
    std::uint32_t scaled = 0;
    const int code = ops.read_register(sensor_registers::batch_start_timeout, scaled);
    // Dividing undoes the write's scaling exactly for any value the writer accepted.
    if (code == 0) value.store(scaled / timeout_scale);
    return code;
}

}  // namespace

const std::vector<setting_item>& common_items() {
    static const std::vector<setting_item> items = {
        {7, write_encoder_input_time, read_encoder_input_time},
        {8, write_value<sensor_registers::terminal_input_time>,
         read_value<sensor_registers::terminal_input_time>},
        {11, write_batch_content, read_value<sensor_registers::batch_content>},
        {32, write_batch_start_timeout, read_batch_start_timeout},
    };
    return items;
}
