/*
 * Decodes a profile block. The size and token are checked first; then the column values, and the
 * intensity bytes when the block is long enough, are copied into out.
 */
#include "sdk/net/profile_block.h"

#include <algorithm>

#include "sdk/net/byte_order.h"

namespace {

bool token_ok(const unsigned char* data) {
    const unsigned char* token = data + profile_block::token_offset;
    return token[0] == 'a' && token[1] == 'l' && (token[6] == '3' || token[6] == '2') &&
           token[7] == ',';
}

}  // namespace

bool profile_block::decode(const unsigned char* data, std::size_t size, profile_block& out) {
    // The size test runs first, so token_ok never reads past a short buffer.
    if (size < min_size || !token_ok(data)) return false;
    for (std::size_t column = 0; column < column_count; ++column)
        out.values[column] = byte_order::read_u32_le(data + values_offset + 4 * column);
    // A block of min_size, 9254 bytes, has no intensity; one needs more than 9239 + 2048 = 11287.
    out.has_intensity = size > intensity_offset + column_count;
    if (out.has_intensity)
        std::copy_n(data + intensity_offset, column_count, out.intensity.begin());
    return true;
}
