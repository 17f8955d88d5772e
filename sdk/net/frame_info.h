// The little-endian record at the head of each profile's 1024-byte information block.
#pragma once

#include <cstdint>

#pragma pack(push, 1)
struct frame_info {
    std::uint32_t word0 = 0;  // frame number
    std::uint32_t word1 = 0;
    std::uint32_t encoder = 0;
    std::uint64_t timestamp = 0;
};
#pragma pack(pop)

constexpr int frame_info_size = 20;
constexpr int info_block_size = 1024;
static_assert(sizeof(frame_info) == frame_info_size, "the info record mirrors the wire");

// Fills `out` only from a whole information block (info_block_size bytes). The time stamp
// travels as two little-endian halves, the high half first.
void decode_frame_info(frame_info& out, const unsigned char* data, int length);
