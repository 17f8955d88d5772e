/*
 * Decodes a camera-image block in steps. It skips the header up to the first comma and copies the
 * image when it fits. It then locates the centre section relative to where the image actually
 * ended and reads n centres plus optional intensities.
 */
#include "sdk/net/camera_block.h"

#include <algorithm>

#include "sdk/net/byte_order.h"

namespace {
constexpr std::uint64_t frame_fixed = 9216;
constexpr std::uint64_t frame_intensity = 2048;
}  // namespace

bool camera_block::valid_rows(std::uint32_t rows) {
    return rows == 128 || rows == 256 || rows == 512 || rows == 1024;
}

// Example: 256 rows with intensities give 256 * 2048 + 9216 + 2048 = 535552 bytes.
std::uint64_t camera_block::expected_length(std::uint32_t rows, bool with_intensity) {
    return std::uint64_t{rows} * columns + frame_fixed + (with_intensity ? frame_intensity : 0);
}

camera_block::status camera_block::decode(const unsigned char* data, std::size_t size,
                                          std::size_t image_length, std::uint64_t expected,
                                          std::uint32_t n, bool want_centres, unsigned char* image,
                                          camera_block& out) {
    const unsigned char* comma = std::find(data, data + size, ',');
    // Without a comma, the image is taken to start at byte 0.
    std::size_t p = comma == data + size ? 0 : static_cast<std::size_t>(comma - data) + 1;

    // p never exceeds size, so the subtraction cannot wrap.
    out.image_copied = image_length <= size - p;
    if (out.image_copied) {
        std::copy_n(data + p, image_length, image);
        p += image_length;
    }

    const std::uint64_t w = p + image_gap;
    const std::uint64_t centre_bytes = 4 * std::uint64_t{n};
    // Example: if n is 2048, the expected length must extend more than 8192 bytes beyond w before
    // centres are read.
    if (!want_centres || expected <= w || expected - w <= centre_bytes) return status::image_only;

    const std::uint64_t centres_at = w + centres_offset;
    if (centres_at + centre_bytes > size || data[w + comma_offset] != ',') return status::malformed;

    out.centres.resize(n);
    for (std::uint32_t j = 0; j < n; ++j)
        out.centres[j] =
            static_cast<std::int32_t>(byte_order::read_u32_le(data + centres_at + 4 * j));

    out.intensity.assign(n, 0);
    const std::uint64_t intensity_at = centres_at + centre_bytes + info_size;
    // Otherwise the intensities stay all zero.
    if (intensity_at + n < size) std::copy_n(data + intensity_at, n, out.intensity.begin());
    return status::centres;
}
