// The device registry against emulated sensors on 127.0.3.1 to 127.0.3.3.
#include "sdk/net/client_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "emulator/sensor_emulator.h"
#include "platform/socket.h"
#include "sdk/api/scope_guard.h"

namespace {

// Bounds each wait on the emulator's connection count and on the thread handshake, so a failing
// test ends instead of hanging.
constexpr int manager_wait_ms = 3000;

class ClientManager : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sensor.start()) << sensor.error();
        ::testing::internal::CaptureStdout();  // keeps the connection lines out of the log
    }
    void TearDown() override {
        ::testing::internal::GetCapturedStdout();
        platform::set_socket_startup_hook(nullptr);
    }

    bool open(int id) { return registry.open(id, sensor.address().c_str(), sensor.command_port()); }

    emulator::sensor_emulator sensor{"127.0.3.1"};
    client_manager registry;
};

TEST_F(ClientManager, SecondOpenOfAnOpenIdChangesNothing) {
    ASSERT_TRUE(open(1));
    const client_manager::device first = registry.get(1);
    ASSERT_TRUE(first);

    EXPECT_FALSE(open(1));
    EXPECT_EQ(registry.get(1), first);
    EXPECT_EQ(registry.count(), 1);
    // Waits until the first open's connection is seen, then requires that no second one came.
    EXPECT_TRUE(sensor.wait_command_connections(1, manager_wait_ms));
    EXPECT_EQ(sensor.command_connections(), 1) << "the refused open must not connect";
}

TEST_F(ClientManager, OpenReplacesADeviceThatLostItsSocket) {
    ASSERT_TRUE(open(1));
    client_manager::device stale = registry.get(1);
    ASSERT_TRUE(stale);
    stale->cmd.close();

    EXPECT_FALSE(registry.get(1)) << "a device without socket looks absent";
    EXPECT_EQ(registry.count(), 1) << "its entry stays until the next open";

    // device is a shared pointer, so the weak_ptr watches the replaced object without keeping it
    // alive.
    const std::weak_ptr<mirow_tr_clients> watch = stale;
    ASSERT_TRUE(open(1));
    const client_manager::device fresh = registry.get(1);
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, stale);
    EXPECT_EQ(registry.count(), 1);

    EXPECT_FALSE(watch.expired()) << "the old device lives while someone holds it";
    stale.reset();
    EXPECT_TRUE(watch.expired());
}

TEST_F(ClientManager, LookupsFindOnlyOpenDevices) {
    ASSERT_TRUE(open(1));
    EXPECT_TRUE(registry.get(1));
    EXPECT_FALSE(registry.get(2)) << "never opened";
    EXPECT_FALSE(registry.get_with_data(1)) << "the data connection was never started";

    registry.close(1);
    EXPECT_FALSE(registry.get(1));
    EXPECT_EQ(registry.count(), 0);
    registry.close(1);  // closing an absent id does nothing
    EXPECT_EQ(registry.count(), 0);
}

TEST_F(ClientManager, FailedOpenRegistersNothingAndClosesItsSocket) {
    const int port = sensor.command_port();
    sensor.stop();  // nothing listens there any more

    EXPECT_FALSE(registry.open(4, "127.0.3.1", port));
    EXPECT_EQ(registry.count(), 0);
    EXPECT_FALSE(registry.get(4));
    // The device built for the failed attempt prints when it closes its socket; the output is read
    // from the capture that SetUp started.
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("client close ="), std::string::npos)
        << "the discarded device closes the socket of the failed attempt:\n"
        << printed;
    ::testing::internal::CaptureStdout();
}

