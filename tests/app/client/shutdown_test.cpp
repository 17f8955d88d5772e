// Shutting the client down, on clients of the tests' own. Addresses 127.0.20.50 to 127.0.20.59.
#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "app/client/client_test_access.h"
#include "corvane/trq5_api.h"
#include "emulator/sensor_emulator.h"
#include "own_client.h"
#include "sdk/api/device_lookup.h"
#include "sdk/net/sensor_registers.h"
#include "support/register_commands.h"
#include "support/scoped_storage_root.h"
#include "support/short_pauses.h"

namespace {

// Upper bound in milliseconds for the emulator's waits below, which return false when the
// connection count has not reached its target by then.
constexpr int shutdown_wait_ms = 3000;

// Starts an emulated sensor at one address for a single test; storage_root is declared before
// sensor, so it is built before the sensor and destroyed after it.
struct started_sensor {
    explicit started_sensor(const char* address) : sensor(address) {
        // A failed start is reported with the emulator's error but does not stop construction, so
        // the test goes on and fails on its own checks.
        EXPECT_TRUE(sensor.start()) << sensor.error();
    }
    // Returns connectSensor's code unchanged; the tests expect 0 from a live client and 2 from one
    // that was already shut down.
    int connect(LinelaserClient& client) {
        return client.connectSensor(QString::fromStdString(sensor.address()),
                                    sensor.command_port());
    }

    scoped_storage_root storage_root;  // the connect saves the model's extension block
    emulator::sensor_emulator sensor;
};

TEST(Shutdown, WithNoDeviceStopsThePumpAndASecondCallDoesNothing) {
    started_sensor fixture("127.0.20.50");
    own_client client;
    client.shutdown();
    EXPECT_FALSE(ClientTestAccess(client).eventTimer().isActive());
    EXPECT_FALSE(client.isConnected());

    // A device opened under the client's id afterwards outlives a second shutdown.
    TRQ5_ETHERNET_CONFIG address{};
    std::sscanf(fixture.sensor.address().c_str(), "%hhu.%hhu.%hhu.%hhu", &address.address[0],
                &address.address[1], &address.address[2], &address.address[3]);
    address.port = static_cast<std::uint16_t>(fixture.sensor.command_port());
    // Opens a device through the C API directly, under the client's id, without going through the
    // client's connect.
    ASSERT_EQ(TRQ5_EthernetOpen(ClientTestAccess(client).deviceId(), &address), 0);
    client.shutdown();
    EXPECT_TRUE(get_client_manager().get(ClientTestAccess(client).deviceId()));
    EXPECT_EQ(fixture.sensor.open_command_connections(), 1);
    // The second shutdown left this device open, so the test closes it itself.
    TRQ5_CommunicationClose(ClientTestAccess(client).deviceId());
}

TEST(Shutdown, ClosesTheDeviceAndJoinsTheHeartbeat) {
    started_sensor fixture("127.0.20.51");
    own_client client;
    ASSERT_EQ(fixture.connect(client), 0);
    client.shutdown();
    EXPECT_FALSE(client.isConnected());
    EXPECT_FALSE(ClientTestAccess(client).heartbeatThread());
    EXPECT_FALSE(ClientTestAccess(client).eventTimer().isActive());
    // Polls for up to shutdown_wait_ms until the sensor has no open command connection, instead of
    // checking once.
    EXPECT_TRUE(fixture.sensor.wait_open_command_connections(0, shutdown_wait_ms));
    EXPECT_FALSE(get_client_manager().get(ClientTestAccess(client).deviceId()));
}

TEST(Shutdown, AConnectAfterItFailsWithoutOpening) {
    started_sensor fixture("127.0.20.52");
    own_client client;
    client.shutdown();
    // The count is of connections the sensor ever saw, not of open ones, so 0 rules out a
    // connection that was opened and then closed again.
    EXPECT_EQ(fixture.connect(client), 2);
    EXPECT_FALSE(client.isConnected());
    EXPECT_EQ(fixture.sensor.command_connections(), 0);
    EXPECT_FALSE(ClientTestAccess(client).heartbeatThread());
}

TEST(Shutdown, WaitsForAConnectInProgressAndLeavesNoHeartbeatBehind) {
    started_sensor fixture("127.0.20.53");
    // Delays the sensor's reply to a read of the FPGA version register by 500 ms, which keeps the
    // connect in progress while the shutdown arrives.
    emulator::fault slow_firmware{emulator::fault_kind::delayed_reply, read_command,
                                  sensor_registers::fpga_version};
    slow_firmware.delay_ms = 500;
    fixture.sensor.inject(slow_firmware);
    // The application's own: the shutdown that follows the connect comes before the first
    // heartbeat read is due, which the traffic check below relies on.
    const scoped_pause first_heartbeat(pauseLengths::heartbeatFirstDelay, 1000);
    own_client client;

    // Starts at -1 so that a connect that never returned can be told apart from any code it
    // returns.
    std::atomic<int> result{-1};
    // The connect runs on its own thread, as from a dialog, so that the main thread can call
    // shutdown while the connect is underway.
    std::thread dialog_thread([&] { result = fixture.connect(client); });
    // Once the sensor sees the connection, the connect holds the client.
    const bool connecting = fixture.sensor.wait_command_connections(1, shutdown_wait_ms);
    client.shutdown();
    dialog_thread.join();
    // Checked only after the join: an ASSERT that returned before it would leave a joinable
    // std::thread, whose destructor ends the program.
    ASSERT_TRUE(connecting) << "the connect never reached the sensor";

    // The connect still succeeds, so the shutdown waited for it to finish and then closed what it
    // had opened.
    EXPECT_EQ(result, 0) << "the connect finished before the teardown went on";
    EXPECT_FALSE(client.isConnected());
    EXPECT_FALSE(ClientTestAccess(client).heartbeatThread()) << "a heartbeat outlived the shutdown";
    EXPECT_TRUE(fixture.sensor.wait_open_command_connections(0, shutdown_wait_ms));
    EXPECT_FALSE(get_client_manager().get(ClientTestAccess(client).deviceId()));
    // No entry for the heartbeat register appears anywhere in the traffic, so no heartbeat read
    // reached the sensor at all.
    const std::vector<emulator::traffic_entry> traffic = fixture.sensor.traffic();
    EXPECT_TRUE(std::none_of(traffic.begin(), traffic.end(), [](const emulator::traffic_entry& e) {
        return e.reg == sensor_registers::heartbeat;
    }));
}

}  // namespace
