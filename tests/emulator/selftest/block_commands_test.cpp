// Block commands 162 to 178: bodies, payloads and what they change on the sensor.
#include <cstring>

#include "raw_client.h"

namespace selftest {
namespace {

using emulator_block_commands = sensor_test;

// Receives exactly the body that follows a block command's reply. Callers check its size, so a
// short or missing body shows up as a size mismatch rather than as a misread field.
bytes body_of(raw_client& client, std::size_t size) { return client.receive(size); }

TEST_F(emulator_block_commands, ModelRecordIsPackedLittleEndianInA256ByteBody) {
    emulator::laser_model model;
    model.head_model = "HEAD-16-CHARS-XY";
    model.x_b = 1.5;
    model.z_ref = 0x01020304;
    sensor.state().set_laser_model(model);
    auto client = connect();
    const bytes reply = exchange(*client, 176, 0, 0);
    EXPECT_EQ(reply_register(reply), 0u);
    const bytes body = body_of(*client, 256);
    ASSERT_EQ(body.size(), 256u);
    EXPECT_EQ(std::string(body.begin(), body.begin() + 4), "TR-H");
    EXPECT_EQ(std::string(body.begin() + 4, body.begin() + 20), "HEAD-16-CHARS-XY");
    // The model name is read as a C string from offset 20, so this passes only if a zero byte ends
    // "CVL100".
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&body[20])), "CVL100");
    const bytes x_b = {0, 0, 0, 0, 0, 0, 0xF8, 0x3F};  // 1.5, least significant byte first
    EXPECT_TRUE(std::equal(x_b.begin(), x_b.end(), body.begin() + 44));
    // z_ref = 0x01020304 arrives as 4, 3, 2, 1, which is little-endian like x_b.
    EXPECT_EQ((bytes{body[76], body[77], body[78], body[79]}), (bytes{4, 3, 2, 1}));
    EXPECT_EQ(body[80], 0x0D);
    EXPECT_EQ(body[81], 0x0A);
    // The record ends with CR LF at bytes 80 and 81, and every byte from 82 to 255 is zero
    // padding.
    EXPECT_TRUE(std::all_of(body.begin() + 82, body.end(), [](std::uint8_t b) { return b == 0; }));
    EXPECT_TRUE(client->silent_for(50)) << "nothing beyond the body";
}

TEST_F(emulator_block_commands, ModelWriteIsWhatTheNextReadReturns) {
    auto client = connect();
    emulator::laser_model written;
    written.model_name = "WRITTEN";
    written.z_ref = 70000;
    bytes payload = written.encode();
    // The block is padded to 256 bytes on the wire, yet model_record() must equal the unpadded
    // encoding.
    payload.resize(256, 0);
    exchange(*client, 175, 0x00000100, 0, payload);
    EXPECT_EQ(sensor.state().model_record(), written.encode());
    exchange(*client, 176, 0, 0);
    const bytes body = body_of(*client, 256);
    // Only the first 82 bytes are compared: the record up to its CR LF, as the previous test lays
    // it out.
    EXPECT_TRUE(std::equal(body.begin(), body.begin() + 82, written.encode().begin()));
    EXPECT_EQ(sensor.state().get_laser_model().z_ref, 70000);
}

