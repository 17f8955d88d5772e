/*
 * Reads the 20-byte little-endian record at the start of an information block into frame_info; any
 * other length or a null pointer leaves out untouched.
 */
#include "sdk/net/frame_info.h"

namespace {
std::uint32_t read_u32_le(const unsigned char* bytes) {
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}
}  // namespace

void decode_frame_info(frame_info& out, const unsigned char* data, int length) {
    if (data == nullptr || length != info_block_size) return;
    out.word0 = read_u32_le(data);
    out.word1 = read_u32_le(data + 4);
    out.encoder = read_u32_le(data + 8);
    out.timestamp = std::uint64_t{read_u32_le(data + 12)} << 32 | read_u32_le(data + 16);
}
