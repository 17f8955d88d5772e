// The caller's value buffer of one setting request.
#pragma once

#include <cstdint>
#include <cstring>

struct setting_value {
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;

    // The first four bytes as a u32 in the machine's byte order.
    std::uint32_t word() const {
        std::uint32_t value = 0;
        std::memcpy(&value, data, sizeof value);
        return value;
    }
    // Items that carry a small signed number use the first byte only.
    std::int8_t first_byte() const { return static_cast<std::int8_t>(data[0]); }
    void store(std::uint32_t value) const { std::memcpy(data, &value, sizeof value); }
};
