/*
 * Checks the 11-byte command frame codec: a command byte, a big-endian register word, a big-endian
 * value word and CR LF. It also covers the split form that fills the register word from two 16-bit
 * halves, the big-endian word helpers, and the reply check, which accepts only 11 bytes that echo
 * the requested register.
 */
#include "sdk/net/frame_codec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using bytes = std::vector<unsigned char>;

// Worked case: register (3 << 16) | 256 is 0x00030100, so its wire bytes read 0, 3, 1, 0. The
// all-ones words show that no byte is sign-extended or cut.
TEST(FrameCodec, BuildsCommandRegisterAndValueBigEndianThenCrLf) {
    const struct {
        std::uint8_t command;
        std::uint32_t reg;
        std::uint32_t value;
        bytes wire;
    } cases[] = {
        // A read carries the caller's value word unchanged.
        {0xA1, 5, 0x12345678, {0xA1, 0, 0, 0, 5, 0x12, 0x34, 0x56, 0x78, 0x0D, 0x0A}},
        {0xA0, 2, 1, {0xA0, 0, 0, 0, 2, 0, 0, 0, 1, 0x0D, 0x0A}},
        // Block command: sub-address in the high half, length in the low half.
        {0xB0, (3u << 16) | 256, 0, {0xB0, 0, 3, 1, 0, 0, 0, 0, 0, 0x0D, 0x0A}},
        {0xA1,
         0xFFFFFFFF,
         0xFFFFFFFF,
         {0xA1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x0D, 0x0A}},
    };
    for (const auto& c : cases) {
        const command_frame frame = frame_codec::build_frame(c.command, c.reg, c.value);
        EXPECT_EQ(frame.bytes, c.wire) << c.reg;
        EXPECT_EQ(frame.length, 11u);
    }
}

TEST(FrameCodec, SplitFormPutsTheHalvesInTheRegisterField) {
    // 0x0102 fills the high half of the register word and 0xA0B0 the low half, giving register
    // bytes 01 02 A0 B0.
    const command_frame frame = frame_codec::build_frame_split(0xA8, 0x0102, 0xA0B0, 7);
    EXPECT_EQ(frame.bytes, (bytes{0xA8, 0x01, 0x02, 0xA0, 0xB0, 0, 0, 0, 7, 0x0D, 0x0A}));
}

TEST(FrameCodec, BigEndianWordsRoundTripWithUnsignedBytes) {
    // 0x80 and 0x80000000 set a byte's top bit, which a signed byte read would turn into a wrong
    // word.
    for (const std::uint32_t value : {0u, 1u, 0x80u, 0xFF00u, 0x80000000u, 0xDEADBEEFu}) {
        unsigned char word[4];
        frame_codec::write_u32_be(value, word);
        EXPECT_EQ(word[0], value >> 24);
        EXPECT_EQ(word[3], value & 0xFF);
        EXPECT_EQ(frame_codec::read_u32_be(word), value);
    }
}

// The echo's value bytes 00 00 01 2C decode to 300. A wrong register still reports the reply's
// register and value, while a wrong length, 12 bytes included, leaves both at 0.
TEST(FrameCodec, ReplyCheckNeedsElevenBytesAndTheRequestedRegister) {
    const bytes echo{0xA1, 0, 0, 0, 5, 0, 0, 0x01, 0x2C, 0xFF, 0xFF};
    const bytes other{0xA1, 0, 0, 0, 6, 0, 0, 0, 9, 0x0D, 0x0A};
    const struct {
        bytes reply;
        std::size_t count;
        reply_check check;
        std::uint32_t reg;
        std::uint32_t value;
    } cases[] = {
        {echo, 11, reply_check::ok, 5, 300},  // trailing bytes are not examined
        {other, 11, reply_check::wrong_register, 6, 9},
        {echo, 10, reply_check::wrong_length, 0, 0},
        {echo, 1, reply_check::wrong_length, 0, 0},
        {bytes(12, 0), 12, reply_check::wrong_length, 0, 0},
    };
    for (const auto& c : cases) {
        frame_reply reply;
        EXPECT_EQ(frame_codec::check_reply(c.reply.data(), c.count, 5, &reply), c.check) << c.count;
        EXPECT_EQ(reply.reg, c.reg);
        EXPECT_EQ(reply.value, c.value);
    }
}

}  // namespace
