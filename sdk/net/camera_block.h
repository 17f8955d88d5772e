// The block a sensor sends for one camera-image request: a header up to the first ',', the
// image (rows of 2048 gray bytes), a 6-byte gap, then a centre section laid out like a
// profile block's (15-byte lead-in, token, ',', n i32 centre values in 1/65536 row, 1024-byte
// info block, optionally n intensity bytes) and the terminator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct camera_block {
    static constexpr std::size_t columns = 2048;
    static constexpr std::size_t image_gap = 6;
    static constexpr std::size_t comma_offset = 22;    // from the end of the gap
    static constexpr std::size_t centres_offset = 23;  // from the end of the gap
    static constexpr std::size_t info_size = 1024;

    enum class status {
        image_only,  // no centre section was asked for or the expected length leaves none
        centres,     // image and centre section decoded
        malformed,   // no ',' before the centres, or the block ends inside them
    };

    // Camera rows the sensor can deliver; any other count is a malformed register.
    static bool valid_rows(std::uint32_t rows);
    // Length of an image block, or of one frame of a multiple-exposure block.
    static std::uint64_t expected_length(std::uint32_t rows, bool with_intensity);

    bool image_copied = false;
    std::vector<std::int32_t> centres;     // raw, 1/65536 row; n values when decoded
    std::vector<unsigned char> intensity;  // n bytes; 0 where the block carries none

    // Copies the image that follows the header into `image` (image_length bytes) when the
    // block holds all of it. The centre section is read when `want_centres` and the
    // expected length leaves more than 4n bytes after the image; the position of the
    // section follows from what was actually copied.
    static status decode(const unsigned char* data, std::size_t size, std::size_t image_length,
                         std::uint64_t expected, std::uint32_t n, bool want_centres,
                         unsigned char* image, camera_block& out);
};
