// The block a sensor sends for one multiple-exposure capture: a 24-byte lead-in, then per
// frame its image (rows of 2048 bytes), a 29-byte gap, 2048 i32 centre values in 1/65536
// row, a 1024-byte info block, optionally 2048 intensity bytes and a 23-byte trailer; a
// further 4 bytes precede every image after the first. The block ends in ",end\r\n".
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct multi_exposure_block {
    static constexpr std::size_t columns = 2048;
    static constexpr std::size_t lead_in = 24;
    static constexpr std::size_t after_image = 29;
    static constexpr std::size_t info_size = 1024;
    static constexpr std::size_t trailer = 23;
    static constexpr std::size_t before_image = 4;
    // Register 238 counts the exposures after the first; more than this is a bad register.
    static constexpr std::uint32_t max_additional_exposures = 16;

    std::vector<std::vector<unsigned char>> images;
    std::vector<std::vector<int>> centres;                // raw, 1/65536 row
    std::vector<std::vector<unsigned char>> intensities;  // empty without intensity

    // Bytes the block must hold for `frames` frames, up to the last frame's last section.
    static std::uint64_t required_size(std::uint32_t rows, std::uint32_t frames,
                                       bool with_intensity);
    // False, leaving `out` untouched, for rows other than a camera's, for 0 frames or more
    // than max_additional_exposures + 1, and for a block shorter than its frames.
    static bool decode(const unsigned char* data, std::size_t size, std::uint32_t rows,
                       std::uint32_t frames, bool with_intensity, multi_exposure_block& out);
};
