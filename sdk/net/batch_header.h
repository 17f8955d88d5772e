// The big-endian header that the sensor sends ahead of every batch data block.
#pragma once

#include <cstdint>

#pragma pack(push, 1)
struct batch_header {
    std::uint32_t current_batch_no = 0;  // newest batch
    std::uint16_t current_batch_profiles = 0;
    std::uint32_t oldest_batch_no = 0;  // oldest batch the sensor still keeps
    std::uint16_t oldest_batch_profiles = 0;
    std::uint32_t batch_no = 0;  // batch of this block
    std::uint16_t batch_profiles = 0;
    std::uint16_t top_profile_no = 0;  // position within the batch of the block's first profile
    std::uint16_t profile_count = 0;   // profiles in this block
    std::uint8_t reserved = 0;
    std::uint8_t committed = 0;      // 1: the batch's measurement has finished
    std::uint8_t has_intensity = 0;  // non-zero: every profile record carries intensities
    std::uint16_t point_count = 0;
    std::uint16_t warning_count = 0;
};
#pragma pack(pop)

constexpr int batch_header_size = 29;
static_assert(sizeof(batch_header) == batch_header_size, "the header record mirrors the wire");

// Longest header body the kit accepts; the fields take the first batch_header_size bytes.
constexpr int batch_header_max_size = 64;

// Whether register 278 announces a header body that the decoder can read.
bool is_batch_header_length(std::uint32_t length);

// Fills `out` only from a header body of batch_header_size to batch_header_max_size bytes.
void decode_batch_header(batch_header& out, const unsigned char* data, int length);
