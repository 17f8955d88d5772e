/*
 * Tests how the second family delivers ended batches: to the high-speed connection's callback, to
 * the one-time batch handler and to its callable form. All three are fed by an emulated data
 * stream. It also tests the start and trigger calls that drive a measurement over the command
 * connection. The callbacks are plain functions, so they record into one process-wide recorder
 * guarded by a mutex. Tests wait on its condition variable until the expected calls arrive, then
 * check them under the same lock. Thread counts read from /proc show that registering a handler
 * again ends the first connection's threads.
 */
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "opened_device.h"
#include "sdk/algo/profile_pool.h"
#include "sdk/api/data_connection.h"
#include "sdk/net/laserclient_height.h"
#include "support/low_port.h"
#include "support/time_limit.h"

namespace {

using frame = opened_device::frame;

// Upper bound in milliseconds for waits on the recorder and the emulator.
constexpr int handler_wait_ms = 5000;
// Given to the high-speed connection, which must hand it back unchanged to the callback.
constexpr int caller_value = 77;
constexpr int full_width = 4096;

// What the kit's batch-end calls received; the callback and the handler are plain functions,
// so they record into one process-wide place.
struct data_call {
    // Records only whether heights came, not their values.
    bool has_heights;
    std::uint32_t points, profiles, status;
    int value;
};

struct handler_call {
    TRQ5_2_BATCH_INFO info;
    int device_id;
};

// handled collects the plain handler's calls, functions the callable's calls, and data the
// high-speed callback's calls.
struct recorder {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<data_call> data;
    std::vector<handler_call> handled;
    std::vector<handler_call> functions;

    void clear() {
        std::lock_guard<std::mutex> hold(mutex);
        data.clear();
        handled.clear();
        functions.clear();
    }
    bool wait_for(const std::function<bool()>& done) {
        std::unique_lock<std::mutex> hold(mutex);
        // Returns true as soon as done holds and false once the wait runs out; done is evaluated
        // under the lock.
        return changed.wait_for(hold, std::chrono::milliseconds(handler_wait_ms), done);
    }
    // The info is copied by value so the record outlives the kit's buffer. The notify comes after
    // unlocking, so a woken waiter can take the lock at once.
    void add(std::vector<handler_call>& calls, const TRQ5_2_BATCH_INFO* info, const int* id) {
        {
            std::lock_guard<std::mutex> hold(mutex);
            calls.push_back({*info, *id});
        }
        changed.notify_all();
    }
};

// A function-local static, built on first use and shared by every callback and test.
recorder& calls() {
    static recorder instance;
    return instance;
}

void on_data(const std::int32_t* heights, std::uint32_t points, std::uint32_t profiles,
             std::uint32_t status, int value) {
    {
        std::lock_guard<std::mutex> hold(calls().mutex);
        calls().data.push_back({heights != nullptr, points, profiles, status, value});
    }
    calls().changed.notify_all();
}

void on_batch(const TRQ5_2_BATCH_INFO* info, int* id) { calls().add(calls().handled, info, id); }

TRQ5_2_BATCH_HANDLER_FUNCTION batch_function() {
    // Records into functions, so the callable's calls stay apart from the plain handler's.
    return [](const TRQ5_2_BATCH_INFO* info, int* id) { calls().add(calls().functions, info, id); };
}

// Every test starts with nothing recorded: the recorder outlives the tests.
class SecondFamilyHandlers : public testing::Test {
  protected:
    void SetUp() override { calls().clear(); }
};

// Counts the entries of /proc/self/task other than . and .., one per thread of the process. It
// returns 0 where the directory cannot be opened.
int process_threads() {
    int count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(tasks)) count += entry->d_name[0] != '.';
        closedir(tasks);
    }
    return count;
}

TEST_F(SecondFamilyHandlers, AbsentDeviceIsReportedByEveryEntry) {
    constexpr int id = 51;
    const std::uint8_t address[4] = {127, 0, 12, 250};
    const struct {
        const char* name;
        std::function<int()> call;
    } cases[] = {
        {"high-speed connection",
         [&] {
             return TRQ5_2_HighSpeedDataEthernetCommunicationInitalize(id, address, 9, on_data,
                                                                       nullptr, caller_value);
         }},
        {"handler", [] { return TRQ5_2_SetBatchOneTimeDataHandler(id, on_batch); }},
        {"callable", [] { return TRQ5_2_SetBatchOneTimeDataHandler_V2(id, batch_function()); }},
        {"start with callback", [] { return TRQ5_2_StartMeasureWithCallback(id, 0); }},
        {"trigger one batch", [] { return TRQ5_2_TriggerOneBatch(id); }},
    };
    for (const auto& c : cases) EXPECT_EQ(c.call(), TRQ5_ERR_NO_DEVICE) << c.name;
}

