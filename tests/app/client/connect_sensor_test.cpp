// Connecting the client to an emulated sensor: addresses it refuses, the firmware it accepts,
// and what it learns from the sensor. Addresses 127.0.20.1 to 127.0.20.39.
#include <gtest/gtest.h>

#include <QString>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/client/client_test_access.h"
#include "app/client/linelaser_client.h"
#include "corvane/trq5_extend.h"
#include "sdk/api/trq5_private.h"
#include "sdk/net/sensor_registers.h"
#include "support/client_fixture.h"
#include "support/qt_print.h"
#include "support/register_commands.h"

namespace {
// Bounds the wait for the emulator to see a refused client's connection close.
constexpr int connect_wait_ms = 3000;

// The emulator's own address with its last number replaced.
QString with_last_part(const client_fixture& f, const QString& last) {
    QStringList parts = f.address().split('.');
    parts.last() = last;
    return parts.join('.');
}

// The emulator's last address part as a number, for example 4 for 127.0.20.4.
int last_part(const client_fixture& f) { return f.address().split('.').last().toInt(); }

// `expected` is connectSensor's result. The cases expect 0 to connect and 2 for a bad address or
// port; the firmware presets expect 3 or 5. `presets` are the register values the emulator starts
// with.
struct connect_case {
    const char* name;
    const char* address;  // the emulator's
    int expected;
    std::vector<register_preset> presets = {};
    // The texts the dialog passes; by default the emulator's own.
    std::function<QString(const client_fixture&)> ip = &client_fixture::address;
    std::function<int(const client_fixture&)> port = [](const client_fixture& f) {
        return f.sensor.command_port();
    };
};

// A refused address or port: the client opens nothing, so nothing needs closing either.
bool refused_before_opening(const connect_case& c) { return c.expected == 2 && c.presets.empty(); }

// Prints only the case name, so failures and test names show which case failed.
void PrintTo(const connect_case& c, std::ostream* out) { *out << c.name; }

class ConnectSensor : public testing::TestWithParam<connect_case> {};

TEST_P(ConnectSensor, GivesItsResultAndOpensOnlyWhatItKeeps) {
    const connect_case& c = GetParam();
    client_fixture fixture(c.address, c.presets);
    LinelaserClient& client = fixture.client;
    const QString ip = c.ip(fixture);
    const int port = c.port(fixture);

    // A successful connection is handed over stopped before the rest is checked.
    EXPECT_EQ(client.connectSensor(ip, port), c.expected);
    if (c.expected == 0) fixture.hand_over_stopped();
    // The address text and port are kept whatever the result, refused ones too.
    EXPECT_EQ(client.addressText(), ip);
    EXPECT_EQ(ClientTestAccess(client).port(), port);
    // A successful connection queues exactly one "open" for the event pump; a failed one queues
    // nothing.
    const std::vector<std::string> events = fixture.take_events();
    if (c.expected == 0) {
        EXPECT_TRUE(client.isConnected());
        EXPECT_EQ(events, std::vector<std::string>{"open"});
        EXPECT_EQ(fixture.sensor.open_command_connections(), 1);
        return;
    }
    EXPECT_FALSE(client.isConnected());
    EXPECT_TRUE(events.empty());
    // An address or port rejected as text never reaches the sensor: no connection and no frames.
    if (refused_before_opening(c)) {
        EXPECT_EQ(fixture.sensor.command_connections(), 0);
        EXPECT_TRUE(fixture.sensor.traffic().empty());
        return;
    }
    // A firmware refusal opens the connection first. The connection must then close, and the
    // device id must no longer be known to the client manager.
    EXPECT_TRUE(fixture.sensor.wait_open_command_connections(0, connect_wait_ms))
        << "the refused sensor's connection is still open";
    EXPECT_FALSE(get_client_manager().get(ClientTestAccess(client).deviceId()));
}

QString three_parts(const client_fixture& f) { return f.address().section('.', 0, 2); }
// The trailing dot makes a fifth, empty part.
QString trailing_dot(const client_fixture& f) { return f.address() + '.'; }
// 256 above the emulator's number: cut to 8 bits it would reach the emulator.
QString wrapping_part(const client_fixture& f) {
    return with_last_part(f, QString::number(last_part(f) + 256));
}
// For example "+5": a sign before a number that is otherwise valid.
QString signed_part(const client_fixture& f) {
    return with_last_part(f, '+' + QString::number(last_part(f)));
}
QString empty_part(const client_fixture& f) { return f.address().replace("127.0.", "127.."); }
QString letters(const client_fixture&) { return "a.b.c"; }
int port_zero(const client_fixture&) { return 0; }
int port_65536(const client_fixture&) { return 65536; }
// Cut to 16 bits it would reach the emulator's port.
int wrapping_port(const client_fixture& f) { return f.sensor.command_port() + 65536; }

// The test names are the case names, so each case runs and reports on its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectSensor,
    testing::Values(
        connect_case{"three_letter_parts", "127.0.20.1", 2, {}, letters},
        connect_case{"three_parts", "127.0.20.2", 2, {}, three_parts},
        connect_case{"five_parts", "127.0.20.3", 2, {}, trailing_dot},
        connect_case{"part_above_255", "127.0.20.4", 2, {}, wrapping_part},
        connect_case{"signed_part", "127.0.20.5", 2, {}, signed_part},
        connect_case{"empty_part", "127.0.20.6", 2, {}, empty_part},
        connect_case{"port_0", "127.0.20.7", 2, {}, &client_fixture::address, port_zero},
        connect_case{"port_65536", "127.0.20.8", 2, {}, &client_fixture::address, port_65536},
        connect_case{
            "port_above_65535", "127.0.20.9", 2, {}, &client_fixture::address, wrapping_port},
        connect_case{
            "build_4157_too_old", "127.0.20.10", 3, {{sensor_registers::firmware_build, 4157}}},
        connect_case{"build_4158", "127.0.20.11", 0, {{sensor_registers::firmware_build, 4158}}},
        // Read as unsigned, the top bit makes a very new build rather than a negative one.
        connect_case{"build_with_top_bit",
                     "127.0.20.12",
                     0,
                     {{sensor_registers::firmware_build, 0x80000000u}}},
        connect_case{
            "version_1057_too_old", "127.0.20.13", 3, {{sensor_registers::fpga_version, 1057}}},
        connect_case{"kit_refuses_second_version",
                     "127.0.20.14",
                     3,
                     {{sensor_registers::firmware_version, 1289}}},
        connect_case{
            "version_1280_with_1290",
            "127.0.20.15",
            5,
            {{sensor_registers::fpga_version, 1280}, {sensor_registers::firmware_version, 1290}}},
        connect_case{
            "version_1281_with_1290",
            "127.0.20.16",
            5,
            {{sensor_registers::fpga_version, 1281}, {sensor_registers::firmware_version, 1290}}},
        connect_case{
            "version_1058_with_1290",
            "127.0.20.17",
            5,
            {{sensor_registers::fpga_version, 1058}, {sensor_registers::firmware_version, 1290}}},
        connect_case{
            "version_1282_with_1290",
            "127.0.20.18",
            0,
            {{sensor_registers::fpga_version, 1282}, {sensor_registers::firmware_version, 1290}}}),
    [](const testing::TestParamInfo<connect_case>& info) { return std::string(info.param.name); });