TEST_F(emulator_block_commands, CalibrationTableIsTenRunsOfBigEndianDoubles) {
    // The values run coefficient by coefficient, so value k × 2048 + c is coefficient k of column
    // c. The 20480 values fill ten runs, and the body holds 20480 × 8 = 163840 bytes.
    std::vector<double> flat(emulator::calibration_table::values, 0.0);
    flat[0] = 1.0;          // coefficient 0 of column 0
    flat[2048 + 1] = -2.0;  // coefficient 1 of column 1
    flat[20479] = 0.5;      // constant of column 2047
    sensor.state().set_calibration(emulator::calibration_table(flat));
    auto client = connect();
    exchange(*client, 177, 0, 0);
    const bytes body = body_of(*client, 163840);
    ASSERT_EQ(body.size(), 163840u);
    EXPECT_EQ((bytes(body.begin(), body.begin() + 8)), (bytes{0x3F, 0xF0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(emulator::get_f64_be(&body[(2048 + 1) * 8]), -2.0);
    EXPECT_EQ(emulator::get_f64_be(&body[20479 * 8]), 0.5);
    EXPECT_TRUE(client->silent_for(50));
}

TEST_F(emulator_block_commands, CalibrationBlocksWriteAndReadThirtyTwoValues) {
    auto client = connect();
    bytes payload;
    for (int i = 0; i < 32; ++i) emulator::put_f64_be(payload, 100.0 + i);
    exchange(*client, 169, 0x00000100, 639, payload);
    // Block 639 holds values 639 × 32 to 639 × 32 + 31 = 20479, the last of the table, so its 32nd
    // value, 100 + 31, lands there.
    EXPECT_EQ(sensor.state().calibration().flat()[639 * 32 + 31], 131.0);

    const bytes reply = exchange(*client, 170, 0x00000100, 639);
    // The read echoes the block number in the reply value before the 256-byte body.
    EXPECT_EQ(reply_value(reply), 639u);
    EXPECT_EQ(body_of(*client, 256), payload);
}

TEST_F(emulator_block_commands, ProgramRegistersComeAsTwoHalvesByPosition) {
    emulator::register_store::program values{};
    for (int i = 0; i < 128; ++i) values[i] = 1000 + i;
    sensor.state().set_stored_program(3, values);
    auto client = connect();
    for (std::uint32_t half = 0; half < 2; ++half) {
        // Program 3 is read at positions 6 and 7, one half each. Each half is 64 values × 4 bytes
        // = 256. The first value is at byte 0 and the last at byte 252.
        exchange(*client, 172, 0x00000100, 6 + half);
        const bytes body = body_of(*client, 256);
        ASSERT_EQ(body.size(), 256u);
        EXPECT_EQ(emulator::get_u32_be(&body[0]), 1000 + 64 * half);
        EXPECT_EQ(emulator::get_u32_be(&body[252]), 1063 + 64 * half);
    }
}

TEST_F(emulator_block_commands, ProgramChangeLoadsAndRewriteKeepsTheSetting) {
    emulator::register_store::program values = sensor.state().stored_program(5);
    values[0] = 512;  // register 11
    values[70] = 1;   // register 301, overridden by its second position
    values[71] = 2;
    sensor.state().set_stored_program(5, values);
    auto client = connect();

    // Switching to program 5 loads its stored registers at once. Register 301 takes the later of
    // its two positions, 2.
    exchange(*client, 173, 0x00000001, 0, bytes{5});
    EXPECT_EQ(sensor.state().active_program(), 5);
    EXPECT_EQ(sensor.state().get_register(11), 512u);
    EXPECT_EQ(sensor.state().get_register(301), 2u);

    exchange(*client, 174, 0x00000001, 0);
    EXPECT_EQ(body_of(*client, 1), bytes{5});

    // The live register changes to 256 first. The rewrite then stores the current settings into
    // the active program 5 and replies 1.
    exchange(*client, 160, 11, 256);
    const bytes rewrite = exchange(*client, 173, 0x00010000, 0);
    EXPECT_EQ(reply_register(rewrite), 0x00010000u);
    EXPECT_EQ(reply_value(rewrite), 1u);
    EXPECT_EQ(sensor.state().stored_program(5)[0], 256u);
    EXPECT_EQ(reply_value(exchange(*client, 174, 0x00010000, 0)), 0u) << "reflect has no body";
    EXPECT_TRUE(client->silent_for(50));
}

TEST_F(emulator_block_commands, MaskBlockKeepsAWorkingAndAPermanentCopy) {
    auto client = connect();
    const bytes first(256, 0x11);
    const bytes second(256, 0x22);
    // The first block becomes the permanent copy. The second overwrites only the working copy, so
    // a read returns the second until a restore brings back the first.
    exchange(*client, 178, 0x00010100, 0, first);
    exchange(*client, 178, 0x00030000, 0);  // keep permanently
    exchange(*client, 178, 0x00010100, 0, second);
    exchange(*client, 178, 0x00000100, 0);
    EXPECT_EQ(body_of(*client, 256), second);
    exchange(*client, 178, 0x00020000, 0);  // restore
    exchange(*client, 178, 0x00000100, 0);
    EXPECT_EQ(body_of(*client, 256), first);
}

TEST_F(emulator_block_commands, IdentityBlockIs512BytesBothWays) {
    auto client = connect();
    exchange(*client, 163, 0, 0);
    const bytes original = body_of(*client, 512);
    ASSERT_EQ(original.size(), 512u);
    EXPECT_EQ(std::string(original.begin(), original.begin() + 4), "TR-C");

    bytes written(512, 0);
    std::memcpy(written.data(), "TR-CSERIAL-0042", 15);
    // All 512 written bytes, not just the leading text, come back unchanged on the next read.
    exchange(*client, 162, 0, 512, written);
    exchange(*client, 163, 0, 0);
    EXPECT_EQ(body_of(*client, 512), written);
}

}  // namespace
}  // namespace selftest
