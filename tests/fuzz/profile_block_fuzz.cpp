// The profile block of the command connection.
#include <cstdint>
#include <vector>

#include "sdk/net/profile_block.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<unsigned char> block(data, data + size);  // exactly sized
    profile_block decoded;  // fresh per input: a crash reproduces from its input alone
    profile_block::decode(block.data(), block.size(), decoded);
    return 0;
}
