/*
 * Builds fixed-length command bodies by copying a record and zero-filling the rest. It also
 * decodes the 64 big-endian words from the tail of a stored-program reply.
 */
#include "sdk/net/block_body.h"

#include <algorithm>

#include "sdk/net/byte_order.h"

std::vector<unsigned char> block_body::padded(const void* record, std::size_t size,
                                              std::size_t body_size) {
    std::vector<unsigned char> body(body_size, 0);
    const auto* bytes = static_cast<const unsigned char*>(record);
    // A shorter record leaves zeros after it, and a longer one is truncated to body_size.
    std::copy_n(bytes, std::min(size, body_size), body.begin());
    return body;
}

bool block_body::append_program_half(const unsigned char* data, std::size_t size,
                                     std::vector<std::uint32_t>& out) {
    if (size < record_size) return false;
    // Only the final 256 bytes are read. For example, a 300-byte reply starts its values at byte
    // 44.
    const unsigned char* half = data + size - record_size;
    for (std::size_t i = 0; i < program_half_values; ++i)
        out.push_back(byte_order::read_u32_be(half + 4 * i));
    return true;
}
