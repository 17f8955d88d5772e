/*
 * Builds the table of profile-processing items. Most items move one four-byte word straight to or
 * from a register through the register_item wrappers. as_change wraps the pitch, x-median and
 * reversal writes. The two reversal items share the output-bits register; each reads it, changes
 * only its own flag and writes it back. Item 14 splits the first two bytes of its value over two
 * count registers.
 */
#include "sdk/api/program_items_processing.h"

#include <cstdint>

#include "sdk/api/device_ops.h"
#include "sdk/api/register_item_ops.h"
#include "sdk/net/sensor_registers.h"

namespace {

using register_item::as_change;
using register_item::exactly_four;
using register_item::read_value;
using register_item::write_value;

constexpr std::uint32_t left_right_bit = 1;
constexpr std::uint32_t up_down_bit = 2;

// One reversal flag of register 291; clearing it also drops any bit above the two flags.
template <std::uint32_t flag>
int write_reversal(device_ops& ops, setting_value value) {
    // The mask of the other flag: 2 for left_right_bit and 1 for up_down_bit.
    constexpr std::uint32_t other_flag = (left_right_bit | up_down_bit) & ~flag;
    std::uint32_t flags = 0;
    if (const int code = ops.read_register(sensor_registers::output_bits, flags)) return code;
    // A first byte of 1 sets the flag; any other byte clears it by keeping only the other flag.
    // For example, flags 7 with left-right cleared become 2.
    flags = value.first_byte() == 1 ? flags | flag : flags & other_flag;
    return ops.write_register(sensor_registers::output_bits, flags);
}

// Off unless the read succeeded and the flag is set.
template <std::uint32_t flag>
int read_reversal(device_ops& ops, setting_value value) {
    // Cleared first, so a failed read reports off.
    value.data[0] = 0;
    std::uint32_t flags = 0;
    const int code = ops.read_register(sensor_registers::output_bits, flags);
    if (code == 0 && (flags & flag) != 0) value.data[0] = 1;
    return code;
}

// The counts are bytes 0 to 255: the processor accepts up to 512, so none is negative.
int write_invalid_counts(device_ops& ops, setting_value value) {
    // Byte 0 goes to the hold register and byte 1 to the confirm register, each widened to a word.
    if (const int code = ops.write_register(sensor_registers::invalid_hold, value.data[0]))
        return code;
    return ops.write_register(sensor_registers::invalid_confirm, value.data[1]);
}

int read_invalid_counts(device_ops& ops, setting_value value) {
    std::uint32_t count = 0;
    if (const int code = ops.read_register(sensor_registers::invalid_hold, count)) return code;
    // Cut to one byte, so a register holding 300 reads back as 44.
    value.data[0] = static_cast<std::uint8_t>(count);
    // A failed second read returns its code with byte 0 already filled.
    if (const int code = ops.read_register(sensor_registers::invalid_confirm, count)) return code;
    value.data[1] = static_cast<std::uint8_t>(count);
    return 0;
}

// Shorthands: a plain write, a write wrapped in as_change, and a plain read of one register, each
// wrapped in exactly_four.
template <std::uint32_t reg>
constexpr setting_item::operation plain_write = exactly_four<write_value<reg>>;
template <std::uint32_t reg>
constexpr setting_item::operation reported_write = exactly_four<as_change<write_value<reg>>>;
template <std::uint32_t reg>
constexpr setting_item::operation plain_read = exactly_four<read_value<reg>>;

}  // namespace

const std::vector<setting_item>& profile_processing_items() {
    // Built once on the first call. Each entry holds an item number, its write operation and its
    // read operation.
    static const std::vector<setting_item> items = {
        {2, reported_write<sensor_registers::x_pitch>, plain_read<sensor_registers::x_pitch>},
        {5, plain_write<sensor_registers::gap_mode>, plain_read<sensor_registers::gap_mode>},
        {6, exactly_four<as_change<write_reversal<left_right_bit>>>,
         exactly_four<read_reversal<left_right_bit>>},
        {7, exactly_four<as_change<write_reversal<up_down_bit>>>,
         exactly_four<read_reversal<up_down_bit>>},
        {10, reported_write<sensor_registers::x_median>, plain_read<sensor_registers::x_median>},
        {11, plain_write<sensor_registers::x_average>, plain_read<sensor_registers::x_average>},
        {12, plain_write<sensor_registers::y_median>, plain_read<sensor_registers::y_median>},
        {13, plain_write<sensor_registers::y_average>, plain_read<sensor_registers::y_average>},
        {14, exactly_four<write_invalid_counts>, exactly_four<read_invalid_counts>},
    };
    return items;
}
