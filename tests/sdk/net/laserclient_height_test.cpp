/*
 * Tests the height data connection against a sensor emulator, or against a loopback sender that
 * plays hand-built bytes. Each test opens a data connection with a command connection whose
 * processor is loaded from the emulator's model record. It then streams a planned batch and checks
 * what the data callback, the plain batch handler and the callable batch function received, and
 * what the batch getters return. The plain-function callbacks carry no context, so they write into
 * one process-wide recorder under its mutex and wake waiters through its condition variable. The
 * expected heights come from the same frames run through a separate reference processor. Several
 * tests hold the processing thread, in a batch-end function or through the processor's lock, to
 * control when frames are stored.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "emulator/sensor_emulator.h"
#include "emulator/stream_messages.h"
#include "sdk/algo/profile_processor.h"
#include "sdk/algo/profile_stream.h"
#include "sdk/net/frame_info.h"
#include "sdk/net/laserclient_cmd.h"
#include "sdk/net/laserclient_height.h"
#include "sdk/net/sdk_tools.h"
#include "support/flat_target.h"
#include "support/kit_log_file.h"
#include "support/lock_waiter.h"
#include "support/loopback_sender.h"
#include "support/plain_stream.h"
#include "support/pool_workers.h"
#include "support/profile_size.h"
#include "support/temp_dir.h"
#include "support/time_limit.h"

namespace {

// Passed as the value argument of every connect; the data callback must get it back unchanged as
// its last argument.
constexpr int callback_value = 77;
// Passed to connect; both batch handlers receive it back through their int pointer.
constexpr int device_id = 5;
// Default bound, in milliseconds, for every wait on callbacks, connections and an idle emulator.
constexpr int height_wait_ms = 10000;
// The data connection's receive time-out: its receiving thread sees a disconnect within it.
constexpr int receive_timeout_ms = 200;

// What the kit's two kinds of batch-end callbacks received; they are plain functions.
struct data_call {
    // A copy of the n * profiles heights, taken inside the callback, so that checks made later
    // read the test's own copy; pointer keeps the raw address only so that a null can be tested.
    std::vector<std::int32_t> heights;
    const std::int32_t* pointer;
    std::uint32_t points, profiles, status;
    int value;
};

// One batch-end info, copied by value, with the device id the handler was given.
struct handler_call {
    batch_end_info info;
    int device_id;
};

// Written by the kit's threads and read by the test thread; each vector changes only under mutex,
// and changed is notified after each change.
struct recorder {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<data_call> data;
    std::vector<handler_call> handled;
    // Filled by the callable batch function set in open; handled is filled by the plain handler
    // on_batch.
    std::vector<handler_call> functions;

    // Returns false if fewer than count data callbacks arrive within ms; the predicate form also
    // covers a notification that came before the wait began.
    bool wait_batches(std::size_t count, int ms = height_wait_ms) {
        std::unique_lock<std::mutex> hold(mutex);
        return changed.wait_for(hold, std::chrono::milliseconds(ms),
                                [&] { return data.size() >= count; });
    }
    // The handlers run after the data callback, the callable one last.
    bool wait_handled(std::size_t count, bool callable = true, int ms = height_wait_ms) {
        // With callable false the functions vector is ignored, for tests that replace the callable
        // function or never set it.
        std::unique_lock<std::mutex> hold(mutex);
        return changed.wait_for(hold, std::chrono::milliseconds(ms), [&] {
            return handled.size() >= count && (!callable || functions.size() >= count);
        });
    }
};

// A function-local static, so the context-free callbacks and the tests reach the same recorder;
// C++11 makes its first construction thread-safe.
recorder& calls() {
    static recorder instance;
    return instance;
}

void on_data(const std::int32_t* heights, std::uint32_t n, std::uint32_t profiles,
             std::uint32_t status, int value) {
    data_call call{{}, heights, n, profiles, status, value};
    // A null heights pointer, as for an empty batch, leaves the copy empty; the size_t operand
    // makes n * profiles multiply in size_t rather than in 32 bits.
    if (heights) call.heights.assign(heights, heights + std::size_t{n} * profiles);
    {
        std::lock_guard<std::mutex> hold(calls().mutex);
        calls().data.push_back(std::move(call));
    }
    // Notifies after the lock is released, so a woken waiter can take it at once.
    calls().changed.notify_all();
}

// Dereferences both pointers, so it relies on the kit passing non-null info and id.
void on_batch(const TRQ5_2_BATCH_INFO* info, int* id) {
    {
        std::lock_guard<std::mutex> hold(calls().mutex);
        calls().handled.push_back({*info, *id});
    }
    calls().changed.notify_all();
}

// Polls done every 2 ms until it holds or the deadline passes; used for states that send no
// notification, such as is_open, roll_state, dropped_frames and the emulator's traffic. done is
// checked once more before the deadline test, so a condition that becomes true just in time still
// passes.
bool eventually(const std::function<bool()>& done, int ms = height_wait_ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The kit's side of one device: a command connection whose processor knows the emulator's
// head, and its data connection.
void prepare(laserclient_cmd& command, emulator::sensor_state& sensor) {
    // Both the connection under test and the reference processor are prepared here, so both
    // process frames with the same model, register 285 value and calibration table. The memcpy
    // copies sizeof command.model bytes, so the record must be at least that long.
    const emulator::bytes record = sensor.model_record();
    std::memcpy(&command.model, record.data(), sizeof command.model);
    command.settings.set_regvals(285, flat_target::x_pitch_register);
    command.processor.load_calibration_table(flat_target::calibration_rows());
}

struct profile {
    std::vector<std::int32_t> heights;
    std::vector<std::uint8_t> intensities;
};

// Frame k of the emulator's stream through a processor of its own, as a batch would run it.
std::vector<profile> expected_profiles(emulator::sensor_emulator& sensor, int frames,
                                       bool intensity) {
    // A separate command object, so that computing expectations never touches the processor state
    // of the connection under test.
    laserclient_cmd reference;
    prepare(reference, sensor.state());
    std::vector<profile> out;
    // Frames are numbered from 1, as the emulator numbers them; the last argument of
    // process_profile is true only for k == 1, the batch's first frame.
    for (int k = 1; k <= frames; ++k) {
        const emulator::profile_frame frame = sensor.state().stream_frame(k, intensity);
        // Zero intensities, used when the frame carries none.
        const std::vector<std::uint8_t> zeros(profile_processor::columns, 0);
        const frame_info info{frame.info.word0, frame.info.word1, frame.info.encoder,
                              frame.info.timestamp};
        // Sized to points and then cut to the n outputs that process_profile reports.
        profile p{std::vector<std::int32_t>(points), std::vector<std::uint8_t>(points)};
        profile_processor& processor = reference.processor;
        // The lock is held across processing and both reads, so the three calls see one profile.
        std::lock_guard<std::mutex> hold(processor.lock);
        const int n = processor.process_profile(
            frame.peaks.data(), intensity ? frame.intensity.data() : zeros.data(),
            profile_processor::columns, &info, true, false, k == 1);
        p.heights.resize(static_cast<std::size_t>(n));
        p.intensities.resize(static_cast<std::size_t>(n));
        processor.get_profile_x100(p.heights.data(), n);
        processor.get_intensity(p.intensities.data(), n);
        out.push_back(std::move(p));
    }
    return out;
}

// Each open makes a new emulator and reconnects the fixture's data connection. TearDown
// disconnects data before it closes command, because command was handed to data.connect.
class DataConnection : public ::testing::Test {
  protected:
    void open(const char* address, bool connect_command = false) {
        sensor = std::make_unique<emulator::sensor_emulator>(address);
        // A fatal assertion in this void helper only returns from open; the calling test goes on
        // unless it checks for the failure.
        ASSERT_TRUE(sensor->start()) << sensor->error();
        prepare(command, sensor->state());
        if (connect_command) {
            // Only the tests that check command traffic, such as the rolling stop's register
            // write, connect the command side.
            ASSERT_TRUE(command.connect(device_id, address, sensor->command_port()));
        }
        {
            // Cleared before each connection, so calls from an earlier case of a looped test are
            // not counted.
            std::lock_guard<std::mutex> hold(calls().mutex);
            calls().data.clear();
            calls().handled.clear();
            calls().functions.clear();
        }
        data.set_data_callback(&on_data);
        data.set_batch_handler(&on_batch);
        data.set_batch_function([](const batch_end_info* info, int* id) {
            {
                std::lock_guard<std::mutex> hold(calls().mutex);
                calls().functions.push_back({*info, *id});
            }
            calls().changed.notify_all();
        });
        // connect returns 0 on success; callback_value and the command connection are handed over
        // with the device id.
        ASSERT_EQ(data.connect(device_id, address, sensor->data_port(), callback_value, &command),
                  0);
        // Waits until the emulator has accepted the connection, so a stream never starts with no
        // receiver.
        ASSERT_TRUE(sensor->data().wait_connections(1, height_wait_ms));
        EXPECT_TRUE(data.is_open());
    }

    // Waits only until the emulator has sent the whole plan; callers still wait on the callbacks
    // for the kit's processing.
    void stream(const emulator::stream_plan& plan) {
        ASSERT_TRUE(sensor->data().start_stream(plan));
        ASSERT_TRUE(sensor->data().wait_idle(height_wait_ms));
    }

    void TearDown() override {
        data.disconnect();
        command.close();
    }

    std::unique_ptr<emulator::sensor_emulator> sensor;
    laserclient_cmd command;
    laserclient_height data;
};

// Each case gets its own emulator address and connection and streams 12 frames; disconnect and
// sensor.reset at the end of the loop body give the next open a fresh start.
TEST_F(DataConnection, DeliversEachBatchToTheCallbackAndTheHandlers) {
    struct batch_case {
        const char* what;
        const char* address;
        bool intensity;
        const char* token;
        bool end_in_payload;
    } cases[] = {
        {"without intensity", "127.0.6.1", false, "algdat3", false},
        {"with intensity", "127.0.6.2", true, "algdat3", false},
        {"second token", "127.0.6.3", true, "algdat2", false},
        {"payload reading end-CR-LF", "127.0.6.4", false, "algdat3", true},
        {"payload reading end-CR-LF, intensity", "127.0.6.5", true, "algdat3", true},
    };
    constexpr int frames = 12;
    for (const batch_case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.address);
        emulator::stream_plan plan;
        plan.frames = frames;
        plan.rate_hz = 5000;
        plan.intensity = c.intensity;
        plan.token = c.token;
        plan.end_in_payload = c.end_in_payload;
        plan.info_value = 250000;
        stream(plan);
        // The handlers run after the data callback and the callable one runs last, so this wait
        // means all three callbacks have run.
        ASSERT_TRUE(calls().wait_handled(1));

        const std::vector<profile> expected = expected_profiles(*sensor, frames, c.intensity);
        // The width comes from the reference's first profile; every stored profile must have it.
        const int width = static_cast<int>(expected[0].heights.size());
        ASSERT_GT(width, 0);
        // If most outputs were invalid, the equality checks below would prove little.
        ASSERT_GT(
            std::count_if(expected[0].heights.begin(), expected[0].heights.end(),
                          [](std::int32_t h) { return h != profile_processor::invalid_output; }),
            width / 2)
            << "the emulator's line should cover most of the profile";
        {
            std::lock_guard<std::mutex> hold(calls().mutex);
            ASSERT_EQ(calls().data.size(), 1u);
            const data_call& got = calls().data[0];
            EXPECT_EQ(got.points, static_cast<std::uint32_t>(width));
            EXPECT_EQ(got.profiles, static_cast<std::uint32_t>(frames));
            EXPECT_EQ(got.status, static_cast<std::uint32_t>(laserclient_height::status_complete));
            EXPECT_EQ(got.value, callback_value);
            // Heights are laid out profile after profile, width each: row k spans [k * width, (k +
            // 1) * width), so with width w row 2 starts at 2w.
            ASSERT_EQ(got.heights.size(), static_cast<std::size_t>(width) * frames);
            for (int k = 0; k < frames; ++k) {
                const std::vector<std::int32_t> row(got.heights.begin() + k * width,
                                                    got.heights.begin() + (k + 1) * width);
                EXPECT_EQ(row, expected[static_cast<std::size_t>(k)].heights) << "profile " << k;
            }
            ASSERT_EQ(calls().handled.size(), 1u);
            const batch_end_info& info = calls().handled[0].info;
            EXPECT_EQ(calls().handled[0].device_id, device_id);
            EXPECT_EQ(info.points, points);  // no extension block
            EXPECT_EQ(info.profiles, frames);
            EXPECT_EQ(info.batch_no, frames);  // word0 of the last frame
            EXPECT_DOUBLE_EQ(info.x_pitch_mm, 2.5);
            // The emulator's frame k carries encoder 10 * k, as checked below, so frame 1 gives
            // 10.
            EXPECT_EQ(info.first_encoder, 10);
            EXPECT_EQ(info.one, 1);
            EXPECT_EQ(info.result, 0);
            EXPECT_EQ(info.extend_enabled, 0);
        }
        ASSERT_EQ(calls().functions.size(), 1u);
        EXPECT_EQ(calls().functions[0].device_id, device_id);
        EXPECT_EQ(calls().functions[0].info.profiles, frames);

        // The stores stay readable after the batch end.
        int count = -1;
        // The count is the total number of entries across all profiles, width * frames.
        const std::uint8_t* intensities = data.get_batch_intensity_point(&count);
        ASSERT_EQ(count, width * frames);
        for (int k = 0; k < frames; ++k) {
            EXPECT_TRUE(std::equal(intensities + k * width, intensities + (k + 1) * width,
                                   expected[static_cast<std::size_t>(k)].intensities.begin()));
        }
        const std::int32_t* encoders = data.get_batch_encoder_point(&count);
        ASSERT_EQ(count, frames);
        const std::int32_t* word1s = data.get_batch_word1_point(&count);
        ASSERT_EQ(count, frames);
        const std::uint64_t* stamps = data.get_batch_timestamps(&count);
        ASSERT_EQ(count, frames);
        for (int k = 0; k < frames; ++k) {
            // Frame k + 1 carries encoder 10 * (k + 1), word1 k + 1 and timestamp k + 1.
            EXPECT_EQ(encoders[k], 10 * (k + 1));
            EXPECT_EQ(word1s[k], k + 1);
            EXPECT_EQ(stamps[k], static_cast<std::uint64_t>(k + 1));
        }
        data.disconnect();
        sensor.reset();
    }
}

TEST_F(DataConnection, StatusTellsWhetherTheAnnouncedFramesCame) {
    struct count_case {
        const char* address;
        int frames;
        int announced;
        std::uint32_t status;
        int result;
    } cases[] = {
        {"127.0.6.6", 5, 5, laserclient_height::status_complete, 0},
        {"127.0.6.7", 4, 5, laserclient_height::status_incomplete, -1},
        {"127.0.6.8", 7, 5, laserclient_height::status_incomplete, -1},
        {"127.0.6.9", 0, 0, laserclient_height::status_complete, 0},
    };
    // When the frames sent equal the number announced, the status is complete and the result 0.
    // Both 4 of 5 and 7 of 5 give incomplete and -1. An empty batch of 0 of 0 is complete, with a
    // null pointer and 0 points.
    for (const count_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frames) + " of " + std::to_string(c.announced));
        open(c.address);
        emulator::stream_plan plan;
        plan.frames = c.frames;
        plan.announced = c.announced;
        plan.rate_hz = 5000;
        stream(plan);
        ASSERT_TRUE(calls().wait_handled(1));
        std::lock_guard<std::mutex> hold(calls().mutex);
        const data_call& got = calls().data[0];
        EXPECT_EQ(got.status, c.status);
        EXPECT_EQ(got.profiles, static_cast<std::uint32_t>(c.frames));  // delivered all the same
        EXPECT_EQ(got.heights.size(), static_cast<std::size_t>(c.frames) * got.points);
        if (c.frames == 0) {
            EXPECT_EQ(got.pointer, nullptr);
            EXPECT_EQ(got.points, 0u);
        }
        ASSERT_EQ(calls().handled.size(), 1u);
        EXPECT_EQ(calls().handled[0].info.result, c.result);
        EXPECT_EQ(calls().handled[0].info.profiles, c.frames);
        // The first frame's encoder is 10 whenever any frame came, and 0 for an empty batch.
        EXPECT_EQ(calls().handled[0].info.first_encoder, c.frames ? 10 : 0);
        data.disconnect();
        sensor.reset();
    }
}

TEST_F(DataConnection, OverflowDropsTheOldestFramesOnlyAndMarksTheBatch) {
    // Captures the kit's log, so the drop message can be checked at the end.
    kit_log_file log;
    open("127.0.6.10");
    // The first batch's handler holds the processing thread with an empty queue while the
    // second batch arrives in full: exactly its surplus over the queue's capacity is dropped.
    // The latch outlives the test body: the handler may still run when an assertion ends it.
    struct latch {
        std::mutex mutex;
        std::condition_variable changed;
        bool held = false;
        bool released = false;
    };
    // Captured by value in the lambda the connection keeps, so the latch lives as long as that
    // lambda.
    const auto gate = std::make_shared<latch>();
    data.set_batch_function([gate](const batch_end_info*, int*) {
        std::unique_lock<std::mutex> hold(gate->mutex);
        gate->held = true;
        gate->changed.notify_all();
        // The 60 s bound keeps the handler from waiting forever if the test ends without a
        // release.
        gate->changed.wait_for(hold, std::chrono::seconds(60), [&] { return gate->released; });
    });
    emulator::stream_plan first;
    first.frames = 1;
    stream(first);
    {
        // Waits until the processing thread is inside the first batch's handler, with the queue
        // empty, before the flood starts.
        std::unique_lock<std::mutex> hold(gate->mutex);
        ASSERT_TRUE(
            gate->changed.wait_for(hold, std::chrono::seconds(10), [&] { return gate->held; }));
    }

    constexpr int surplus = 13;
    // With the three markers the stream holds queue_capacity + surplus messages, so exactly
    // surplus of them overflow. With a capacity of 100, for example, 110 frames make 113 messages,
    // 13 frames are dropped and 97 are kept.
    constexpr int frames = laserclient_height::queue_capacity - 3 + surplus;  // + 3 markers
    constexpr int kept = frames - surplus;
    emulator::stream_plan flood;
    flood.frames = frames;
    flood.announced = kept;  // the count alone would call the batch complete
    // A rate this high makes the emulator send with no pacing in practice.
    flood.rate_hz = 1e9;
    ASSERT_TRUE(sensor->data().start_stream(flood));
    ASSERT_TRUE(sensor->data().wait_idle(60000));
    // The drop count is read before the gate opens, and the assertion waits until after the
    // release, so a failed check never leaves the handler waiting.
    const bool all_dropped = eventually([&] { return data.dropped_frames() >= surplus; }, 60000);
    {
        std::lock_guard<std::mutex> hold(gate->mutex);
        gate->released = true;
    }
    gate->changed.notify_all();
    ASSERT_TRUE(all_dropped);
    // Released, the processing thread works through the full queue: 18 s on a loaded machine,
    // several times that sanitized.
    ASSERT_TRUE(calls().wait_handled(2, false, 180000));
    EXPECT_EQ(data.dropped_frames(), static_cast<std::uint64_t>(surplus));

    std::lock_guard<std::mutex> hold(calls().mutex);
    const data_call& got = calls().data[1];
    EXPECT_EQ(got.status, static_cast<std::uint32_t>(laserclient_height::status_incomplete));
    EXPECT_EQ(got.profiles, static_cast<std::uint32_t>(kept));  // the batch start was kept
    ASSERT_EQ(calls().handled.size(), 2u);
    const batch_end_info& info = calls().handled[1].info;
    EXPECT_EQ(info.profiles, kept);  // frames counted: as announced, the info message was kept
    EXPECT_EQ(info.result, -1);
    // Frames 1 to 13 were dropped, so the first kept frame is frame 14, with encoder 140.
    EXPECT_EQ(info.first_encoder, 10 * (surplus + 1));  // the oldest frames went
    // The last frame, whose word0 gives batch_no, was kept, so batch_no still equals frames.
    EXPECT_EQ(info.batch_no, frames);
    // The log message carries the number of dropped frames.
    EXPECT_NE(log.text().find("dropped 13 frames"), std::string::npos) << log.text();
}

TEST_F(DataConnection, PeerCloseEndsReceivingButNotTheQueuedBatch) {
    open("127.0.6.11");
    emulator::stream_plan plan;
    plan.frames = 40;
    plan.rate_hz = 1e6;
    {
        // The whole batch is still queued when the sensor goes away.
        std::lock_guard<std::mutex> stall(command.processor.lock);
        ASSERT_TRUE(sensor->data().start_stream(plan));
        ASSERT_TRUE(sensor->data().wait_idle(height_wait_ms));
        sensor->stop();
        // The receiving thread notices the peer's close within its receive time-out, and is_open
        // turns false.
        ASSERT_TRUE(eventually([&] { return !data.is_open(); }));
    }
    // Once the lock is released, the batch that was queued before the close is still delivered
    // whole.
    ASSERT_TRUE(calls().wait_batches(1));
    {
        std::lock_guard<std::mutex> hold(calls().mutex);
        EXPECT_EQ(calls().data[0].profiles, 40u);
    }
    // Disconnecting an already-closed connection must still return within the receive time-out.
    const time_limit limit = time_limit::for_timeout(receive_timeout_ms);
    EXPECT_EQ(data.disconnect(), 0);
    EXPECT_TRUE(limit.kept());
    EXPECT_FALSE(data.is_open());
}

// Holds the processing thread in the first batch's handler until opened, within a bound: the
// gate outlives the test body, whose assertions may end it while the handler waits.
struct first_batch_gate {
    std::mutex mutex;
    std::condition_variable changed;
    int batches = 0;
    bool opened = false;

    // Only the first call waits, up to 60 s, for open; any later batch returns at once. It
    // notifies before waiting so that wait_held wakes.
    void handle() {
        std::unique_lock<std::mutex> hold(mutex);
        if (++batches > 1) return;
        changed.notify_all();
        changed.wait_for(hold, std::chrono::seconds(60), [&] { return opened; });
    }
    // True once the first handler call has begun, that is, once the processing thread is held.
    bool wait_held() {
        std::unique_lock<std::mutex> hold(mutex);
        return changed.wait_for(hold, std::chrono::milliseconds(height_wait_ms),
                                [&] { return batches > 0; });
    }
    // Sets opened under the lock, so a handler that is waiting cannot miss it.
    void open() {
        {
            std::lock_guard<std::mutex> hold(mutex);
            opened = true;
        }
        changed.notify_all();
    }
};

// A register changed while the processing thread holds frames that it took before the change
// and has not stored: they keep the settings they were taken with, and the change applies from
// the first frame taken after it. The batch is queued whole before its first frame is taken,
// so the thread takes as many frames as its stream has slots before it must store the first;
// held there by the processor's lock, it has taken those and no other.
TEST_F(DataConnection, ARegisterChangedWithFramesInFlightAppliesFromTheNextFrameTaken) {
    constexpr int frames = 40;
    // With default_slots frames taken before the first is stored, frames 1 to default_slots keep
    // the old settings and the change applies from the next one; with 8 slots, for example, frame
    // 9 is the first to show it.
    constexpr int first_changed = profile_stream::default_slots + 1;
    static_assert(first_changed < frames);
    emulator::scene sine;
    ASSERT_TRUE(emulator::scene::from_name("sine", &sine));  // the median's change shows
    // What the emulator streams: its frames of the scene, through its head.
    emulator::sensor_state streamed;
    streamed.set_scene(sine);
    std::vector<emulator::profile_frame> sent;
    for (int k = 1; k <= frames; ++k) sent.push_back(streamed.stream_frame(k, true));
    tr_laser_reg::laser_model model;
    std::memcpy(&model, streamed.model_record().data(), sizeof model);

    // Each call of the lambda opens a fresh emulator on the next address.
    const char* const addresses[] = {"127.0.160.1", "127.0.160.2", "127.0.160.3", "127.0.160.4"};
    const char* const* address = addresses;
    plain_stream::check_each_change(
        model, sent, first_changed,
        [&](const plain_stream::register_change& change, const plain_stream::profiles& expected) {
            open(*address++);
            sensor->state().set_scene(sine);
            plain_stream::filter(command.settings);
            const auto gate = std::make_shared<first_batch_gate>();
            data.set_batch_function([gate](const batch_end_info*, int*) { gate->handle(); });
            // An empty batch holds the processing thread in its handler while the next arrives.
            emulator::stream_plan empty;
            empty.frames = 0;
            stream(empty);
            ASSERT_TRUE(gate->wait_held());
            emulator::stream_plan plan;
            plan.frames = frames;
            plan.rate_hz = 1e6;
            plan.intensity = true;
            stream(plan);
            // The connection's end shows that every message before it is queued.
            sensor->stop();
            ASSERT_TRUE(eventually([&] { return !data.is_open(); }));
            {
                // The lock is taken before the gate opens, so the released thread blocks on it
                // when it stores its first frame; wait_for_lock_waiter confirms that it is
                // blocked, and only then is the register changed.
                std::unique_lock<std::mutex> storing(command.processor.lock);
                gate->open();
                const bool held =
                    wait_for_lock_waiter(command.processor.lock, std::chrono::seconds(30));
                if (held) command.settings.set_regvals(change.reg, change.value);
                storing.unlock();
                // The lock is released before this assertion, so a failure never leaves the
                // processor locked.
                ASSERT_TRUE(held) << "the connection never came to store its first frame";
            }
            // The second batch is the 40 frames; the first was the empty batch.
            ASSERT_TRUE(calls().wait_batches(2));
            int count = 0;
            const std::int32_t* heights = data.get_batch_profile_point(&count);
            // The stored heights and intensities are compared as flat arrays, profile after
            // profile.
            plain_stream::profiles stored{std::vector<std::int32_t>(heights, heights + count), {}};
            const std::uint8_t* intensities = data.get_batch_intensity_point(&count);
            stored.levels.assign(intensities, intensities + count);
            EXPECT_TRUE(plain_stream::same(stored, expected));
            data.disconnect();
            sensor.reset();
        });
}

TEST_F(DataConnection, ConnectFailureAndReconnectWhileRunning) {
    laserclient_height idle;
    // Nothing listens on this port of the address.
    EXPECT_EQ(idle.connect(1, "127.0.6.12", 9, 0, &command),
              laserclient_height::code_connect_failed);
    EXPECT_FALSE(idle.is_open());

    open("127.0.6.13");
    // The old threads are joined before the new ones start.
    ASSERT_EQ(data.connect(device_id, "127.0.6.13", sensor->data_port(), callback_value, &command),
              0);
    // The emulator counts the second connection, made on the same connection object after the
    // first.
    ASSERT_TRUE(sensor->data().wait_connections(2, height_wait_ms));
    emulator::stream_plan plan;
    plan.frames = 3;
    stream(plan);
    ASSERT_TRUE(calls().wait_batches(1));
    std::lock_guard<std::mutex> hold(calls().mutex);
    EXPECT_EQ(calls().data[0].profiles, 3u);
}

// Disconnecting at once must still return within the receive time-out.
TEST_F(DataConnection, DisconnectRightAfterConnect) {
    open("127.0.6.14");
    const time_limit limit = time_limit::for_timeout(receive_timeout_ms);
    EXPECT_EQ(data.disconnect(), 0);
    EXPECT_TRUE(limit.kept());
    EXPECT_FALSE(data.is_open());
}

// Counts the emulator's recorded command writes of value 1 to register 142.
int stop_writes(const emulator::sensor_emulator& sensor) {
    int count = 0;
    for (const emulator::traffic_entry& entry : sensor.traffic()) {
        if (entry.command == laserclient_cmd::cmd_write && entry.reg == 142 && entry.value == 1)
            ++count;
    }
    return count;
}

TEST_F(DataConnection, RollingBatchStopsOnceAtItsPointAndDrains) {
    open("127.0.6.15", true);
    constexpr int point = 20;
    data.set_rolling(true);
    // The batch is to stop once 20 profiles are stored.
    data.set_batch_roll_profile_point(point);
    emulator::stream_plan plan;
    plan.frames = 400;
    plan.rate_hz = 2000;
    ASSERT_TRUE(sensor->data().start_stream(plan));
    ASSERT_TRUE(
        eventually([&] { return data.roll_state() == laserclient_height::roll_point_reached; }));
    ASSERT_TRUE(sensor->data().wait_idle(height_wait_ms));  // the stop ends the stream early
    ASSERT_TRUE(eventually([&] { return stop_writes(*sensor) >= 1; }));

    const int width = points;
    std::vector<std::int32_t> heights(std::size_t{width} * plan.frames);
    std::vector<std::uint8_t> intensities(heights.size());
    std::vector<std::int32_t> encoders(plan.frames);
    std::vector<std::uint64_t> word1s(plan.frames);
    // Asking for -1 takes everything stored, which is the 20 frames up to the stop point.
    EXPECT_EQ(data.get_batch_roll_data(heights.data(), intensities.data(), encoders.data(),
                                       word1s.data(), -1),
              point);
    for (int k = 0; k < point; ++k) {
        EXPECT_EQ(word1s[k], std::uint64_t(k + 1));
        EXPECT_EQ(encoders[k], 10 * (k + 1));
    }
    // Once everything is drained, a further read returns code_drained rather than 0.
    EXPECT_EQ(data.get_batch_roll_data(heights.data(), intensities.data(), encoders.data(),
                                       word1s.data(), -1),
              laserclient_height::code_drained);
    // Still exactly one stop write: reaching the point does not repeat the stop.
    EXPECT_EQ(stop_writes(*sensor), 1);

    // The next rolling batch has not ended before it began.
    ASSERT_EQ(data.connect(device_id, "127.0.6.15", sensor->data_port(), callback_value, &command),
              0);
    EXPECT_EQ(data.get_batch_roll_data(heights.data(), intensities.data(), encoders.data(),
                                       word1s.data(), -1),
              0);
    std::lock_guard<std::mutex> hold(calls().mutex);
    EXPECT_TRUE(calls().data.empty());  // a rolling batch is drained, not delivered
}

TEST_F(DataConnection, RollingDrainTakesWhatIsAskedAndKeepsTheRest) {
    open("127.0.6.16");
    data.set_rolling(true);
    emulator::stream_plan plan;
    plan.frames = 10;
    plan.rate_hz = 5000;
    // Expectations are built before streaming, from the same emulator state.
    const std::vector<profile> expected = expected_profiles(*sensor, plan.frames, false);
    std::vector<std::int32_t> heights(std::size_t{points} * plan.frames);
    std::vector<std::uint8_t> intensities(heights.size());
    std::vector<std::int32_t> encoders(plan.frames);
    std::vector<std::uint64_t> word1s(plan.frames);
    // Collecting and nothing stored yet: 0, not the end.
    EXPECT_EQ(data.get_batch_roll_data(heights.data(), intensities.data(), encoders.data(),
                                       word1s.data(), -1),
              0);
    stream(plan);
    ASSERT_TRUE(
        eventually([&] { return data.roll_state() == laserclient_height::roll_batch_end; }));

    // Each read continues where the last one stopped.
    struct read_case {
        int asked;
        int taken;
        int first_frame;  // 1-based
    } reads[] = {{4, 4, 1}, {1, 1, 5}, {100, 5, 6}};
    for (const read_case& r : reads) {
        SCOPED_TRACE("asked " + std::to_string(r.asked));
        // Zeroed before each read, so a value left from an earlier read cannot pass.
        std::fill(word1s.begin(), word1s.end(), 0);
        ASSERT_EQ(data.get_batch_roll_data(heights.data(), intensities.data(), encoders.data(),
                                           word1s.data(), r.asked),
                  r.taken);
        for (int k = 0; k < r.taken; ++k) {
            const int frame = r.first_frame + k;
            EXPECT_EQ(word1s[k], std::uint64_t(frame));
            EXPECT_EQ(encoders[k], 10 * frame);
            const std::vector<std::int32_t>& want = expected[frame - 1].heights;
            ASSERT_EQ(want.size(), std::size_t{points});
            EXPECT_TRUE(std::equal(want.begin(), want.end(), heights.begin() + k * points));
        }
        int left = -1;
        const std::uint64_t* stamps = data.get_batch_timestamps(&left);
        // left is 10 minus the frames taken so far: 6 after the first read, 5 after the second, 0
        // after the third.
        EXPECT_EQ(left, plan.frames - (r.first_frame - 1 + r.taken));
        if (left > 0) {
            ASSERT_NE(stamps, nullptr);
            int words = -1;
            // The first remaining word1 is the next frame number, for example 5 after frames 1 to
            // 4 are taken.
            EXPECT_EQ(*data.get_batch_word1_point(&words), r.first_frame + r.taken);
            EXPECT_EQ(words, left);
        }
    }
    // When nothing is left, even a bounded request returns code_drained.
    EXPECT_EQ(data.get_batch_roll_data(heights.data(), intensities.data(), encoders.data(),
                                       word1s.data(), 4),
              laserclient_height::code_drained);
}

TEST_F(DataConnection, GettersStartAtTheYRoi) {
    open("127.0.6.17");
    emulator::stream_plan plan;
    plan.frames = 5;
    stream(plan);
    ASSERT_TRUE(calls().wait_handled(1));
    struct roi_case {
        std::uint8_t enable;
        int start;
        int first;    // the row the getters start at
        int entries;  // from there on
    } cases[] = {{1, 0, 0, 5},
                 {1, 3, 3, 2},
                 {1, 4, 4, 1},
                 {1, 5, 5, 0},
                 {1, 9, 5, 0},
                 // A disabled block delivers every row, as the handler's count says.
                 {0, 3, 0, 5}};
    // The getters read the Y ROI when they are called, with no new stream. With 5 stored rows,
    // start 3 gives rows 3 and 4, so 2 entries whose first encoder is 40. Start 9 lies past the
    // end and gives 0 entries with null pointers.
    for (const roi_case& c : cases) {
        SCOPED_TRACE("Y ROI start " + std::to_string(c.start) + " enable " +
                     std::to_string(c.enable));
        {
            // The extend block is changed under the settings' mutex.
            std::lock_guard<std::mutex> hold(command.settings.mutex);
            command.settings.extend.enable = c.enable;
            command.settings.extend.y_roi_start = c.start;
            command.settings.extend.y_roi_end = c.start ? 100 : 0;
        }
        int count = -1;
        const std::int32_t* encoders = data.get_batch_encoder_point(&count);
        EXPECT_EQ(count, c.entries);
        if (c.entries == 0) {
            EXPECT_EQ(encoders, nullptr);
        } else {
            EXPECT_EQ(encoders[0], 10 * (c.first + 1));
        }
        const std::uint64_t* stamps = data.get_batch_timestamps(&count);
        EXPECT_EQ(count, c.entries);
        if (c.entries) {
            EXPECT_EQ(stamps[0], static_cast<std::uint64_t>(c.first + 1));
        }
        const std::int32_t* heights = data.get_batch_profile_point(&count);
        EXPECT_EQ(count, c.entries * points);
        EXPECT_EQ(heights == nullptr, c.entries == 0);
        data.get_batch_intensity_point(&count);
        EXPECT_EQ(count, c.entries * points);
    }
}

TEST_F(DataConnection, SplitAndMergedReceivesMakeTheSameBatch) {
    emulator::sensor_state state;  // builds the frames
    prepare(command, state);
    constexpr int frames = 4;
    // The stream is built by hand: a start marker, an info message announcing 4 frames, four
    // frames of which the even ones carry intensity, and a stop marker.
    emulator::bytes stream = emulator::stream_marker("MESSTA");
    const auto append = [&stream](const emulator::bytes& message) {
        stream.insert(stream.end(), message.begin(), message.end());
    };
    append(emulator::stream_info(frames, 100000, 0));
    for (int k = 1; k <= frames; ++k) {
        append(emulator::stream_frame("algdat3", state.stream_frame(k, k % 2 == 0)));
    }
    append(emulator::stream_marker("MESSTP"));

    // Each piecing cuts the same bytes differently: many small pieces, a large piece then a small
    // one, the whole stream in one piece, and one cut at a fixed offset.
    const std::vector<std::vector<std::size_t>> piecings = {
        {1, 5, 11, 3}, {4000, 13}, {stream.size()}, {9230 + 12 + 23 + 7}};
    int round = 0;
    for (const std::vector<std::size_t>& pieces : piecings) {
        SCOPED_TRACE("piecing " + std::to_string(round));
        const std::string address = "127.0.6." + std::to_string(20 + round++);
        loopback_sender peer(address.c_str());
        {
            std::lock_guard<std::mutex> hold(calls().mutex);
            calls().data.clear();
        }
        data.set_data_callback(&on_data);
        ASSERT_EQ(data.connect(device_id, address, peer.port(), callback_value, &command), 0);
        ASSERT_TRUE(peer.accept());
        peer.send_in_pieces(stream, pieces);
        ASSERT_TRUE(calls().wait_batches(1));
        std::lock_guard<std::mutex> hold(calls().mutex);
        EXPECT_EQ(calls().data[0].profiles, static_cast<std::uint32_t>(frames));
        EXPECT_EQ(calls().data[0].status,
                  static_cast<std::uint32_t>(laserclient_height::status_complete));
    }
}

TEST_F(DataConnection, ShortFrameIsCountedButNotStored) {
    emulator::sensor_state state;
    prepare(command, state);
    const auto append = [](emulator::bytes& stream, const emulator::bytes& message) {
        stream.insert(stream.end(), message.begin(), message.end());
    };
    emulator::bytes stream = emulator::stream_marker("MESSTA");
    append(stream, emulator::stream_info(4, 100000, 0));
    append(stream, emulator::stream_frame("algdat3", state.stream_frame(1, false)));
    // A frame with a valid token and ending but only 100 filler bytes, too short to hold a
    // profile.
    const std::string short_frame = "algdat3," + std::string(100, 'x') + ",end\r\n";
    append(stream, emulator::bytes(short_frame.begin(), short_frame.end()));
    append(stream, emulator::stream_frame("algdat3", state.stream_frame(3, false)));
    append(stream, emulator::stream_frame("algdat3", state.stream_frame(4, false)));
    append(stream, emulator::stream_marker("MESSTP"));

    loopback_sender peer("127.0.6.30");
    data.set_data_callback(&on_data);
    data.set_batch_handler(&on_batch);
    {
        std::lock_guard<std::mutex> hold(calls().mutex);
        calls().data.clear();
        calls().handled.clear();
    }
    ASSERT_EQ(data.connect(device_id, "127.0.6.30", peer.port(), callback_value, &command), 0);
    ASSERT_TRUE(peer.accept());
    peer.send_in_pieces(stream, {stream.size()});
    // callable is false because this test never sets a callable batch function.
    ASSERT_TRUE(calls().wait_handled(1, false));
    std::lock_guard<std::mutex> hold(calls().mutex);
    const data_call& got = calls().data[0];
    // The callback describes what is stored: three whole profiles.
    EXPECT_EQ(got.profiles, 3u);
    EXPECT_EQ(got.points, static_cast<std::uint32_t>(points));
    EXPECT_EQ(got.heights.size(), 3u * points);
    EXPECT_EQ(got.status, static_cast<std::uint32_t>(laserclient_height::status_complete));
    EXPECT_EQ(calls().handled[0].info.profiles, 4);  // frames counted
}

}  // namespace
