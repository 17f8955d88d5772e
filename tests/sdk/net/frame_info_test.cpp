/*
 * Checks that decode_frame_info reads a sensor's information block: three little-endian 32-bit
 * words, then a 64-bit time stamp stored as two little-endian halves with the high half first. It
 * also checks that nothing is decoded unless the block is non-null and exactly 1024 bytes long.
 */
#include "sdk/net/frame_info.h"

#include <gtest/gtest.h>

#include "support/batch_wire.h"

namespace {

// Builds the information block for the given fields through the shared wire helper, at the 1024
// bytes the decoder accepts.
batch_wire::bytes info_block_of(std::uint32_t word0, std::uint32_t word1, std::uint32_t encoder,
                                std::uint64_t timestamp) {
    batch_wire::profile p;
    p.word0 = word0;
    p.word1 = word1;
    p.encoder = encoder;
    p.timestamp = timestamp;
    batch_wire::bytes block;
    batch_wire::put_info_block(block, p);
    return block;
}

// The record is packed: its fields are compared by value (unary +), never bound by reference.
TEST(FrameInfo, DecodesLittleEndianWordsAndTheTimeStampHighHalfFirst) {
    const auto block = info_block_of(0x04030201, 0x08070605, 0x0C0B0A09, 0);
    auto wire = block;
    // Placed at offset 12, high half 1 followed by low half 2 give 0x0000000100000002.
    const unsigned char stamp[] = {0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00};
    std::copy(std::begin(stamp), std::end(stamp), wire.begin() + 12);

    frame_info info;
    decode_frame_info(info, wire.data(), static_cast<int>(wire.size()));

    EXPECT_EQ(+info.word0, 0x04030201u);
    EXPECT_EQ(+info.word1, 0x08070605u);
    EXPECT_EQ(+info.encoder, 0x0C0B0A09u);
    EXPECT_EQ(+info.timestamp, 0x0000000100000002ull);
}

TEST(FrameInfo, KeepsBothHalvesOfALargeTimeStamp) {
    const auto block = info_block_of(1, 2, 3, 0xFEDCBA9876543210ull);
    frame_info info;
    decode_frame_info(info, block.data(), static_cast<int>(block.size()));
    EXPECT_EQ(+info.timestamp, 0xFEDCBA9876543210ull);
}

TEST(FrameInfo, DecodesOnlyAWholeInformationBlock) {
    const auto block = info_block_of(42, 0, 0, 0);
    // Lengths around 1024, zero and a negative one must all leave the preset word0 of 7 untouched.
    const int lengths[] = {0, 20, 1023, 1025, -1024};
    for (int length : lengths) {
        SCOPED_TRACE(length);
        frame_info info;
        info.word0 = 7;
        decode_frame_info(info, block.data(), length);
        EXPECT_EQ(+info.word0, 7u);
    }
    frame_info info;
    decode_frame_info(info, nullptr, 1024);
    EXPECT_EQ(+info.word0, 0u);
    decode_frame_info(info, block.data(), 1024);
    EXPECT_EQ(+info.word0, 42u);
}

}  // namespace
