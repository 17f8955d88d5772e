// The 11-byte command frame of the command connection and its reply, both big-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One command frame as it goes on the wire.
struct command_frame {
    std::vector<unsigned char> bytes;
    std::uint32_t length = 0;
};

// The fields of an 11-byte reply.
struct frame_reply {
    std::uint8_t command = 0;
    std::uint32_t reg = 0;
    std::uint32_t value = 0;
};

enum class reply_check { ok, wrong_length, wrong_register };

class frame_codec {
  public:
    static constexpr std::size_t frame_size = 11;

    static command_frame build_frame(std::uint8_t command, std::uint32_t reg, std::uint32_t value);
    // The register field given as two 16-bit halves.
    static command_frame build_frame_split(std::uint8_t command, std::uint16_t high,
                                           std::uint16_t low, std::uint32_t value);
    static void write_u32_be(std::uint32_t value, unsigned char* bytes);
    static std::uint32_t read_u32_be(const unsigned char* bytes);

    // Checks a reply to a request for `request_register`. The fields are decoded whenever
    // the reply has the right length, also when it names another register.
    static reply_check check_reply(const unsigned char* bytes, std::size_t count,
                                   std::uint32_t request_register, frame_reply* reply);
};