TEST(ConnectSensorLearns, DeviceFactsRangesAndTheXGridFromTheSensor) {
    // The x pitch register starts at 1234, which the client reads as 1234 / 100000 = 0.01234.
    client_fixture fixture("127.0.20.30", {{sensor_registers::x_pitch, 1234}});
    emulator::laser_model model;
    model.head_model = "HEAD-MODEL-16CHR";  // 16 characters: the last gives way to the end
    model.gap_slope = 2.5;
    model.z_max = 12345;
    model.z_min = -6789;
    fixture.sensor.state().set_laser_model(model);

    ASSERT_EQ(fixture.connect(), 0);
    const double pitch = 1234 / 100000.0;
    {
        LinelaserClient& client = fixture.client;
        const DeviceInfo info = client.copyDeviceInfo();
        // The 16-character model name loses its last character to the terminator.
        EXPECT_EQ(info.modelText, "HEAD-MODEL-16CH");
        EXPECT_DOUBLE_EQ(info.gapSlopeLimit, 2.5);
        // The model's z limits are divided by 1000: 12345 becomes 12.345 and −6789 becomes −6.789.
        EXPECT_DOUBLE_EQ(info.zMax, 12.345);
        EXPECT_DOUBLE_EQ(info.zMin, -6.789);
        EXPECT_DOUBLE_EQ(info.xPitch, pitch);
        // The half width spans 4096 points, so it is 2048 × pitch.
        EXPECT_NEAR(info.halfWidth, 4096 * pitch / 2, 1e-9);
        const HeightDisplayRange range = client.copyHeightRange();
        EXPECT_DOUBLE_EQ(range.low, -6.789);
        EXPECT_DOUBLE_EQ(range.low3d, -6.789);
        EXPECT_DOUBLE_EQ(range.high, 12.345);
        EXPECT_DOUBLE_EQ(range.high3d, 12.345);
    }
    const std::vector<double> x = ClientTestAccess(fixture.client).profileX();
    // The grid is centred: x[i] = (i − 2047.5) × pitch. So x[0] = −2047.5 × pitch, and each point
    // mirrors its counterpart from the other end.
    EXPECT_NEAR(x[0], -4095 * pitch / 2, 1e-9);
    EXPECT_NEAR(x[4095], 4095 * pitch / 2, 1e-9);
    for (int i = 0; i < 4096; ++i) {
        ASSERT_NEAR(x[i], (i - 2047.5) * pitch, 1e-9) << "point " << i;
        ASSERT_NEAR(x[i], -x[4095 - i], 1e-9) << "point " << i;
    }
}

