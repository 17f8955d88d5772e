// The batch thread against an emulated sensor in batch mode: arming, the reads of a batch into
// the batch store, and how a batch ends. Addresses 127.0.21.20 to 127.0.21.39.
#include <gtest/gtest.h>

#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "acquisition_support.h"
#include "app/client/client_registers.h"
#include "app/client/client_test_access.h"
#include "emitted_signals.h"
#include "sdk/net/sensor_registers.h"
#include "support/client_fixture.h"
#include "support/kit_log_file.h"

namespace {
constexpr std::uint32_t armed = 15;
constexpr std::uint32_t disarmed = 12;

using signal_list = std::vector<std::string>;

const std::string batch_started = "laser_batch_state(1)";
const std::string batch_read = "recv_type_datas(2)";
const std::string batch_stopped = "laser_batch_state(0)";

// A client connected to a sensor in batch mode, acquisition stopped.
class batch_fixture : public client_fixture {
  public:
    explicit batch_fixture(const char* address)
        : client_fixture(address, {{clientRegisters::batchMode, 1}}) {
        EXPECT_EQ(connect(), 0);
        set_device_register(clientRegisters::batchMode, 1);
        // The kit's own wait: a block of a thousand profiles takes longer than the short one
        // when the sanitizers slow both sides down.
        set_command_timeout(5000);
    }

    // Starts the batch thread and waits until its first trigger wait has noted the sensor's
    // counter, so that a batch added afterwards is seen as a new trigger.
    bool start_armed() {
        sensor.clear_traffic();
        if (client.startBatchThread() != 1) return false;
        return wait_frames(sensor, read_command, clientRegisters::batchCounter, 1);
    }