TEST_F(SecondFamilyHandlers, BatchEndReachesTheCallbackTheHandlerAndTheCallable) {
    // The sensor's data port is fixed; the test is skipped where that port cannot be bound here.
    SKIP_UNLESS_PORT_BINDS("127.0.12.1", sensor_data_port);
    opened_device link("127.0.12.1", 52, sensor_data_port);
    link.open_quietly();
    ASSERT_EQ(TRQ5_2_SetBatchOneTimeDataHandler(link.id, on_batch), TRQ5_OK);
    ASSERT_EQ(TRQ5_2_SetBatchOneTimeDataHandler_V2(link.id, batch_function()), TRQ5_OK);
    // Registered last, so the connection carries its caller value; the handlers stay stored.
    ASSERT_EQ(TRQ5_2_HighSpeedDataEthernetCommunicationInitalize(
                  link.id, link.config().address, sensor_data_port, on_data, nullptr, caller_value),
              TRQ5_OK);
    // Three data connections: one for each handler and one for the high-speed callback.
    ASSERT_TRUE(link.sensor.data().wait_connections(3, handler_wait_ms));

    const struct {
        const char* name;
        int frames, announced;
        std::uint32_t status;
        int result;
    } batches[] = {
        {"complete", 4, 4, laserclient_height::status_complete, 0},
        {"missing a frame", 3, 4, laserclient_height::status_incomplete, -1},
    };
    // Encoder of the stream's first frame, which each info must carry as first_encoder.
    const std::int32_t first_encoder =
        static_cast<std::int32_t>(link.sensor.state().stream_frame(1, false).info.encoder);
    // Batches delivered so far. The wait is on the callable's calls, and the other two records are
    // then expected complete, so the callable is called last.
    std::size_t done = 0;
    for (const auto& batch : batches) {
        SCOPED_TRACE(batch.name);
        emulator::stream_plan plan;
        plan.frames = batch.frames;
        plan.announced = batch.announced;
        plan.info_value = 250000;
        ASSERT_TRUE(link.sensor.data().start_stream(plan));
        ++done;
        ASSERT_TRUE(calls().wait_for([&] { return calls().functions.size() >= done; }));

        // Held through the checks so no later callback changes the vectors meanwhile.
        std::lock_guard<std::mutex> hold(calls().mutex);
        ASSERT_EQ(calls().data.size(), done);
        ASSERT_EQ(calls().handled.size(), done);
        const data_call& data = calls().data.back();
        EXPECT_TRUE(data.has_heights);
        EXPECT_EQ(data.points, static_cast<std::uint32_t>(full_width));
        // Counts the frames actually received: 3 when 4 were announced, with an incomplete status
        // and result −1.
        EXPECT_EQ(data.profiles, static_cast<std::uint32_t>(batch.frames));
        EXPECT_EQ(data.status, batch.status);
        EXPECT_EQ(data.value, caller_value);
        for (const handler_call& call : {calls().handled.back(), calls().functions.back()}) {
            EXPECT_EQ(call.device_id, link.id);
            EXPECT_EQ(call.info.points, full_width);
            EXPECT_EQ(call.info.profiles, batch.frames);
            EXPECT_EQ(call.info.batch_no, batch.frames);  // the last frame's number
            EXPECT_DOUBLE_EQ(call.info.x_pitch_mm, 2.5);
            EXPECT_EQ(call.info.first_encoder, first_encoder);
            EXPECT_EQ(call.info.one, 1);
            EXPECT_EQ(call.info.result, batch.result);
            EXPECT_EQ(call.info.extend_enabled, 0);
        }
    }
}

TEST_F(SecondFamilyHandlers, RegisteringAgainEndsTheFirstConnectionsThreads) {
    SKIP_UNLESS_PORT_BINDS("127.0.12.2", sensor_data_port);
    opened_device link("127.0.12.2", 53, sensor_data_port);
    link.open_quietly();
    // Taken before any handler, so the difference counts only the connection's own threads.
    const int before = process_threads();
    ASSERT_EQ(TRQ5_2_SetBatchOneTimeDataHandler(link.id, on_batch), TRQ5_OK);
    ASSERT_TRUE(link.sensor.data().wait_connections(1, handler_wait_ms));
    EXPECT_EQ(process_threads(), before + 2);  // receiving and processing

    ASSERT_EQ(TRQ5_2_SetBatchOneTimeDataHandler(link.id, on_batch), TRQ5_OK);
    ASSERT_TRUE(link.sensor.data().wait_connections(2, handler_wait_ms));
    // The same count after registering again: the first connection's two threads have ended.
    EXPECT_EQ(process_threads(), before + 2);

    // One batch, one call: nothing of the first connection delivers it again.
    ASSERT_TRUE(link.sensor.data().start_stream({}));
    // The whole stream has gone out before the count is checked, leaving time for a second
    // delivery to show.
    ASSERT_TRUE(link.sensor.data().wait_idle(handler_wait_ms));
    ASSERT_TRUE(calls().wait_for([] { return !calls().handled.empty(); }));
    std::lock_guard<std::mutex> hold(calls().mutex);
    EXPECT_EQ(calls().handled.size(), 1u);
}

