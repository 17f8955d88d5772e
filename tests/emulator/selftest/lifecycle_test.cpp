// Starting on loopback only, free and fixed ports, and a bounded stop.
#include <chrono>
#include <future>
#include <memory>

#include "raw_client.h"
#include "support/detached_call.h"
#include "support/low_port.h"

namespace selftest {
namespace {

TEST(emulator_lifecycle, RefusesAddressesOutsideLoopback) {
    for (const char* address : {"10.0.0.1", "0.0.0.0", "128.0.0.1", "localhost", ""}) {
        emulator::sensor_emulator sensor(address);
        EXPECT_FALSE(sensor.start()) << address;
        EXPECT_FALSE(sensor.error().empty());
    }
}

TEST(emulator_lifecycle, FreePortsAreReported) {
    emulator::sensor_emulator free_ports("127.0.1.2");
    ASSERT_TRUE(free_ports.start()) << free_ports.error();
    EXPECT_GT(free_ports.command_port(), 0);
    EXPECT_GT(free_ports.data_port(), 0);
    EXPECT_NE(free_ports.command_port(), free_ports.data_port());
}

// The sensor's own ports, 7 and 9.
TEST(emulator_lifecycle, FixedPortsAreHonoured) {
    SKIP_UNLESS_PORT_BINDS("127.0.1.50", 7);
    SKIP_UNLESS_PORT_BINDS("127.0.1.50", 9);
    emulator::sensor_emulator fixed("127.0.1.50", 7, 9);
    ASSERT_TRUE(fixed.start()) << fixed.error();
    EXPECT_EQ(fixed.command_port(), 7);
    EXPECT_EQ(fixed.data_port(), 9);
    selftest::raw_client client("127.0.1.50", 7);
    EXPECT_TRUE(client.connected());

    emulator::sensor_emulator taken("127.0.1.50", 7, 9);
    EXPECT_FALSE(taken.start()) << "the port is in use";
}

TEST(emulator_lifecycle, StopEndsADelayedReplyAndAStreamWithoutWaitingForThem) {
    // Shared with the stop's thread, which a stop that never ends leaves behind.
    const auto sensor = std::make_shared<emulator::sensor_emulator>("127.0.1.3");
    ASSERT_TRUE(sensor->start());
    raw_client commands(sensor->address(), sensor->command_port());
    raw_client data(sensor->address(), sensor->data_port());
    ASSERT_TRUE(sensor->data().wait_connections(1, 2000));
    emulator::stream_plan slow;
    slow.frames = 100000;
    slow.rate_hz = 1;
    ASSERT_TRUE(sensor->data().start_stream(slow));
    sensor->inject({emulator::fault_kind::delayed_reply, 161, 5, 0, 60000});
    commands.send_frame(161, 5, 0);
    ASSERT_TRUE(sensor->wait_traffic(1, 2000));

    std::future<void> stopped = detached_call([sensor] { sensor->stop(); });
    ASSERT_EQ(stopped.wait_for(std::chrono::seconds(10)), std::future_status::ready)
        << "the stop waited for the delayed reply or the stream";
    EXPECT_TRUE(commands.closed_within(1000));
    EXPECT_TRUE(data.closed_within(1000));
}

}  // namespace
}  // namespace selftest
