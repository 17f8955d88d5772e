// The 11-byte reply check: the first four bytes name the requested register, the rest is
// what the sensor answered.
#include <cstdint>
#include <cstring>
#include <vector>

#include "sdk/net/frame_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    std::uint32_t request_register;
    std::memcpy(&request_register, data, 4);
    // An exactly sized copy, so a read past the reply is caught.
    const std::vector<unsigned char> reply(data + 4, data + size);
    frame_reply decoded;
    frame_codec::check_reply(reply.data(), reply.size(), request_register, &decoded);
    return 0;
}