TEST_F(SecondFamilyHandlers, HighSpeedConnectionThatCannotOpenStoresNoCallback) {
    SKIP_UNLESS_PORT_BINDS("127.0.12.3", sensor_data_port);
    opened_device link("127.0.12.3", 54, sensor_data_port);
    link.open_quietly();
    const std::uint8_t nobody[4] = {127, 0, 12, 249};  // nothing listens there
    // Returns OK though the connection cannot open; the callback is not kept.
    EXPECT_EQ(TRQ5_2_HighSpeedDataEthernetCommunicationInitalize(link.id, nobody, sensor_data_port,
                                                                 on_data, nullptr, caller_value),
              TRQ5_OK);

    // A handler's connection delivers the next batch: to the handler only.
    ASSERT_EQ(TRQ5_2_SetBatchOneTimeDataHandler(link.id, on_batch), TRQ5_OK);
    ASSERT_TRUE(link.sensor.data().wait_connections(1, handler_wait_ms));
    ASSERT_TRUE(link.sensor.data().start_stream({}));
    ASSERT_TRUE(calls().wait_for([] { return !calls().handled.empty(); }));
    std::lock_guard<std::mutex> hold(calls().mutex);
    // The high-speed callback got nothing from the handler's connection.
    EXPECT_TRUE(calls().data.empty());
}

TEST_F(SecondFamilyHandlers, HandlersThatCannotConnectAreRefusedAndNotStored) {
    // The data port is a free one, so nothing listens on the sensor's fixed port.
    opened_device link("127.0.12.4", 55);
    link.open_quietly();
    // Both handler forms fail to connect to the fixed data port and report a connect error.
    EXPECT_EQ(TRQ5_2_SetBatchOneTimeDataHandler(link.id, on_batch), TRQ5_ERR_CONNECT);
    EXPECT_EQ(TRQ5_2_SetBatchOneTimeDataHandler_V2(link.id, batch_function()), TRQ5_ERR_CONNECT);

    // A high-speed connection delivers two batches; the handlers of the first one would have
    // run before the second one's callback.
    ASSERT_EQ(TRQ5_2_HighSpeedDataEthernetCommunicationInitalize(link.id, link.config().address,
                                                                 link.sensor.data_port(), on_data,
                                                                 nullptr, caller_value),
              TRQ5_OK);
    ASSERT_TRUE(link.sensor.data().wait_connections(1, handler_wait_ms));
    // Waiting for an idle stream before each start sends the two batches one after the other.
    for (int batch = 1; batch <= 2; ++batch) {
        ASSERT_TRUE(link.sensor.data().wait_idle(handler_wait_ms));
        ASSERT_TRUE(link.sensor.data().start_stream({}));
    }
    ASSERT_TRUE(calls().wait_for([] { return calls().data.size() >= 2; }));
    std::lock_guard<std::mutex> hold(calls().mutex);
    // No handler call was recorded, so neither refused handler was stored.
    EXPECT_TRUE(calls().handled.empty());
    EXPECT_TRUE(calls().functions.empty());
}

TEST_F(SecondFamilyHandlers, StartWithCallbackSwitchesBatchModeOnAndKeepsTheMode) {
    const struct {
        const char* name;
        int no_start;
        std::vector<frame> tail;  // the batch-mode switch ends in its write of register 287
    } cases[] = {
        {"without start", 1, {write_of(287, 1), write_of(336, 15)}},
        {"with start", 0, {write_of(287, 1), write_of(336, 15), write_of(141, 1)}},
    };
    opened_device link("127.0.12.5", 56);
    link.open_quietly(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The mode is reset before each case, so the switch must write register 287 again.
        link.sensor.state().set_register(287, 0);
        link.sensor.clear_traffic();
        // With no_start 1 the call ends after the mode writes. With 0 it also writes 1 to register
        // 141, which the count below expects exactly once.
        EXPECT_EQ(TRQ5_2_StartMeasureWithCallback(link.id, c.no_start), TRQ5_OK);
        const std::vector<frame> seen = link.frames();
        ASSERT_GE(seen.size(), c.tail.size());
        // Only the tail is fixed; frames before it are not checked.
        EXPECT_EQ(std::vector<frame>(seen.end() - c.tail.size(), seen.end()), c.tail);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), write_of(141, 1)), c.no_start == 0);
        EXPECT_EQ(link.sensor.state().get_register(287), 1u);
    }
}

