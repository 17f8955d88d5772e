// Private entries around the connection itself, against the sensor emulator.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "emulator/sensor_emulator.h"
#include "sdk/api/trq5_private.h"
#include "support/registered_sensor.h"

namespace {

// The sensor answers reads of register 65532 from a script, so two heartbeats in a row return 7
// and then 8, and a successful heartbeat leaves the device registered.
TEST(heartbeat, returns_the_sensor_value_and_keeps_the_device) {
    registered_sensor fixture("127.0.10.30", 1530);
    fixture.sensor.state().script_reads(65532, {7, 8});
    std::int32_t value = 0;
    EXPECT_EQ(trq5_pri_heartbeat(fixture.id, &value), 0);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(trq5_pri_heartbeat(fixture.id, &value), 0);
    EXPECT_EQ(value, 8);
    EXPECT_TRUE(fixture.device());
}

TEST(heartbeat, a_failed_read_closes_the_device) {
    registered_sensor fixture("127.0.10.31", 1531);
    // Read command 161 on register 65532 gets a reply for the wrong register. The heartbeat then
    // returns 4099, leaves the caller's value at 5 and closes the device.
    fixture.sensor.inject({emulator::fault_kind::wrong_register, 161, 65532});
    std::int32_t value = 5;
    EXPECT_EQ(trq5_pri_heartbeat(fixture.id, &value), 4099);
    EXPECT_EQ(value, 5);
    EXPECT_FALSE(fixture.device());
    // With the device gone, a second heartbeat returns 4097 instead of 4099.
    EXPECT_EQ(trq5_pri_heartbeat(fixture.id, &value), 4097);
    // Every entry now finds no device and sends nothing.
    fixture.sensor.clear_traffic();
    std::uint32_t word = 0;
    EXPECT_EQ(trq5_pri_get_reg(fixture.id, 1, &word), 4097);
    // Clearing the traffic first proves that the 4097 from get_reg is decided before anything is
    // sent.
    EXPECT_TRUE(fixture.sensor.traffic().empty());
}

struct alive_case {
    std::string name;
    bool failing_read;
    std::uint32_t reading;
    int expected;
};

class alive_check : public ::testing::TestWithParam<alive_case> {};

TEST_P(alive_check, closes_the_device_on_any_non_zero_result) {
    const alive_case& c = GetParam();
    registered_sensor fixture("127.0.10.32", 1532);
    // Register 65534 is what check_alive reads. Any non-zero reading counts as alive, 0x8000
    // included, and zero gives 1001.
    fixture.sensor.state().set_register(65534, c.reading);
    if (c.failing_read) fixture.sensor.inject({emulator::fault_kind::wrong_register, 161, 65534});
    EXPECT_EQ(trq5_pri_check_alive(fixture.id), c.expected);
    // The device survives only when the result is 0, whether the failure was a zero reading or a
    // failed read.
    EXPECT_EQ(static_cast<bool>(fixture.device()), c.expected == 0);
}

INSTANTIATE_TEST_SUITE_P(cases, alive_check,
                         ::testing::Values(alive_case{"alive", false, 1, 0},
                                           alive_case{"any_non_zero_is_alive", false, 0x8000, 0},
                                           alive_case{"reads_zero", false, 0, 1001},
                                           alive_case{"read_fails", true, 1, 4099}),
                         [](const auto& info) { return info.param.name; });

TEST(open_connection, registers_the_device_without_talking_to_it) {
    emulator::sensor_emulator sensor("127.0.10.33");
    ASSERT_TRUE(sensor.start()) << sensor.error();
    const TRQ5_ETHERNET_CONFIG address{{127, 0, 10, 33},
                                       static_cast<std::uint16_t>(sensor.command_port())};
    constexpr int id = 1533;

    // Opening succeeds and the sensor sees one command connection, but no command is sent.
    EXPECT_EQ(trq5_pri_open_connection(id, address), 0);
    EXPECT_TRUE(get_client_manager().get(id));
    EXPECT_TRUE(sensor.wait_command_connections(1, 3000));
    // A second open with the same id returns 4091 and makes no second connection.
    EXPECT_EQ(trq5_pri_open_connection(id, address), 4091);
    EXPECT_TRUE(sensor.traffic().empty());
    EXPECT_EQ(sensor.command_connections(), 1);
    // The id is closed by hand because it was opened without a fixture, and the client manager
    // holds it across tests.
    get_client_manager().close(id);
}

TEST(open_connection, a_refused_connection_leaves_the_id_free) {
    emulator::sensor_emulator sensor("127.0.10.34");
    ASSERT_TRUE(sensor.start()) << sensor.error();
    const auto port = static_cast<std::uint16_t>(sensor.command_port());
    sensor.stop();  // nothing listens there any more
    constexpr int id = 1534;
    // The stopped sensor refuses the connection, so the open returns 4096 and the id stays
    // unregistered.
    EXPECT_EQ(trq5_pri_open_connection(id, TRQ5_ETHERNET_CONFIG{{127, 0, 10, 34}, port}), 4096);
    EXPECT_FALSE(get_client_manager().get(id));
}

TEST(raw_traffic, bytes_go_out_as_they_are) {
    registered_sensor fixture("127.0.10.35", 1535);
    // A register read written by hand: the sensor answers it like any other.
    const std::vector<unsigned char> frame{0xA1, 0, 0, 1, 0x90, 0, 0, 0, 0, '\r', '\n'};
    // The send returns the 11 bytes written, and the emulator parses them as the frame {161, 400,
    // 0}.
    EXPECT_EQ(trq5_pri_send_raw(fixture.id, frame), 11);
    ASSERT_TRUE(fixture.sensor.wait_traffic(1, 3000));
    EXPECT_EQ(fixture.frames(), (std::vector<std::vector<std::uint32_t>>{{161, 400, 0}}));

    // The unread reply is discarded, so the next exchange reads its own.
    EXPECT_EQ(trq5_pri_flush_input(fixture.id), 0);
    fixture.sensor.state().set_register(401, 31);
    std::uint32_t value = 0;
    // After the flush, reading 401 returns its own 31, not the pending reply to 400.
    EXPECT_EQ(trq5_pri_get_reg(fixture.id, 401, &value), 0);
    EXPECT_EQ(value, 31u);
}

TEST(raw_traffic, reconnect_opens_a_new_connection_to_the_same_sensor) {
    registered_sensor fixture("127.0.10.36", 1536);
    // The emulator counts a second command connection, and reads still work through the new one.
    EXPECT_EQ(trq5_pri_reconnect(fixture.id), 0);
    EXPECT_TRUE(fixture.sensor.wait_command_connections(2, 3000));
    fixture.sensor.state().set_register(402, 9);
    std::uint32_t value = 0;
    EXPECT_EQ(trq5_pri_get_reg(fixture.id, 402, &value), 0);
    EXPECT_EQ(value, 9u);
}

}  // namespace
