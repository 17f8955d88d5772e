// Starting and stopping the acquisition threads: one at a time, none without a sensor, the
// one register 287 asks for at connection, and a lost connection that leaves the thread
// running. Addresses 127.0.21.50 to 127.0.21.59.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <mutex>

#include "acquisition_support.h"
#include "app/client/client_registers.h"
#include "app/client/client_test_access.h"
#include "app/pause_lengths.h"
#include "corvane/trq5_api.h"
#include "emitted_signals.h"
#include "own_client.h"
#include "sdk/net/sensor_registers.h"
#include "support/client_fixture.h"

namespace {

// Wraps each start method as a std::function, so one loop can call all three the same way.
struct starter_case {
    const char* name;
    std::function<int(LinelaserClient&)> start;
};

TEST(AcquisitionControl, WithoutASensorNothingStarts) {
    const starter_case cases[] = {
        {"outline", &LinelaserClient::startOutlineThread},
        {"batch", &LinelaserClient::startBatchThread},
        {"IO status", &LinelaserClient::startIoStatusThread},
    };
    for (const starter_case& c : cases) {
        SCOPED_TRACE(c.name);
        own_client client;
        // An IO record marked with encoder value 5 shows whether a start attempt overwrote the IO
        // status.
        IoStatus marked;
        marked.encoderValue = 5;
        ClientTestAccess(client).setIoStatus(marked);
        EXPECT_EQ(c.start(client), 0);
        EXPECT_FALSE(ClientTestAccess(client).running());
        EXPECT_FALSE(ClientTestAccess(client).outlineThread());
        EXPECT_FALSE(ClientTestAccess(client).batchThread());
        EXPECT_FALSE(ClientTestAccess(client).ioStatusThread());
        EXPECT_EQ(client.copyIoStatus().encoderValue, 5) << "the IO record changed without a start";
        // stopAcquisition reports false when no thread was running.
        EXPECT_FALSE(client.stopAcquisition());
    }
}

TEST(AcquisitionControl, EachStartStopsTheThreadThatRuns) {
    client_fixture fixture("127.0.21.50");
    ASSERT_EQ(fixture.connect(), 0);
    LinelaserClient& client = fixture.client;
    debug_log lines;
    emitted_signals log(client);
    ASSERT_EQ(client.startOutlineThread(), 1);
    // Waits for a profile signal, so the outline thread is surely reading before the switch.
    ASSERT_TRUE(pump_until([&] { return log.has("recv_type_datas(0)"); }));

    ASSERT_EQ(client.startBatchThread(), 1);
    // Exactly one exit line proves the outline thread had finished before startBatchThread
    // returned.
    EXPECT_EQ(lines.count("thread_get_outline exit..."), 1)
        << "the outline thread had not ended when the batch thread started";
    EXPECT_FALSE(ClientTestAccess(client).outlineThread()) << "the outline thread was not joined";
    EXPECT_TRUE(ClientTestAccess(client).batchThread());
    EXPECT_TRUE(ClientTestAccess(client).running());
    // Clearing the emulator's traffic means the frame count below sees only what happened after
    // the switch.
    fixture.sensor.clear_traffic();
    // Outside batch mode each pass of the batch thread pauses for the batch-mode retry: the
    // passes waited for span two of the outline thread's 100 ms periods, room for two reads.
    constexpr int outline_period_ms = 100;
    // Ceiling division gives the passes that cover 200 ms. With a retry pause of, say, 30 ms, (200
    // + 29) / 30 = 7 passes, which is 210 ms.
    const int spanning_passes = (2 * outline_period_ms + pauseLengths::batchModeRetry - 1) /
                                pauseLengths::batchModeRetry;
    const int passes = client.acquisitionPasses();
    ASSERT_TRUE(pump_until([&] { return client.acquisitionPasses() >= passes + spanning_passes; }))
        << "the batch thread made too few passes";
    // With no read frames for the data request register, no profile was read after the outline
    // thread stopped.
    EXPECT_EQ(count_frames(fixture.sensor, read_command, sensor_registers::data_request), 0)
        << "profiles read after the outline thread was stopped";

    ASSERT_EQ(client.startIoStatusThread(), 1);
    EXPECT_FALSE(ClientTestAccess(client).batchThread()) << "the batch thread was not joined";
    EXPECT_TRUE(ClientTestAccess(client).ioStatusThread());

    // A new start joins the thread that was running before, and stopAcquisition stops only
    // acquisition threads. The heartbeat thread keeps running.
    EXPECT_TRUE(client.stopAcquisition());
    EXPECT_FALSE(ClientTestAccess(client).running());
    EXPECT_FALSE(ClientTestAccess(client).ioStatusThread());
    EXPECT_TRUE(ClientTestAccess(client).heartbeatThread())
        << "stopping acquisition stopped the heartbeat";
}

TEST(AcquisitionControl, ALostHeartbeatLeavesTheThreadRunningUntilDisconnecting) {
    client_fixture fixture("127.0.21.51");
    ASSERT_EQ(fixture.connect(), 0);
    LinelaserClient& client = fixture.client;
    emitted_signals log(client);
    ASSERT_EQ(client.startOutlineThread(), 1);
    // The emulator closes the connection when the heartbeat register is read. The client reacts
    // with a sendclose signal.
    fixture.sensor.inject(
        {emulator::fault_kind::close_connection, read_command, sensor_registers::heartbeat});
    ASSERT_TRUE(pump_until([&] { return log.has("sendclose()"); })) << "no close";
    EXPECT_TRUE(ClientTestAccess(client).running());
    EXPECT_TRUE(ClientTestAccess(client).outlineThread());

    // The kit closed the device; opened again under the same id, the thread reads on.
    TRQ5_ETHERNET_CONFIG address{};
    // Parses the emulator's dotted address into the four address bytes of the kit's config.
    std::sscanf(fixture.sensor.address().c_str(), "%hhu.%hhu.%hhu.%hhu", &address.address[0],
                &address.address[1], &address.address[2], &address.address[3]);
    address.port = static_cast<std::uint16_t>(fixture.sensor.command_port());
    // The device is opened again under the client's own device id; 0 means success.
    ASSERT_EQ(TRQ5_EthernetOpen(ClientTestAccess(client).deviceId(), &address), 0);
    // Clears the seen signals, so the wait needs a profile read after the reopening, not one from
    // before the loss.
    log.seen.clear();
    EXPECT_TRUE(pump_until([&] { return log.has("recv_type_datas(0)"); }))
        << "the outline thread had ended";

    // Disconnecting stops the thread that survived the lost heartbeat and joins it.
    EXPECT_EQ(client.disconnectSensor(), 0);
    EXPECT_FALSE(ClientTestAccess(client).running());
    EXPECT_FALSE(ClientTestAccess(client).outlineThread());
}

// The batch-mode register value preset on the emulator, and whether the connection should start
// the batch thread (true) or the outline thread (false).
struct connection_case {
    const char* address;
    std::uint32_t batch_mode;
    bool batch_thread;
};

TEST(AcquisitionControl, TheConnectionStartsTheThreadRegister287AsksFor) {
    const connection_case cases[] = {
        {"127.0.21.52", 1, true},
        {"127.0.21.53", 0, false},
    };
    for (const connection_case& c : cases) {
        SCOPED_TRACE(c.batch_mode);
        client_fixture fixture(c.address, {{clientRegisters::batchMode, c.batch_mode}});
        LinelaserClient& client = fixture.client;
        emitted_signals log(client);
        // The connection alone starts exactly one acquisition thread, chosen by the preset
        // register: batch for 1, outline for 0.
        ASSERT_EQ(client.connectSensor(fixture.address(), fixture.sensor.command_port()), 0);
        EXPECT_EQ(ClientTestAccess(client).batchThread(), c.batch_thread);
        EXPECT_EQ(ClientTestAccess(client).outlineThread(), !c.batch_thread);
        EXPECT_TRUE(ClientTestAccess(client).running());
        if (c.batch_thread) {
            EXPECT_TRUE(pump_until([&] {
                // Waits for at least one write frame to the io_mode register matching 15, which
                // the test takes as the batch thread having armed.
                return count_frames(fixture.sensor, write_command, sensor_registers::io_mode, 15) >=
                       1;
            })) << "the batch thread did not arm";
        } else {
            EXPECT_TRUE(pump_until([&] { return log.has("recv_type_datas(0)"); }))
                << "the outline thread read no profile";
        }
    }
}

}  // namespace
