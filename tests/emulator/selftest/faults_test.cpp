// Fault switches, each seen through a raw socket as the kit would see it.
#include "raw_client.h"

namespace selftest {
namespace {

using emulator_faults = sensor_test;
using emulator::fault;
using emulator::fault_kind;

TEST_F(emulator_faults, ReplyFaultsChangeOnlyTheMatchingExchange) {
    struct case_t {
        const char* name;
        fault planned;
        bytes expected;  // the reply to a read of register 5 holding 9
    };
    const case_t table[] = {
        {"wrong register",
         {fault_kind::wrong_register, 161, 5},
         {0xA1, 0, 0, 0, 6, 0, 0, 0, 9, 0x0D, 0x0A}},
        {"named register",
         {fault_kind::wrong_register, 161, 5, 300},
         {0xA1, 0, 0, 1, 0x2C, 0, 0, 0, 9, 0x0D, 0x0A}},
        {"reply value",
         {fault_kind::reply_value, 161, 5, 77},
         {0xA1, 0, 0, 0, 5, 0, 0, 0, 77, 0x0D, 0x0A}},
        {"short reply", {fault_kind::short_reply, 161, 5, 4}, {0xA1, 0, 0, 0}},
        {"one byte", {fault_kind::short_reply, std::nullopt, std::nullopt, 1}, {0xA1}},
    };
    sensor.state().set_register(5, 9);
    for (const case_t& c : table) {
        auto client = connect();
        sensor.inject(c.planned);
        if (c.planned.reg) {  // other registers keep their plain replies
            EXPECT_EQ(exchange(*client, 161, 6, 0), emulator::reply_frame(161, 6, 0)) << c.name;
        }
        client->send_frame(161, 5, 0);
        EXPECT_EQ(client->receive_start(11, 300), c.expected) << c.name;
        EXPECT_EQ(exchange(*client, 161, 5, 0), emulator::reply_frame(161, 5, 9))
            << c.name << ": used up";
        sensor.clear_faults();
    }
}

TEST_F(emulator_faults, SilenceFaultsWithholdTheReply) {
    auto client = connect();
    sensor.inject({fault_kind::no_reply, 161, 65532});
    client->send_frame(161, 65532, 0);
    EXPECT_TRUE(client->silent_for(200));
    EXPECT_EQ(reply_value(exchange(*client, 161, 65532, 0)), 1u) << "the next read is answered";

    sensor.inject({fault_kind::delayed_reply, 161, 65532, 0, 300});
    client->send_frame(161, 65532, 0);
    EXPECT_TRUE(client->silent_for(150));
    EXPECT_EQ(client->receive(11, 2000).size(), 11u);
}

TEST_F(emulator_faults, SplitReplyArrivesInTwoSends) {
    auto client = connect();
    // The pause outlasts the wait after the first half by far: a client held up for longer than
    // the pause would find both halves in its socket.
    sensor.inject({fault_kind::split_reply, 161, 134, 0, 1500});
    client->send_frame(161, 134, 0);
    const bytes first = client->receive_start(11, 300);
    EXPECT_GT(first.size(), 0u);
    EXPECT_LT(first.size(), 11u);
    const bytes rest = client->receive(11 - first.size(), 5000);
    bytes whole = first;
    whole.insert(whole.end(), rest.begin(), rest.end());
    EXPECT_EQ(whole, emulator::reply_frame(161, 134, 1282));
}

TEST_F(emulator_faults, BodyFaults) {
    struct case_t {
        const char* name;
        fault planned;
        std::uint8_t command;
        std::uint32_t reg;
        std::size_t body_size;
        std::size_t offset;  // where the change shows
        std::string expected;
    };
    const case_t table[] = {
        {"short model body", {fault_kind::short_body, 176, 0u}, 176, 0, 255, 0, "TR-H"},
        {"wrong magic", {fault_kind::wrong_magic, 176, 0u}, 176, 0, 256, 0, "TR-X"},
        {"short program body", {fault_kind::short_body, 172, 0x100u}, 172, 0x100, 255, 0, ""},
    };
    for (const case_t& c : table) {
        auto client = connect();
        sensor.inject(c.planned);
        exchange(*client, c.command, c.reg, 0);
        const bytes body = client->receive(c.body_size + 1, 300);
        EXPECT_EQ(body.size(), c.body_size) << c.name;
        EXPECT_EQ(std::string(body.begin() + c.offset, body.begin() + c.offset + c.expected.size()),
                  c.expected)
            << c.name;
    }
}

TEST_F(emulator_faults, DataBlockFaults) {
    const std::size_t full = 15 + 8 + 8192 + 1024 + 15;
    struct case_t {
        const char* name;
        fault_kind kind;
        std::size_t length;
        std::string token;
        bool terminated;
    };
    const case_t table[] = {
        {"unterminated", fault_kind::unterminated_block, full - 15, "algdat3", false},
        {"wrong token", fault_kind::wrong_token, full, "blkdat9", true},
        {"one byte short", fault_kind::short_body, full - 1, "algdat3", false},
    };
    for (const case_t& c : table) {
        auto client = connect();
        exchange(*client, 160, 2, 1);
        sensor.inject({c.kind, 161, 319});
        client->send_frame(161, 319, 1);
        const bytes block = client->receive(full, 1000);
        ASSERT_EQ(block.size(), c.length) << c.name;
        EXPECT_EQ(std::string(block.begin() + 15, block.begin() + 22), c.token) << c.name;
        EXPECT_EQ(raw_client::ends_with(block, "MESSTP,OK,end\r\n"), c.terminated) << c.name;
    }
}

TEST_F(emulator_faults, BatchBlockOneByteShort) {
    sensor.state().add_batch({1, 2, true, false, 0});
    auto client = connect();
    exchange(*client, 160, 277, 0);
    sensor.inject({fault_kind::short_body, 161, 278});
    exchange(*client, 161, 278, 0);
    EXPECT_EQ(client->receive(29).size(), 29u) << "the header is whole";
    EXPECT_EQ(client->receive(2 * 9232 + 30, 300).size(), 2 * 9232u + 29);
}

TEST_F(emulator_faults, CloseConnectionDropsTheLinkAndTheKitMayReconnect) {
    auto client = connect();
    sensor.inject({fault_kind::close_connection, 161, 65532});
    client->send_frame(161, 65532, 0);
    EXPECT_TRUE(client->closed_within(1000));
    auto again = connect();
    EXPECT_EQ(exchange(*again, 161, 65532, 0).size(), 11u);
    EXPECT_TRUE(sensor.wait_command_connections(2, 1000));
}

TEST_F(emulator_faults, FaultWithoutLimitStaysUntilCleared) {
    auto client = connect();
    sensor.inject({fault_kind::reply_value, 161, 65534, 0, 0, -1});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(reply_value(exchange(*client, 161, 65534, 0)), 0u);
    sensor.clear_faults();
    EXPECT_EQ(reply_value(exchange(*client, 161, 65534, 0)), 1u);
}

}  // namespace
}  // namespace selftest
