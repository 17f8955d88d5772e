/*
 * Sizes and unpacks a multiple-exposure block. required_size adds up the lead-in, each frame's
 * sections and the 27 bytes between frames. decode checks the block against that size before it
 * walks the same layout frame by frame, so no read goes past the end of the data.
 */
#include "sdk/net/multi_exposure_block.h"

#include <algorithm>

#include "sdk/net/byte_order.h"
#include "sdk/net/camera_block.h"

namespace {

// With 1024 rows and no intensity a frame takes 1024*2048 + 29 + 8192 + 1024 = 2106397 bytes.
std::uint64_t frame_sections(std::uint32_t rows, bool with_intensity) {
    using block = multi_exposure_block;
    return std::uint64_t{rows} * block::columns + block::after_image + 4 * block::columns +
           block::info_size + (with_intensity ? block::columns : 0);
}

}  // namespace

std::uint64_t multi_exposure_block::required_size(std::uint32_t rows, std::uint32_t frames,
                                                  bool with_intensity) {
    // With no frames only the lead-in is needed, and returning here keeps frames - 1 from wrapping
    // around.
    if (frames == 0) return lead_in;
    // Two frames with 1024 rows and no intensity need 24 + 2*2106397 + 27 = 4212845 bytes.
    return lead_in + frames * frame_sections(rows, with_intensity) +
           (frames - 1) * std::uint64_t{trailer + before_image};
}

bool multi_exposure_block::decode(const unsigned char* data, std::size_t size, std::uint32_t rows,
                                  std::uint32_t frames, bool with_intensity,
                                  multi_exposure_block& out) {
    // Every check comes before out is touched, so a refused block leaves out as it was.
    if (!camera_block::valid_rows(rows) || frames == 0 || frames > max_additional_exposures + 1 ||
        required_size(rows, frames, with_intensity) > size)
        return false;
    const std::size_t image_size = std::size_t{rows} * columns;
    out.images.assign(frames, std::vector<unsigned char>(image_size, 0));
    out.centres.assign(frames, std::vector<int>(columns, 0));
    // Cleared without intensity, so a reused out keeps no intensities from an earlier block.
    out.intensities.clear();
    if (with_intensity) out.intensities.assign(frames, std::vector<unsigned char>(columns, 0));

    std::size_t at = lead_in;
    for (std::uint32_t f = 0; f < frames; ++f) {
        // A later frame skips the previous frame's trailer and its own 4-byte prefix; the last
        // trailer is never read.
        if (f > 0) at += trailer + before_image;
        std::copy_n(data + at, image_size, out.images[f].begin());
        at += image_size + after_image;
        for (std::size_t j = 0; j < columns; ++j)
            out.centres[f][j] =
                static_cast<std::int32_t>(byte_order::read_u32_le(data + at + 4 * j));
        at += 4 * columns + info_size;
        if (with_intensity) {
            std::copy_n(data + at, columns, out.intensities[f].begin());
            at += columns;
        }
    }
    return true;
}