    bool wait_batch_stop(const emitted_signals& log, int ms = acquisition_wait_ms) {
        return pump_until([&] { return log.has(batch_stopped); }, ms);
    }
};

TEST(BatchThread, ArmsTheSensorOutsideTheKitsMutexAndLeavesItArmed) {
    batch_fixture fixture("127.0.21.20");
    // As a batch read of another thread would.
    std::unique_lock<std::mutex> kit = ClientTestAccess::holdKitCalls();
    fixture.sensor.clear_traffic();
    ASSERT_EQ(fixture.client.startBatchThread(), 1);
    // Each trigger wait gives up after the arm wait and the thread arms again.
    EXPECT_TRUE(pump_until([&] {
        return count_frames(fixture.sensor, write_command, sensor_registers::io_mode, armed) >= 2;
    })) << "no second arming while the kit's mutex was held elsewhere";
    EXPECT_GE(count_frames(fixture.sensor, read_command, clientRegisters::batchCounter), 1);
    EXPECT_EQ(count_frames(fixture.sensor, write_command, sensor_registers::io_mode, disarmed), 0);
    kit.unlock();
    EXPECT_TRUE(fixture.client.stopAcquisition());
}

TEST(BatchThread, ABatchOfSeveralReadsIsStoredRowByRowAndAnnouncedOnce) {
    batch_fixture fixture("127.0.21.21");
    debug_log app_log;
    emulator::scene flat;
    flat.height_um = 1500.0;
    fixture.sensor.state().set_scene(flat);
    fixture.sensor.state().set_batch_block_limit(4);
    LinelaserClient& client = fixture.client;
    const int frames_before = client.framesReceived();
    emitted_signals log(client);
    ASSERT_TRUE(fixture.start_armed());

    // Still measuring: reads of 4, 4 and 2 profiles, then the sensor reports it complete.
    const std::uint32_t number = fixture.sensor.state().add_batch({0, 10, false, true, 0});
    ASSERT_TRUE(pump_until([&] { return stored_rows(client) == 10; }))
        << "rows stored: " << stored_rows(client);
    fixture.sensor.state().commit_batch(number);
    ASSERT_TRUE(fixture.wait_batch_stop(log));
    EXPECT_EQ(batch_signals(log.seen),
              (signal_list{batch_started, batch_read, batch_read, batch_read, batch_stopped}));
    EXPECT_EQ(client.framesReceived(), frames_before + 1);
    EXPECT_GT(client.lastBatchDurationMs(), 0);

    client.readBatchStore([&](const BatchStore& store) {
        EXPECT_EQ(store.storedRows, 10);
        EXPECT_EQ(store.batchNo, static_cast<int>(number));
        EXPECT_EQ(store.intensityPresent, 1);
        EXPECT_EQ(store.lastFrameNumber, 10);
        // The counters of the last read that delivered profiles.
        EXPECT_EQ(store.lastResponse.dwGetBatchNo, number);
        EXPECT_EQ(store.lastResponse.dwGetBatchProfileCount, 10u);
        EXPECT_EQ(store.lastResponse.dwGetBatchTopProfileNo, 8u);
        EXPECT_EQ(store.lastResponse.byGetProfileCount, 2);
        EXPECT_EQ(store.lastResponse.byCurrentBatchCommited, 0);
        for (int row = 0; row < 10; ++row) {
            // The sensor numbers profile i of batch b: frame i + 1, encoder 10 i, time b << 32 | i.
            EXPECT_EQ(store.rowInfo[row].frameNumber, row + 1) << "row " << row;
            EXPECT_EQ(store.rowInfo[row].encoderValue, 10 * row) << "row " << row;
            EXPECT_EQ(store.rowInfo[row].timeStamp, row) << "row " << row;
            ASSERT_EQ(store.heights[row].size(), 4096u) << "row " << row;
            ASSERT_EQ(store.intensities[row].size(), 4096u) << "row " << row;
            EXPECT_NEAR(store.heights[row][2047], 1.5, 2e-5) << "row " << row;
        }
    });
    for (const char* line : {"thread_get_batchon 当前位置 : 4", "thread_get_batchon 当前位置 : 8",
                             "thread_get_batchon 当前位置 : 10",
                             "thread_get_batchon 本次读取的轮廓数 dwGetBatchNo : 2"})
        EXPECT_EQ(app_log.count(line), 1) << line;
    EXPECT_EQ(app_log.count("thread_get_batchon -------------------------"), 3);
}

struct single_read_case {
    const char* address;
    std::uint16_t block_limit;
    signal_list expected;
    bool lasting;  // the reads took a pause between them: the batch has a duration
};

// A batch already measured when it is read ends at the read that reaches its last profile,
// however many reads that takes.
TEST(BatchThread, AMeasuredBatchEndsAtItsLastProfile) {
    const single_read_case cases[] = {
        {"127.0.21.22", 1000, {batch_started, batch_stopped}, false},
        {"127.0.21.23", 4, {batch_started, batch_read, batch_read, batch_stopped}, true},
    };
    for (const single_read_case& c : cases) {
        SCOPED_TRACE(c.block_limit);
        batch_fixture fixture(c.address);
        fixture.sensor.state().set_batch_block_limit(c.block_limit);
        emitted_signals log(fixture.client);
        ASSERT_TRUE(fixture.start_armed());
        fixture.sensor.state().add_batch({0, 10, true, false, 0});
        ASSERT_TRUE(fixture.wait_batch_stop(log));
        EXPECT_EQ(batch_signals(log.seen), c.expected);
        EXPECT_EQ(stored_rows(fixture.client), 10);
        if (c.lasting) {
            EXPECT_GT(fixture.client.lastBatchDurationMs(), 0);
        }
        fixture.client.readBatchStore([](const BatchStore& store) {
            EXPECT_EQ(store.intensityPresent, 0);
            EXPECT_EQ(store.lastFrameNumber, 10);
        });
    }
}

struct replaced_batch_case {
    const char* address;
    std::uint16_t blocks_read;  // of the first batch before the trigger replaced it
    std::uint16_t answer_from;  // the profile of the new batch that the sensor answers with
    signal_list expected;
};

// A trigger that replaces the batch while it is read: the sensor answers the following read
// with the new batch, whose rows make a batch of their own from its first profile.
TEST(BatchThread, ABatchReplacedWhileReadIsStoredAloneFromItsFirstProfile) {
    const replaced_batch_case cases[] = {
        {"127.0.21.27", 1, 0,
         {batch_started, batch_read, batch_started, batch_read, batch_read, batch_stopped}},
        {"127.0.21.28", 2, 0,
         {batch_started, batch_read, batch_read, batch_started, batch_read, batch_read,
          batch_stopped}},
        // Rows 4 to 7 of the new batch would follow rows 0 to 3 of the old one without a break
        // in the frame numbers.
        {"127.0.21.29", 1, 4,
         {batch_started, batch_read, batch_started, batch_read, batch_read, batch_stopped}},
    };
    for (const replaced_batch_case& c : cases) {
        SCOPED_TRACE(c.address);
        batch_fixture fixture(c.address);
        fixture.sensor.state().set_batch_block_limit(4);
        LinelaserClient& client = fixture.client;
        const int frames_before = client.framesReceived();
        emitted_signals log(client);
        ASSERT_TRUE(fixture.start_armed());
        emulator::batch_plan plan{0, 12, true, false, 0};
        plan.replaced_after_blocks = c.blocks_read;
        plan.replacement_read_from = c.answer_from;
        const std::uint32_t replacement = fixture.sensor.state().add_batch(plan) + 1;
        ASSERT_TRUE(fixture.wait_batch_stop(log));

        EXPECT_EQ(batch_signals(log.seen), c.expected);
        EXPECT_EQ(client.framesReceived(), frames_before + 2);
        const BatchCounts counts = client.batchCounts();
        EXPECT_EQ(counts.storedRows, 12);
        EXPECT_EQ(counts.lastFrameNumber, 12);
        // The sensor numbers profile i of a batch frame i + 1.
        std::vector<int> frame_numbers;
        for (const BatchRowInfo& row : client.copyBatchRows(0).rowInfo)
            frame_numbers.push_back(row.frameNumber);
        EXPECT_EQ(frame_numbers, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
        client.readBatchStore([&](const BatchStore& store) {
            EXPECT_EQ(store.batchNo, static_cast<int>(replacement));
            EXPECT_EQ(store.lastResponse.dwGetBatchNo, replacement);
        });
    }
}

struct timeout_case {
    std::uint16_t profiles;
    signal_list expected;
};

TEST(BatchThread, WithoutProfilesForRegister309Plus500MsTheBatchTimesOut) {
    batch_fixture fixture("127.0.21.24");
    fixture.set_device_register(clientRegisters::batchTimeout, 1000);
    fixture.sensor.state().set_batch_capacity(1);  // each read finds the newest batch
    kit_log_file kit_log;
    const timeout_case cases[] = {
        {3, {batch_started, batch_read, batch_stopped}},  // after the last profiles
        {0, {batch_stopped}},                             // after the trigger
    };
    const std::regex timed_out(R"(batch time out\.{7}(\d+),timeout=(\d+)\n)");
    long lines_seen = 0;
    for (const timeout_case& c : cases) {
        SCOPED_TRACE(c.profiles);
        emitted_signals log(fixture.client);
        ASSERT_TRUE(fixture.start_armed());
        fixture.sensor.state().add_batch({0, c.profiles, false, false, 0});
        ASSERT_TRUE(fixture.wait_batch_stop(log));
        EXPECT_EQ(batch_signals(log.seen), c.expected);
        EXPECT_EQ(fixture.client.lastBatchDurationMs(), 0)
            << "a batch that timed out has no duration";

        const std::string text = kit_log.text();
        std::vector<std::smatch> lines;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), timed_out);
             it != std::sregex_iterator(); ++it)
            lines.push_back(*it);
        ASSERT_EQ(static_cast<long>(lines.size()), lines_seen + 1) << text;
        lines_seen = static_cast<long>(lines.size());
        EXPECT_GE(std::stoi(lines.back()[1]), 1500);
        EXPECT_EQ(lines.back()[2], "1500");
        EXPECT_NE(text.find("get byGetProfileCount == 0......."), std::string::npos);
        ASSERT_TRUE(fixture.client.stopAcquisition());
    }
}

