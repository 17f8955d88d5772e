/*
 * Checks the reply's length and builds two little-endian fields from fixed byte offsets. Bytes 0,
 * 3, 4, 9 and 10 are never read.
 */
#include "sdk/api/io_status_reply.h"

namespace {
constexpr std::size_t reply_size = 11;
}

bool io_status_reply::decode(const std::vector<unsigned char>& reply, std::uint16_t* word,
                             std::uint32_t* value) {
    // Only the length is checked. For example, reply[1] = 0x34 and reply[2] = 0x12 give word
    // 0x1234.
    if (reply.size() != reply_size) return false;
    *word = static_cast<std::uint16_t>(reply[1] | reply[2] << 8);
    *value = static_cast<std::uint32_t>(reply[5]) | static_cast<std::uint32_t>(reply[6]) << 8 |
             static_cast<std::uint32_t>(reply[7]) << 16 |
             static_cast<std::uint32_t>(reply[8]) << 24;
    return true;
}
