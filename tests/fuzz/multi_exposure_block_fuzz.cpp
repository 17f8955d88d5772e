// The multiple-exposure block: several images with their centres and info blocks.
#include <cstdint>
#include <vector>

#include "fuzz/camera_fuzz_options.h"
#include "sdk/net/multi_exposure_block.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const camera_fuzz_options options = camera_fuzz_options::from(data[0]);
    const std::vector<unsigned char> block(data + 1, data + size);  // exactly sized
    multi_exposure_block decoded;
    multi_exposure_block::decode(block.data(), block.size(), options.rows, options.frames,
                                 options.with_intensity, decoded);
    return 0;
}
