// The profile information record of a batch profile or a streamed frame.
#include <cstdint>
#include <vector>

#include "sdk/net/frame_info.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<unsigned char> block(data, data + size);
    frame_info info;
    decode_frame_info(info, block.data(), static_cast<int>(block.size()));
    return 0;
}
