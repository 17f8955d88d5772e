// The camera-image block: image, gap and centre section.
#include <cstdint>
#include <vector>

#include "fuzz/camera_fuzz_options.h"
#include "sdk/net/camera_block.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The first byte chooses rows, intensity, the flag and frames; the rest is the block itself.
    const camera_fuzz_options options = camera_fuzz_options::from(data[0]);
    const std::vector<unsigned char> block(data + 1, data + size);  // exactly sized
    // Sized from the chosen rows, e.g. 128 times camera_block::columns, so decode is given this
    // buffer's size and the length those options expect.
    std::vector<unsigned char> image(options.rows * camera_block::columns);
    camera_block decoded;
    camera_block::decode(block.data(), block.size(), image.size(),
                         camera_block::expected_length(options.rows, options.with_intensity),
                         camera_block::columns, options.flag, image.data(), decoded);
    return 0;
}
