// The raw reply to a read of the IO status register, taken apart without byte swapping.
#pragma once

#include <cstdint>
#include <vector>

class io_status_reply {
  public:
    // True for an 11-byte reply: `word` gets bytes 1 (low) and 2 (high), `value` bytes 5 to
    // 8, lowest first. Any other length leaves both untouched.
    static bool decode(const std::vector<unsigned char>& reply, std::uint16_t* word,
                       std::uint32_t* value);
};
