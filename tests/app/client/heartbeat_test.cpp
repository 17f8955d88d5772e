// The heartbeat of a connected client. Addresses 127.0.20.40 to 127.0.20.49.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "acquisition_support.h"
#include "app/client/client_test_access.h"
#include "sdk/net/sensor_registers.h"
#include "support/client_fixture.h"
#include "support/register_commands.h"

namespace {

constexpr int heartbeat_wait_ms = 5000;

long heartbeat_reads(const emulator::sensor_emulator& sensor) {
    const std::vector<emulator::traffic_entry> traffic = sensor.traffic();
    return std::count_if(traffic.begin(), traffic.end(), [](const emulator::traffic_entry& e) {
        return e.command == read_command && e.reg == sensor_registers::heartbeat;
    });
}

bool wait_for_signals(QSignalSpy& spy, int count) {
    for (int waited = 0; spy.count() < count && waited < heartbeat_wait_ms; waited += 100) spy.wait(100);
    return spy.count() >= count;
}

TEST(Heartbeat, ReadsTheSensorWhileItAnswers) {
    client_fixture fixture("127.0.20.40");
    ASSERT_EQ(fixture.connect(), 0);
    fixture.sensor.clear_traffic();
    for (int waited = 0; heartbeat_reads(fixture.sensor) < 2 && waited < heartbeat_wait_ms; waited += 50)
        fixture.sensor.wait_traffic(fixture.sensor.traffic().size() + 1, 50);
    EXPECT_GE(heartbeat_reads(fixture.sensor), 2) << "no two heartbeat reads within 5 s";
    EXPECT_TRUE(fixture.client.isConnected());
    EXPECT_EQ(fixture.take_events(), std::vector<std::string>{"open"});
}

TEST(Heartbeat, AFailedReadQueuesCloseOnceAndLeavesTheClientConnected) {
    client_fixture fixture("127.0.20.41");
    ASSERT_EQ(fixture.connect(), 0);
    debug_log lines;
    QSignalSpy connections(&fixture.client, &LinelaserClient::signal_laser_conn);
    QSignalSpy closes(&fixture.client, &LinelaserClient::signal_sendclose);
    {
        // Between two heartbeat reads: the next one is the first after the plant, and fails.
        const auto kit = ClientTestAccess::holdKitCalls();
        fixture.sensor.clear_traffic();
        fixture.sensor.inject(
            {emulator::fault_kind::close_connection, read_command, sensor_registers::heartbeat});
    }

    ASSERT_TRUE(wait_for_signals(closes, 1)) << "no close within 5 s";
    EXPECT_EQ(connections.count(), 1) << "open comes before close";
    EXPECT_TRUE(fixture.client.isConnected());
    // The kit closes the device on the failed read itself.
    EXPECT_TRUE(fixture.sensor.wait_open_command_connections(0, heartbeat_wait_ms));
    EXPECT_FALSE(get_client_manager().get(ClientTestAccess(fixture.client).deviceId()));
    // A heartbeat that went on would find no device at its next read and queue again:
    // it ends instead, and once it has, the close it queued is the only one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines.count("thread_heartbeat exit...") == 1; },
                                heartbeat_wait_ms))
        << "the heartbeat did not end";
    EXPECT_TRUE(fixture.take_events().empty()) << "a second close";
    EXPECT_EQ(closes.count(), 1);
    EXPECT_EQ(heartbeat_reads(fixture.sensor), 1);
}

}  // namespace