// A saved extension block asks for x binning. After connecting, the kit still counts 4096 profile
// points, and the saved file's first byte, read here as `enable`, is rewritten to 0.
TEST(ConnectSensorLearns, WholeProfilesWhateverTheSavedExtensionBlockSays) {
    client_fixture fixture("127.0.20.31");
    const std::filesystem::path saved =
        fixture.storage_root().extend_file(emulator::laser_model{}.model_name);
    std::filesystem::create_directories(saved.parent_path());
    // Zero-initialised, so only enable and x_binning are set.
    TRQ5_2_EXTEND block{};
    block.enable = 1;
    block.x_binning = 1;  // every second point: 2048 of them
    std::ofstream(saved, std::ios::binary)
        .write(reinterpret_cast<const char*>(&block), sizeof block);

    ASSERT_EQ(fixture.connect(), 0);
    EXPECT_EQ(trq5_pri_get_point_counts(ClientTestAccess(fixture.client).deviceId()).profile_points,
              4096);
    std::ifstream in(saved, std::ios::binary);
    char enable = 1;
    ASSERT_TRUE(in.read(&enable, 1)) << "no block saved at " << saved;
    EXPECT_EQ(enable, 0);
}

TEST(ConnectSensorLearns, OpenIsQueuedBeforeTheClientCountsAsConnected) {
    client_fixture fixture("127.0.20.32");
    // The X grid is built between the two: its pitch read stays unanswered for a while.
    emulator::fault slow_pitch{emulator::fault_kind::delayed_reply, read_command,
                               sensor_registers::x_pitch};
    // Every x pitch read answers half a second late, so the client is still building its X grid
    // after queueing "open".
    slow_pitch.delay_ms = 500;
    slow_pitch.times = -1;
    fixture.sensor.inject(slow_pitch);

    LinelaserClient& client = fixture.client;
    std::atomic<int> result{-1};
    // connectSensor blocks on the slow read, so it runs on its own thread while this one polls the
    // client's event queue.
    std::thread dialog_thread(
        [&] { result = client.connectSensor(fixture.address(), fixture.sensor.command_port()); });
    std::string word;
    bool connected_at_open = true;
    // Polls every millisecond for up to 10 s.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < give_up) {
        if (ClientTestAccess(client).events().tryPopEvent(word)) {
            // Records the flag at the moment "open" is first seen; it must still be false then.
            connected_at_open = client.isConnected();
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Joined before checking, so the result and the final flag are settled.
    dialog_thread.join();
    EXPECT_EQ(word, "open") << "no word queued within 10 s";
    EXPECT_FALSE(connected_at_open);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(client.isConnected());
}

TEST(DisconnectSensor, ClosesTheDeviceKeepsTheFactsAndAllowsANewConnection) {
    client_fixture fixture("127.0.20.33", {{sensor_registers::x_pitch, 2000}});
    LinelaserClient& client = fixture.client;
    ASSERT_EQ(fixture.connect(), 0);

    EXPECT_EQ(client.disconnectSensor(), 0);
    EXPECT_FALSE(client.isConnected());
    // Disconnecting also ends the heartbeat thread.
    EXPECT_FALSE(ClientTestAccess(client).heartbeatThread());
    EXPECT_TRUE(fixture.sensor.wait_open_command_connections(0, connect_wait_ms));
    EXPECT_FALSE(get_client_manager().get(ClientTestAccess(client).deviceId()));
    // The device facts survive: 2000 / 100000 = 0.02.
    EXPECT_DOUBLE_EQ(client.copyDeviceInfo().xPitch, 0.02);

    EXPECT_EQ(fixture.connect(), 0);
    EXPECT_TRUE(client.isConnected());
    EXPECT_EQ(fixture.sensor.open_command_connections(), 1);
    // Each of the two connections queued its own "open", and both are taken here together.
    EXPECT_EQ(fixture.take_events(), (std::vector<std::string>{"open", "open"}));
}

}  // namespace
