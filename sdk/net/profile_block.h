// The block a sensor sends for one profile request on the command connection: a 15-byte
// lead-in, a section token and ',', 2048 little-endian u32 column values, a 1024-byte info
// block, optionally 2048 intensity bytes, and the terminator.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct profile_block {
    static constexpr std::size_t column_count = 2048;
    static constexpr std::size_t token_offset = 15;
    static constexpr std::size_t values_offset = 23;
    static constexpr std::size_t info_offset = values_offset + 4 * column_count;  // 8215
    static constexpr std::size_t info_size = 1024;
    static constexpr std::size_t intensity_offset = info_offset + info_size;  // 9239
    static constexpr std::size_t terminator_size = 15;
    // Lead-in, token, values, info block and terminator; anything shorter is refused.
    static constexpr std::size_t min_size = intensity_offset + terminator_size;

    std::array<std::uint32_t, column_count> values{};
    bool has_intensity = false;
    std::array<unsigned char, column_count> intensity{};

    // False for a block whose token or comma is wrong or that is shorter than min_size.
    // Only bytes 15 and 16 ('a', 'l') and 21 ('3' or '2') of the token are looked at, so
    // "algdat3" and "algdat2" both pass. The intensity is taken when the block runs past it.
    static bool decode(const unsigned char* data, std::size_t size, profile_block& out);
};
