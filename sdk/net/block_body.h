// Fixed-length bodies and payloads of the sensor's block commands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct block_body {
    static constexpr std::size_t identity_size = 512;
    static constexpr std::size_t record_size = 256;  // model record, mask areas, program half
    static constexpr std::size_t program_half_values = 64;

    // A body of body_size bytes that starts with the record's bytes and is zero after them;
    // a record longer than the body is cut.
    static std::vector<unsigned char> padded(const void* record, std::size_t size,
                                             std::size_t body_size);
    // Appends the 64 big-endian u32 of the last 256 bytes received for one half of a stored
    // program; false for fewer than 256 bytes.
    static bool append_program_half(const unsigned char* data, std::size_t size,
                                    std::vector<std::uint32_t>& out);
};
