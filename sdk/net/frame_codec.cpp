/*
 * Builds and parses the fixed 11-byte command frames: a command byte, a big-endian register, a
 * big-endian value and CR LF. check_reply decodes a reply into frame_reply and judges it only by
 * its length and by the register it echoes.
 */
#include "sdk/net/frame_codec.h"

command_frame frame_codec::build_frame(std::uint8_t command, std::uint32_t reg,
                                       std::uint32_t value) {
    command_frame frame;
    frame.bytes.resize(frame_size);
    frame.bytes[0] = command;
    write_u32_be(reg, &frame.bytes[1]);
    write_u32_be(value, &frame.bytes[5]);
    frame.bytes[9] = 0x0D;
    frame.bytes[10] = 0x0A;
    frame.length = frame_size;
    return frame;
}

command_frame frame_codec::build_frame_split(std::uint8_t command, std::uint16_t high,
                                             std::uint16_t low, std::uint32_t value) {
    // Example: high 0x0001 and low 0x0040 give register 0x00010040.
    return build_frame(command, (std::uint32_t{high} << 16) | low, value);
}

void frame_codec::write_u32_be(std::uint32_t value, unsigned char* bytes) {
    bytes[0] = static_cast<unsigned char>(value >> 24);
    bytes[1] = static_cast<unsigned char>(value >> 16);
    bytes[2] = static_cast<unsigned char>(value >> 8);
    bytes[3] = static_cast<unsigned char>(value);
}

std::uint32_t frame_codec::read_u32_be(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

reply_check frame_codec::check_reply(const unsigned char* bytes, std::size_t count,
                                     std::uint32_t request_register, frame_reply* reply) {
    // The command byte and the trailing CR LF are not checked; only the length and the register
    // decide the result.
    if (count != frame_size) return reply_check::wrong_length;
    reply->command = bytes[0];
    reply->reg = read_u32_be(bytes + 1);
    reply->value = read_u32_be(bytes + 5);
    return reply->reg == request_register ? reply_check::ok : reply_check::wrong_register;
}
