/*
 * Tests calibration_body's conversions between wire bytes and doubles. encode_block packs 32
 * doubles into a 256-byte big-endian payload. decode_table transposes a whole-table body into 2048
 * rows of 10, and append_block appends one block's 32 values in wire order. Bodies come from
 * emulator::calibration_table, so both directions are checked against the emulator's own layout.
 * Bodies of the wrong size are refused, and the output is left as it was.
 */
#include "sdk/net/calibration_body.h"

#include <gtest/gtest.h>

#include <vector>

#include "emulator/calibration_table.h"

namespace {

// Every element distinct, so that a transposed or shifted read shows.
emulator::calibration_table numbered_table() {
    std::vector<double> flat(emulator::calibration_table::values);
    // Values of the form i + 0.25 are exact in binary, so EXPECT_EQ can compare the doubles
    // exactly.
    for (std::size_t i = 0; i < flat.size(); ++i) flat[i] = static_cast<double>(i) + 0.25;
    return emulator::calibration_table(flat);
}

TEST(CalibrationBody, SendsDoublesMostSignificantByteFirst) {
    std::vector<double> values(calibration_body::block_values, 0.0);
    values[0] = 1.0;
    values[1] = -2.5;
    const std::vector<unsigned char> payload = calibration_body::encode_block(values.data());
    ASSERT_EQ(payload.size(), 256u);
    // In IEEE-754, 1.0 is 0x3FF0000000000000 and -2.5 is 0xC004000000000000. Matching these byte
    // for byte shows the most significant byte goes first.
    const std::vector<unsigned char> one = {0x3F, 0xF0, 0, 0, 0, 0, 0, 0};
    const std::vector<unsigned char> minus_two_and_a_half = {0xC0, 0x04, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<unsigned char>(payload.begin(), payload.begin() + 8), one);
    EXPECT_EQ(std::vector<unsigned char>(payload.begin() + 8, payload.begin() + 16),
              minus_two_and_a_half);
}

TEST(CalibrationBody, TransposesTheWholeTableIntoRowsOfTenCoefficients) {
    const emulator::calibration_table table = numbered_table();
    const emulator::bytes body = table.whole();
    calibration_body::table out;
    ASSERT_TRUE(calibration_body::decode_table(body.data(), body.size(), out));
    ASSERT_EQ(out.size(), 2048u);
    EXPECT_EQ(out[1][0], table.flat()[1]);
    EXPECT_EQ(out[0][1], table.flat()[2048]);
    for (std::size_t k = 0; k < 2048; ++k) {
        ASSERT_EQ(out[k].size(), 10u);
        for (std::size_t j = 0; j < 10; ++j) ASSERT_EQ(out[k][j], table.flat()[j * 2048 + k]);
    }
}

TEST(CalibrationBody, RefusesAWholeTableOfAnyOtherLength) {
    const emulator::bytes body = numbered_table().whole();
    // The cases are one byte short, one byte over, and empty. Only exactly 163840 bytes, which is
    // 20480 doubles, are accepted.
    for (const std::size_t size : {std::size_t{163839}, std::size_t{163841}, std::size_t{0}}) {
        emulator::bytes other(body.begin(), body.begin() + std::min(size, body.size()));
        other.resize(size, 0);
        // Prefilling out shows that a refused decode leaves it unchanged.
        calibration_body::table out = {{42.0}};
        EXPECT_FALSE(calibration_body::decode_table(other.data(), other.size(), out)) << size;
        EXPECT_EQ(out, calibration_body::table({{42.0}})) << size;
    }
}

TEST(CalibrationBody, ReadsBlocksInFlatWireOrder) {
    const emulator::calibration_table table = numbered_table();
    std::vector<double> out;
    // Blocks 0 and 1 give flat values 0 to 63, and block 639 gives the last 32, so block b holds
    // flat[b*32] to flat[b*32+31].
    for (const int b : {0, 1, 639}) {
        const emulator::bytes block = table.block(b);
        ASSERT_TRUE(calibration_body::append_block(block.data(), block.size(), out));
    }
    ASSERT_EQ(out.size(), 96u);
    const auto& flat = table.flat();
    EXPECT_EQ(std::vector<double>(out.begin(), out.begin() + 64),
              std::vector<double>(flat.begin(), flat.begin() + 64));
    EXPECT_EQ(std::vector<double>(out.begin() + 64, out.end()),
              std::vector<double>(flat.end() - 32, flat.end()));
}

TEST(CalibrationBody, SkipsABlockBodyThatIsNot256Bytes) {
    const emulator::bytes block = numbered_table().block(3);
    std::vector<double> out;
    // Passing 255 as the length of a full block is enough for it to be refused.
    EXPECT_FALSE(calibration_body::append_block(block.data(), 255, out));
    EXPECT_TRUE(out.empty());
}

TEST(CalibrationBody, EncodesABlockTheSensorStoresUnchanged) {
    std::vector<double> values(calibration_body::block_values);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = 1.0 / (static_cast<double>(i) + 3.0);
    emulator::calibration_table table = numbered_table();
    const std::vector<unsigned char> payload = calibration_body::encode_block(values.data());
    // Block 5 covers flat positions 160 to 191, and the encoded payload must land there unchanged.
    table.store_block(5, payload.data());
    EXPECT_EQ(std::vector<double>(table.flat().begin() + 160, table.flat().begin() + 192), values);
}

}  // namespace
