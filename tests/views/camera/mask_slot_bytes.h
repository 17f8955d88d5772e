// Mask-area blocks written by hand: 16-byte slots, each field low byte first.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace mask_slot_bytes {

using wire = std::vector<std::uint8_t>;

inline wire slot(const std::vector<std::uint16_t>& fields) {
    wire bytes;
    for (std::uint16_t f : fields) {
        bytes.push_back(static_cast<std::uint8_t>(f & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(f >> 8));
    }
    return bytes;
}

// `block` with each (index, bytes) written over slot `index`.
template <typename Block>
Block with_slots(Block block, const std::vector<std::pair<int, wire>>& filled) {
    for (const auto& [index, bytes] : filled)
        std::copy(bytes.begin(), bytes.end(), block.begin() + 16 * index);
    return block;
}

}  // namespace mask_slot_bytes