TEST(BatchThread, ABlockAboveOneThousandProfilesIsRefusedAndTheThreadArmsAgain) {
    batch_fixture fixture("127.0.21.25");
    debug_log app_log;
    fixture.client.clearBatchRows();  // as the height view clears it
    fixture.sensor.state().set_batch_block_limit(1001);
    emitted_signals log(fixture.client);
    ASSERT_TRUE(fixture.start_armed());
    fixture.sensor.state().add_batch({0, 1001, true, false, 0});
    const char* refused = "thread_get_batchon != TRQ5_Rc::ErrNullData  , res =  4099";
    ASSERT_TRUE(pump_until([&] { return app_log.count(refused) >= 1; }))
        << app_log.messages().join('\n').toStdString();
    fixture.sensor.clear_traffic();
    EXPECT_TRUE(pump_until([&] {
        return count_frames(fixture.sensor, write_command, sensor_registers::io_mode, armed) >= 1;
    })) << "not armed again";
    EXPECT_EQ(stored_rows(fixture.client), 0);
    EXPECT_TRUE(batch_signals(log.seen).empty());
}

TEST(BatchThread, ABatchBeyond30000ProfilesKeeps30000RowsAndStillEnds) {
    batch_fixture fixture("127.0.21.26");
    debug_log app_log;
    LinelaserClient& client = fixture.client;
    emitted_signals log(client);
    ASSERT_TRUE(fixture.start_armed());
    fixture.sensor.state().add_batch({0, 30005, true, false, 0});
    // About 5 s, 50 s under ThreadSanitizer, whose batch thread does most of the work alone;
    // on a machine with other work it takes many times that. The wait ends a minute before
    // ctest's time-out, so that a batch that never ends still shows how far it came.
    const int whole_batch_wait_ms = (CORVANE_TEST_TIMEOUT_S - 60) * 1000;
    ASSERT_TRUE(fixture.wait_batch_stop(log, whole_batch_wait_ms))
        << "rows stored: " << stored_rows(client);

    const signal_list seen = batch_signals(log.seen);
    ASSERT_EQ(seen.size(), 32u);  // start, 30 full reads, stop after the read of the last 5
    EXPECT_EQ(seen.front(), batch_started);
    EXPECT_EQ(seen.back(), batch_stopped);
    EXPECT_EQ(app_log.count("thread_get_batchon 当前位置 : 30000   异常结束"), 1);
    client.readBatchStore([](const BatchStore& store) {
        EXPECT_EQ(store.storedRows, 30000);
        EXPECT_EQ(store.lastFrameNumber, 30000);
        EXPECT_EQ(store.rowInfo[29999].frameNumber, 30000);
        EXPECT_EQ(store.rowInfo[29999].encoderValue, 299990);
        EXPECT_EQ(store.rowInfo[29999].timeStamp, 29999);
    });
}

}  // namespace