TEST_F(ClientManager, HeldDeviceOutlivesACloseOnAnotherThread) {
    ASSERT_TRUE(open(7));
    std::mutex step_mutex;
    std::condition_variable step_changed;
    // Handshake: 1 means the caller holds the device, 2 lets it read after the close, and 99 means
    // get found nothing.
    int step = 0;
    auto advance_to = [&](int next) {
        std::lock_guard<std::mutex> guard(step_mutex);
        step = next;
        step_changed.notify_all();
    };
    auto wait_for = [&](int wanted) {
        std::unique_lock<std::mutex> lock(step_mutex);
        return step_changed.wait_for(lock, std::chrono::milliseconds(manager_wait_ms),
                                     [&] { return step >= wanted; });
    };

    int read_result = -1;
    std::uint32_t value = 0;
    std::weak_ptr<mirow_tr_clients> watch;
    std::thread caller([&] {
        client_manager::device held = registry.get(7);
        if (!held) return advance_to(99);
        watch = held;
        advance_to(1);
        // Bounded wait: if the main thread never reaches step 2, the caller returns without
        // reading.
        if (!wait_for(2)) return;
        read_result = held->cmd.trtcp_get(287, value, 10, false, nullptr, 0);
    });
    // Also when an assertion ends the test early: the caller's waits are bounded.
    scope_guard joined([&] {
        // After the explicit join below, caller is no longer joinable and the guard does nothing.
        if (!caller.joinable()) return;
        advance_to(2);
        caller.join();
    });

    ASSERT_TRUE(wait_for(1));
    ASSERT_NE(step, 99) << "the caller found no device";
    // Closing while the caller holds a reference removes the id from the registry but not the
    // device object.
    registry.close(7);
    EXPECT_FALSE(registry.get(7));
    EXPECT_FALSE(watch.expired()) << "the caller still holds the device";
    advance_to(2);
    caller.join();

    EXPECT_EQ(read_result, 0) << "the held device still talks to its sensor";
    EXPECT_TRUE(watch.expired()) << "released with the caller's last reference";
    EXPECT_TRUE(sensor.wait_command_connections(0, manager_wait_ms)) << "its socket closed then";
}

TEST_F(ClientManager, ClearEmptiesTheRegistryAndKeepsTheSocketLibrary) {
    // The hook is a lambda without captures, so the count lives in a static; it grants the
    // requested version and reports success.
    static std::atomic<int> startups{0};
    platform::set_socket_startup_hook([](std::uint16_t requested, std::uint16_t* granted) {
        ++startups;
        *granted = requested;
        return 0;
    });
    registry.init_winsock();
    ASSERT_TRUE(open(1));
    ASSERT_TRUE(open(2));
    ASSERT_TRUE(sensor.wait_command_connections(2, manager_wait_ms));

    registry.clear();
    EXPECT_EQ(registry.count(), 0);
    EXPECT_FALSE(registry.get(1));
    EXPECT_TRUE(sensor.wait_command_connections(0, manager_wait_ms))
        << "devices nobody holds close at once";

    // A second init_winsock after clear must not start the socket library again, which startups
    // checks below.
    registry.init_winsock();
    EXPECT_TRUE(open(1)) << "opens again after a clear";
    EXPECT_EQ(startups.load(), 1) << "the socket library started once";
}

TEST_F(ClientManager, FailedSocketStartupIsTriedAgain) {
    static std::atomic<int> startups{0};
    // A nonzero result with no granted version makes init_winsock throw a const char* text.
    platform::set_socket_startup_hook([](std::uint16_t, std::uint16_t* granted) {
        ++startups;
        *granted = 0;
        return 10091;
    });
    const char* thrown = nullptr;
    try {
        registry.init_winsock();
    } catch (const char* text) {
        thrown = text;
    }
    ASSERT_NE(thrown, nullptr);
    EXPECT_STREQ(thrown, "Socket2.0 err");

    platform::set_socket_startup_hook([](std::uint16_t requested, std::uint16_t* granted) {
        ++startups;
        *granted = requested;
        return 0;
    });
    // The first successful start counts; the second call starts nothing, which gives two startups
    // in all: the failed one and this one.
    registry.init_winsock();
    registry.init_winsock();
    EXPECT_EQ(startups.load(), 2) << "one failed start, then one that held";
}

}  // namespace
