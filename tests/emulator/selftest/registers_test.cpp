// Register reads and writes, read scripts, the IO status word and the traffic log.
#include "raw_client.h"

namespace selftest {
namespace {

using emulator_registers = sensor_test;

TEST_F(emulator_registers, DefaultStatePassesTheOpenChecks) {
    struct expected {
        std::uint32_t reg;
        std::uint32_t value;
    };
    const expected table[] = {{134, 1282}, {135, 1290}, {166, 4158}, {287, 0},
                              {296, 0},    {11, 1024},  {285, 1000}, {309, 1000}};
    auto client = connect();
    for (const expected& e : table) {
        const bytes reply = exchange(*client, 161, e.reg, 0);
        ASSERT_EQ(reply.size(), 11u) << e.reg;
        EXPECT_EQ(reply_register(reply), e.reg);
        EXPECT_EQ(reply_value(reply), e.value) << "register " << e.reg;
    }
    EXPECT_NE(reply_value(exchange(*client, 161, 65534, 0)), 0u);
}

TEST_F(emulator_registers, WriteIsStoredAndEchoedWithTheWrittenValue) {
    auto client = connect();
    const bytes reply = exchange(*client, 160, 2, 1);
    EXPECT_EQ(reply, (bytes{0xA0, 0, 0, 0, 2, 0, 0, 0, 1, 0x0D, 0x0A}));
    EXPECT_EQ(sensor.state().get_register(2), 1u);

    exchange(*client, 160, 0xBEEF, 0x12345678);
    const bytes read = exchange(*client, 161, 0xBEEF, 0);
    EXPECT_EQ(read, (bytes{0xA1, 0, 0, 0xBE, 0xEF, 0x12, 0x34, 0x56, 0x78, 0x0D, 0x0A}));
}

TEST_F(emulator_registers, ScriptAnswersSuccessiveReadsThenTheStoredValue) {
    sensor.state().set_register(294, 7);
    sensor.state().script_reads(294, {500, 501, 503});
    auto client = connect();
    std::vector<std::uint32_t> answers;
    for (int i = 0; i < 4; ++i) answers.push_back(reply_value(exchange(*client, 161, 294, 0)));
    EXPECT_EQ(answers, (std::vector<std::uint32_t>{500, 501, 503, 7}));
    EXPECT_EQ(reply_value(exchange(*client, 161, 65532, 0)), 1u) << "other registers unscripted";
}

TEST_F(emulator_registers, IoStatusTravelsInTheReplysAddressBytes) {
    sensor.state().set_io_status(0xA5C3, 0x01020304);
    auto client = connect();
    const bytes reply = exchange(*client, 161, 300, 0);
    EXPECT_EQ(reply, (bytes{0xA1, 0xC3, 0xA5, 0, 0, 0x04, 0x03, 0x02, 0x01, 0x0D, 0x0A}));
}

TEST_F(emulator_registers, StateAndLogOutliveAReconnect) {
    {
        auto first = connect();
        exchange(*first, 160, 272, 1);
    }
    auto second = connect();
    EXPECT_EQ(reply_value(exchange(*second, 161, 272, 0)), 1u);
    EXPECT_EQ(sensor.command_connections(), 2);

    const auto log = sensor.traffic();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].command, 160);
    EXPECT_EQ(log[0].reg, 272u);
    EXPECT_EQ(log[0].value, 1u);
    EXPECT_EQ(log[0].connection, 1);
    EXPECT_EQ(log[1].command, 161);
    EXPECT_EQ(log[1].connection, 2);
    EXPECT_LE(log[0].time, log[1].time);
}

TEST_F(emulator_registers, TrafficLogKeepsOrderAndPayloadSizesAndClears) {
    auto client = connect();
    exchange(*client, 160, 297, 3);
    exchange(*client, 173, 1, 0, bytes{5});  // program change: one payload byte
    exchange(*client, 178, 0x00010100, 0, bytes(256, 0x11));
    const auto log = sensor.traffic();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].payload_size, 0u);
    EXPECT_EQ(log[1].payload_size, 1u);
    EXPECT_EQ(log[2].reg, 0x00010100u);
    EXPECT_EQ(log[2].payload_size, 256u);

    sensor.clear_traffic();
    EXPECT_TRUE(sensor.traffic().empty());
    EXPECT_TRUE(client->silent_for(50));
    EXPECT_TRUE(sensor.traffic().empty()) << "no traffic without frames";
}

}  // namespace
}  // namespace selftest
