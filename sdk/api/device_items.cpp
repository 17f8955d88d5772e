/*
 * Builds the table of device items that carry the sensor's network address, mask and gateway as
 * four bytes each. Writers pack the bytes, most significant first, into one register word and then
 * write the apply register, so each address change is applied at once. Item 7 only applies and has
 * no reader. The table is built once, on first call.
 */
#include "sdk/api/device_items.h"

#include <cstdint>

#include "sdk/api/device_ops.h"
#include "sdk/net/kit_pauses.h"
#include "sdk/net/sensor_registers.h"

namespace {

// The four value bytes, most significant first, as the dotted form reads them.
std::uint32_t packed(setting_value value) {
    // For example, the bytes 192, 168, 0, 10 pack to 0xC0A8000A.
    return static_cast<std::uint32_t>(value.data[0]) << 24 |
           static_cast<std::uint32_t>(value.data[1]) << 16 |
           static_cast<std::uint32_t>(value.data[2]) << 8 | value.data[3];
}

void unpack(std::uint32_t word, setting_value value) {
    value.data[0] = static_cast<std::uint8_t>(word >> 24);
    value.data[1] = static_cast<std::uint8_t>(word >> 16);
    value.data[2] = static_cast<std::uint8_t>(word >> 8);
    value.data[3] = static_cast<std::uint8_t>(word);
}

int apply_network(device_ops& ops, setting_value) {
    return ops.write_register(sensor_registers::apply_network, 1, kit_pauses.network_apply);
}

template <std::uint32_t reg>
int write_address(device_ops& ops, setting_value value) {
    // A failed register write returns before the apply, so the network is not applied after it.
    if (const int code = ops.write_register(reg, packed(value))) return code;
    return apply_network(ops, value);
}

// A failed read leaves 0.0.0.0 rather than the caller's bytes.
template <std::uint32_t reg>
int read_address(device_ops& ops, setting_value value) {
    std::uint32_t word = 0;
    const int code = ops.read_register(reg, word);
    unpack(code == 0 ? word : 0, value);
    return code;
}

}  // namespace

const std::vector<setting_item>& device_items() {
    static const std::vector<setting_item> items = {
        {4, write_address<sensor_registers::ip_address>,
         read_address<sensor_registers::ip_address>},
        {5, write_address<sensor_registers::subnet_mask>,
         read_address<sensor_registers::subnet_mask>},
        {6, write_address<sensor_registers::gateway>, read_address<sensor_registers::gateway>},
        {7, apply_network, nullptr},
    };
    return items;
}