TEST_F(SecondFamilyHandlers, StartWithCallbackStopsAtTheFirstFailingStep) {
    const struct {
        const char* name;
        std::uint32_t reg;
        int code;
        bool mode_written;
    } cases[] = {
        {"batch mode switch", 287, TRQ5_ERR_MALFORMED, false},
        {"mode register", 336, TRQ5_ERR_TRANSFER, true},
        {"start", 141, TRQ5_ERR_MALFORMED, true},  // the write's own code
    };
    opened_device link("127.0.12.6", 57);
    link.open_quietly(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        link.sensor.clear_traffic();
        // The fault answers the write of c.reg with a wrong register.
        link.sensor.inject(fault_on(emulator::fault_kind::wrong_register, write_cmd, c.reg));
        EXPECT_EQ(TRQ5_2_StartMeasureWithCallback(link.id, 0), c.code);
        const std::vector<frame> seen = link.frames();
        // Whether the register 336 write went out shows where the call stopped. A failing 287
        // switch stops before it, and the 336 step reports a transfer error rather than the
        // write's code.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), write_of(336, 15)), c.mode_written);
        // Cleared so the next case starts without a fault.
        link.sensor.clear_faults();
    }
}

TEST_F(SecondFamilyHandlers, TriggerOneBatchStartsAndMarksTheMeasurement) {
    opened_device link("127.0.12.7", 58);
    link.open_quietly();
    link.sensor.inject(fault_on(emulator::fault_kind::wrong_register, write_cmd, 141));
    EXPECT_EQ(TRQ5_2_TriggerOneBatch(link.id), TRQ5_ERR_TRANSFER);
    // A failed start write leaves the measuring flag clear.
    EXPECT_FALSE(link.device()->cmd.measuring_flag);

    link.sensor.clear_faults();
    link.sensor.clear_traffic();
    EXPECT_EQ(TRQ5_2_TriggerOneBatch(link.id), TRQ5_OK);
    // The trigger is exactly one write of 1 to register 141, and only a successful write sets the
    // flag.
    EXPECT_EQ(link.frames(), std::vector<frame>{write_of(141, 1)});
    EXPECT_TRUE(link.device()->cmd.measuring_flag);
}

TEST_F(SecondFamilyHandlers, ClosingTheDeviceInTheMiddleOfAStreamNeitherHangsNorLeavesWork) {
    opened_device link("127.0.12.8", 59);
    link.open_quietly();
    // Workers that still hold frames while the device goes.
    profile_pool::shared().set_workers(4);
    profile_pool::shared().set_jitter_us(500);
    ASSERT_EQ(TRQ5_2_HighSpeedDataEthernetCommunicationInitalize(
                  link.id, link.config().address, link.sensor.data_port(), on_data, nullptr,
                  caller_value),
              TRQ5_OK);
    ASSERT_TRUE(link.sensor.data().wait_connections(1, handler_wait_ms));
    emulator::stream_plan plan;
    plan.frames = 3000;
    plan.intensity = true;
    // An unthrottled rate, with 3000 frames, keeps the batch running through the close.
    plan.rate_hz = 1e9;
    ASSERT_TRUE(link.sensor.data().start_stream(plan));
    // Profiles stored so far in the device's current batch; 0 once the device is gone.
    const auto stored = [&] {
        int count = 0;
        if (const client_manager::device open = link.device())
            open->data.get_batch_word1_point(&count);
        return count;
    };
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(handler_wait_ms);
    // Polls until the batch has begun, so the close lands in the middle of it.
    while (stored() == 0 && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GT(stored(), 0);
    {
        // The close must come back within ten seconds.
        const time_limit limit(std::chrono::milliseconds(10000));
        EXPECT_EQ(TRQ5_CommunicationClose(link.id), TRQ5_OK);
        EXPECT_TRUE(limit.kept());
    }
    // The entry is gone from the registry.
    EXPECT_FALSE(link.device());
    profile_pool::shared().set_jitter_us(0);
    std::lock_guard<std::mutex> hold(calls().mutex);
    EXPECT_TRUE(calls().data.empty());  // the batch never ended
}

}  // namespace
