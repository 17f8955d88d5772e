// The high-speed data connection: message framing as the kit cuts it, announced and sent
// frames, and streaming driven by the measurement start and stop registers.
#include "raw_client.h"

namespace selftest {
namespace {

using emulator_data_connection = sensor_test;

// Cuts the stream as the kit does: a message ends once it holds at least 12 bytes and its last
// five are "end\r\n".
std::vector<bytes> cut_messages(const bytes& stream) {
    std::vector<bytes> messages;
    bytes current;
    for (std::uint8_t byte : stream) {
        current.push_back(byte);
        // The 12-byte minimum keeps an "end\r\n" inside a message's first bytes from cutting it.
        // "MESSTA,end\r\n" is exactly 12 bytes.
        if (current.size() >= 12 && raw_client::ends_with(current, "end\r\n")) {
            messages.push_back(current);
            current.clear();
        }
    }
    // Bytes after the last end mark belong to no message and are dropped.
    return messages;
}

std::string token_of(const bytes& message) {
    std::string token;
    for (std::uint8_t byte : message) {
        if (byte == ',') break;
        // Zero bytes before the comma are left out of the token.
        if (byte != 0) token.push_back(static_cast<char>(byte));
    }
    return token;
}

std::unique_ptr<raw_client> connect_data(emulator::sensor_emulator& sensor) {
    auto client = std::make_unique<raw_client>(sensor.address(), sensor.data_port());
    EXPECT_TRUE(client->connected());
    // This waits until the emulator's data side has counted the connection. Without a counted
    // connection, start_stream returns false, as the last test shows.
    EXPECT_TRUE(sensor.data().wait_connections(1, 2000));
    return client;
}

// The stop mark is awaited for up to 5000 ms, so a stream that never stops ends the test rather
// than hanging it.
bytes stream_until_stop(raw_client& client) { return client.receive_until("MESSTP,end\r\n", 5000); }

TEST_F(emulator_data_connection, BatchStreamsStartInfoFramesAndStop) {
    auto client = connect_data(sensor);
    emulator::stream_plan plan;
    plan.frames = 3;
    plan.announced = 2;  // more frames than announced
    plan.intensity = true;
    plan.token = "algdat2";
    ASSERT_TRUE(sensor.data().start_stream(plan));
    const auto messages = cut_messages(stream_until_stop(*client));
    // The six messages are MESSTA, info, the three frames and MESSTP.
    ASSERT_EQ(messages.size(), 6u);
    EXPECT_EQ(messages[0], (bytes{'M', 'E', 'S', 'S', 'T', 'A', ',', 'e', 'n', 'd', '\r', '\n'}));
    EXPECT_EQ(token_of(messages[1]), "info");
    // The info message carries the announced count big-endian at byte 5 and the plan's info value
    // at byte 9.
    EXPECT_EQ(emulator::get_u32_be(&messages[1][5]), 2u);
    EXPECT_EQ(emulator::get_u32_be(&messages[1][9]), plan.info_value);
    for (int k = 1; k <= 3; ++k) {
        const bytes& frame = messages[1 + k];
        EXPECT_EQ(token_of(frame), "algdat2");
        ASSERT_EQ(frame.size(), 11278u);
        EXPECT_EQ(emulator::get_u32_le(&frame[8 + 4 * 1024]), sensor.state().raw_peaks()[1024]);
        // Frame k carries word0 = k, counting from 1.
        EXPECT_EQ(emulator::get_u32_le(&frame[8 + 8192 + 2048]), static_cast<std::uint32_t>(k))
            << "word0 of the info block after the intensity";
    }
    EXPECT_EQ(token_of(messages[5]), "MESSTP");
    EXPECT_TRUE(sensor.data().wait_idle(1000));
}

TEST_F(emulator_data_connection, FramesWithoutIntensityAreShorter) {
    auto client = connect_data(sensor);
    emulator::stream_plan plan;
    plan.frames = 1;
    ASSERT_TRUE(sensor.data().start_stream(plan));
    const auto messages = cut_messages(stream_until_stop(*client));
    ASSERT_EQ(messages.size(), 4u);
    // 9230 = 11278 − 2048: only the one intensity byte per column is gone.
    EXPECT_EQ(messages[2].size(), 9230u);
}

TEST_F(emulator_data_connection, EndMarkInsideAPayloadCutsTheFrame) {
    auto client = connect_data(sensor);
    emulator::stream_plan plan;
    plan.frames = 2;
    plan.end_in_payload = true;
    ASSERT_TRUE(sensor.data().start_stream(plan));
    const auto messages = cut_messages(stream_until_stop(*client));
    std::vector<std::string> tokens;
    for (const bytes& m : messages) tokens.push_back(token_of(m));
    // Each frame falls into a cut frame and a rest that matches no token.
    ASSERT_EQ(tokens.size(), 7u);
    // With two frames there are 7 messages: MESSTA, info, a cut frame and its rest twice, then
    // MESSTP. The cut frames sit at positions 2 and 4.
    for (std::size_t cut : {2u, 4u}) {
        EXPECT_EQ(tokens[cut], "algdat3");
        // A cut frame is shorter than the full 9230 bytes of a frame without intensity.
        EXPECT_LT(messages[cut].size(), 9230u);
        EXPECT_NE(tokens[cut + 1], "algdat3");
    }
    EXPECT_EQ(tokens[6], "MESSTP");
}

TEST_F(emulator_data_connection, MeasurementStartStreamsAndStopEndsEarly) {
    auto data = connect_data(sensor);
    emulator::stream_plan plan;
    plan.frames = 1000;
    plan.rate_hz = 20;
    sensor.data().set_measure_stream(plan);
    auto commands = connect();
    exchange(*commands, 160, 141, 1);
    // Writing 141 := 1 starts the measurement stream. Its info message proves that streaming
    // began.
    const bytes start = data->receive_until("info,", 2000);
    EXPECT_TRUE(raw_client::ends_with(start, "info,"));
    exchange(*commands, 160, 142, 1);
    const auto messages = cut_messages(stream_until_stop(*data));
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(token_of(messages.back()), "MESSTP");
    // At 20 Hz, 1000 frames would take 50 s, so fewer than 100 messages shows the stop register
    // ended the stream early.
    EXPECT_LT(messages.size(), 100u);
    EXPECT_TRUE(sensor.data().wait_idle(1000));
}

TEST_F(emulator_data_connection, StreamNeedsAConnection) {
    // No data connection is open, so the stream cannot start.
    EXPECT_FALSE(sensor.data().start_stream({}));
}

}  // namespace
}  // namespace selftest
