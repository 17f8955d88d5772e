// Start-up, finish and device lookup of the kit's C interface. The start flag and the
// registry are process-wide, so every scenario runs in a fresh process of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "corvane/trq5_api.h"
#include "emulator/sensor_emulator.h"
#include "platform/socket.h"
#include "sdk/api/device_lookup.h"
#include "support/temp_dir.h"

namespace {

// Upper bound in milliseconds for waits on the emulator; a wait that must see nothing uses a much
// shorter time instead.
constexpr int frame_wait_ms = 3000;

// Inside a scenario: a failed check ends the fresh process with its reason on stderr.
void check(bool condition, const std::string& what) {
    // The scenario runs in a child process, so a failure is reported only through the exit code
    // and stderr. _Exit ends the process at once, without exit handlers or destructors, so a
    // broken scenario cannot hang in teardown. stderr is flushed first because nothing else
    // flushes it.
    if (condition) return;
    std::fprintf(stderr, "failed: %s\n", what.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

// Runs one scenario and ends its process with code 0. Only a scenario that reaches its end passes,
// since a failed check has already exited with 1.
template <typename Scenario>
void run_alone(Scenario scenario) {
    scenario();
    std::fflush(stdout);
    std::exit(0);
}

// Each scenario runs as a death test in a process of its own. It passes only on exit code 0 and
// places no demand on stderr.
#define EXPECT_SCENARIO(scenario) EXPECT_EXIT(run_alone(scenario), ::testing::ExitedWithCode(0), "")

// Counts calls of the socket start-up hook within one scenario. count_startup grants the requested
// version and reports success.
std::atomic<int> startups{0};
int count_startup(std::uint16_t requested, std::uint16_t* granted) {
    ++startups;
    *granted = requested;
    return 0;
}
// Grants nothing and returns a nonzero code, which the kit turns into a failed start-up.
int refuse_startup(std::uint16_t, std::uint16_t* granted) {
    ++startups;
    *granted = 0;
    return 10091;
}

// An emulated sensor with device 1 already in the registry.
struct open_sensor {
    // Failures here end the scenario's process through check, since a constructor has no code to
    // return.
    open_sensor() {
        check(sensor.start(), "emulator start: " + sensor.error());
        check(open(1), "open of device 1");
    }
    bool open(int id) {
        // Opens the device through the registry directly, so no initialise call of the C interface
        // is involved.
        return get_client_manager().open(id, sensor.address().c_str(), sensor.command_port());
    }
    emulator::sensor_emulator sensor{"127.0.3.2"};
};

class SdkFrame : public ::testing::Test {
  protected:
    // The threadsafe style re-runs the test binary for each death test instead of forking the
    // current process. This matters because the start flag, the registry and any worker threads
    // are process-wide.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(SdkFrame, InitialiseLooksAtTheRegistryOnlyTheFirstTime) {
    EXPECT_SCENARIO([] {
        platform::set_socket_startup_hook(count_startup);
        open_sensor device;
        // The first call finds the open device and reports it, yet still starts the socket
        // library.
        check(TRQ5_Initialize() == TRQ5_ERR_ALREADY_OPEN, "first call sees the open device");
        check(startups == 1, "first call starts the socket library");
        // Once started, later calls return OK without looking at the registry or the socket
        // library.
        check(TRQ5_Initialize() == TRQ5_OK, "later calls check nothing");
        check(startups == 1, "later calls start nothing");
        // The no-socket variant checks the registry anew, even after the plain start.
        check(TRQ5_Initialize_NoSock() == TRQ5_ERR_ALREADY_OPEN, "no-socket variant checks");
        check(TRQ5_Finalize() == TRQ5_OK, "finalize");
        check(TRQ5_Initialize_NoSock() == TRQ5_OK, "nothing open after finalize");
        check(startups == 1, "the no-socket variant starts nothing");
    });
}

TEST_F(SdkFrame, ConfigDropsTheResultAndSwitchesTheLog) {
    EXPECT_SCENARIO([] {
        platform::set_socket_startup_hook(count_startup);
        temp_dir directory;
        // Entering the directory makes the log file written by the config call land there,
        // relative to the working directory.
        directory.enter();
        open_sensor device;
        // With these arguments the call returns OK though a device is open, and it starts no
        // socket library.
        check(TRQ5_Initialize_Config(1, 1) == TRQ5_OK, "no-socket config with a device open");
        check(startups == 0, "the no-socket config starts nothing");
        check(std::filesystem::exists(directory.path() / "trsdklog.ini"), "log file created");
        // The second family's start also returns OK with a device open, and unlike the config call
        // it starts the socket library.
        check(TRQ5_2_Initialize() == TRQ5_OK, "second family start with a device open");
        check(startups == 1, "the plain start starts the socket library");
    });
}

TEST_F(SdkFrame, FailedSocketStartLeavesTheKitUnstarted) {
    EXPECT_SCENARIO([] {
        platform::set_socket_startup_hook(refuse_startup);
        std::string thrown;
        // A refused start-up leaves the kit as a thrown C string, not as a return code.
        try {
            TRQ5_Initialize();
        } catch (const char* text) {
            thrown = text;
        }
        check(thrown == "Socket2.0 err", "start-up failure passes out: '" + thrown + "'");
        platform::set_socket_startup_hook(count_startup);
        // The failed attempt did not mark the kit as started, so this call runs start-up again;
        // that gives the second count.
        check(TRQ5_Initialize() == TRQ5_OK, "next call starts");
        check(startups == 2, "next call tried the socket library again");
    });
}

TEST_F(SdkFrame, FinalizeClosesEveryDeviceAndIdsOpenAgain) {
    EXPECT_SCENARIO([] {
        open_sensor device;
        check(device.open(2), "open of device 2");
        // Each id holds its own command connection to the one emulator.
        check(device.sensor.wait_command_connections(2, frame_wait_ms), "two connections");
        check(TRQ5_Finalize() == TRQ5_OK, "finalize");
        check(get_client_manager().count() == 0, "registry empty");
        // For an absent id, with_device returns the no-device code.
        check(with_device(1, [](mirow_tr_clients&) { return 0; }) == TRQ5_ERR_NO_DEVICE,
              "former id is absent");
        // Finalize closed the sockets, not only the registry entries.
        check(device.sensor.wait_command_connections(0, frame_wait_ms), "connections closed");
        check(device.open(1), "same id opens again");
        check(with_device(1, [](mirow_tr_clients&) { return 0; }) == TRQ5_OK, "and is found");
    });
}

TEST_F(SdkFrame, LookupOfAnAbsentIdReportsItWithoutTraffic) {
    EXPECT_SCENARIO([] {
        open_sensor device;
        bool ran = false;
        auto read_batch_mode = [&ran](mirow_tr_clients& found) {
            ran = true;
            std::uint32_t value = 0;
            // A real register read, so reaching the device shows up as traffic at the emulator.
            return found.cmd.trtcp_get(287, value, 10, false, nullptr, 0);
        };
        check(with_device(2, read_batch_mode) == TRQ5_ERR_NO_DEVICE, "code for a never-opened id");
        // The overload taking a value returns that value for an absent id, for entries whose
        // result is not an error code.
        check(with_device(2, -1.0, read_batch_mode) == -1.0, "an entry's own absent value");
        check(!ran, "no work on an absent device");
        // A short wait that must time out: no frame reached the emulator.
        check(!device.sensor.wait_traffic(1, 100), "nothing sent");

        check(with_device(1, read_batch_mode) == TRQ5_OK, "the open device is reached");
        check(device.sensor.wait_traffic(1, frame_wait_ms), "its read was sent");

        // The device has only its command connection open, so a data lookup yields the given
        // absent value, null here.
        const auto no_data = with_data_device(
            1, static_cast<int*>(nullptr), [](mirow_tr_clients& found) { return &found.cmd.id; });
        check(no_data == nullptr, "data lookups need the data connection");
    });
}

}  // namespace
