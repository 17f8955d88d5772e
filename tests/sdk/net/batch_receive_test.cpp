#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "sdk/net/batch_header.h"
#include "support/emulated_device.h"
#include "support/register_commands.h"
#include "support/short_kit_pauses.h"
#include "support/time_limit.h"

namespace {

using emulator::batch_plan;
using emulator::fault_kind;

constexpr std::uint32_t header_register = 278;
constexpr std::uint32_t position_register = 277;
constexpr std::uint32_t status_complete = 0x10000;
constexpr std::uint32_t status_incomplete = 8;
constexpr std::uint32_t status_failed = 16;

std::uint32_t position_field(std::uint16_t profile) {
    return std::uint32_t{profile} << 16 | position_register;
}

// The batch numbers that the record's profiles came from.
std::vector<std::uint32_t> batches_of(const batch_record& record) {
    std::vector<std::uint32_t> numbers;
    for (std::uint64_t stamp : record.timestamps)
        numbers.push_back(static_cast<std::uint32_t>(stamp >> 32));
    return numbers;
}

TEST(BatchData, HeaderWithoutProfilesReadsNoBlock) {
    emulated_device device("127.0.5.20");
    ASSERT_TRUE(device.open());
    const std::uint32_t number = device.sensor.state().add_batch({0, 0, false, false, 0});

    std::vector<unsigned char> body;
    batch_header header;
    EXPECT_EQ(device.cmd.recv_batch_data(body, header), 5002);
    EXPECT_EQ(+header.batch_no, number);
    EXPECT_EQ(+header.profile_count, 0);
    EXPECT_EQ(body.size(), static_cast<std::size_t>(batch_header_size));
}

TEST(BatchData, PassesOnAFailedHeaderRequest) {
    emulated_device device("127.0.5.21");
    ASSERT_TRUE(device.open(200));
    device.sensor.state().add_batch({0, 2, true, false, 0});
    device.sensor.inject({fault_kind::no_reply, read_command, header_register});

    std::vector<unsigned char> body;
    batch_header header;
    header.batch_no = 55;
    EXPECT_EQ(device.cmd.recv_batch_data(body, header), 4100);
    EXPECT_EQ(+header.batch_no, 55u);
}

TEST(BatchData, BlockWithoutTerminatorTimesOut) {
    emulated_device device("127.0.5.22");
    ASSERT_TRUE(device.open(200));
    device.sensor.state().add_batch({0, 2, true, false, 0});
    device.sensor.inject({fault_kind::unterminated_block, read_command, header_register});

    std::vector<unsigned char> body;
    batch_header header;
    EXPECT_EQ(device.cmd.recv_batch_data(body, header), 4100);
    EXPECT_EQ(+header.profile_count, 2);
}

// Blocks of two profiles; the batch is finished while the receive polls past its end, so
// the last block brings no profiles but the positions add up.
TEST(OneBatchReceive, CollectsABatchBlockByBlockUntilItIsFinished) {
    emulated_device device("127.0.5.23");
    ASSERT_TRUE(device.open());
    device.cmd.settings.set_regvals(emulated_device::batch_timeout_register, 5000);
    device.sensor.state().set_batch_block_limit(2);
    const std::uint32_t number = device.sensor.state().add_batch({0, 5, false, true, 0});
    device.sensor.clear_traffic();
    // Finished once the receive asks for the position past the batch's last profile, so that
    // the receive is then polling past the end; bounded, so that a receive that never gets
    // there fails on the positions below instead of hanging.
    std::thread finish([&] {
        const auto asked_past_end = [&](const std::vector<emulator::traffic_entry>& traffic) {
            for (const auto& entry : traffic)
                if (entry.command == read_command && entry.reg == position_field(5)) return true;
            return false;
        };
        for (auto traffic = device.sensor.traffic();
             !asked_past_end(traffic) && device.sensor.wait_traffic(traffic.size() + 1, 5000);
             traffic = device.sensor.traffic()) {
        }
        device.sensor.state().commit_batch(number);
    });

    EXPECT_EQ(device.cmd.receive_batch(), 0);
    finish.join();

    const batch_record& record = device.cmd.batch_result;
    EXPECT_EQ(record.status, status_complete);
    EXPECT_EQ(record.count, 5u);
    EXPECT_EQ(record.batch_no, number);
    EXPECT_EQ(record.word0s, (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(record.encoders, (std::vector<std::uint32_t>{0, 10, 20, 30, 40}));
    EXPECT_EQ(batches_of(record), std::vector<std::uint32_t>(5, number));
    EXPECT_EQ(record.heights.size(), 5u * 4096 * 4);
    EXPECT_EQ(record.intensities.size(), 5u * 4096);

    // Read from the start, then after each block with profiles moved on behind them (the
    // position past the last profile answers 2, which lets the receive go on).
    const auto traffic = device.sensor.traffic();
    ASSERT_FALSE(traffic.empty());
    EXPECT_EQ(traffic.front().command, write_command);
    EXPECT_EQ(traffic.front().reg, position_register);
    std::vector<std::uint32_t> positions;
    for (const auto& entry : traffic)
        if (entry.command == read_command && (entry.reg & 0xFFFF) == position_register) {
            EXPECT_EQ(entry.value, number);
            positions.push_back(entry.reg);
        }
    EXPECT_EQ(positions, (std::vector<std::uint32_t>{position_field(2), position_field(4),
                                                     position_field(5)}));
}

// A finished batch's block that does not reach the batch's last profile ends the receive.
TEST(OneBatchReceive, FinishedBatchWhosePositionsDoNotAddUpIsIncomplete) {
    emulated_device device("127.0.5.26");
    ASSERT_TRUE(device.open());
    device.sensor.state().set_batch_block_limit(2);
    device.sensor.state().add_batch({0, 4, true, false, 0});

    EXPECT_EQ(device.cmd.receive_batch(), 0);
    EXPECT_EQ(device.cmd.batch_result.status, status_incomplete);
    EXPECT_EQ(device.cmd.batch_result.count, 2u);
}

// The sensor answers a position with 0 (there), 2 (not measured yet) or anything else
// (refused); between blocks the first two let the receive go on. The batch is never finished,
// so a receive that goes on ends by its time-out.
TEST(OneBatchReceive, GoesOnBetweenBlocksOnlyWhenThePositionIsTaken) {
    struct position_case {
        std::uint32_t reply;
        std::uint32_t status;
        std::uint32_t count;
    };
    const position_case cases[] = {{0, status_incomplete, 4},
                                   {2, status_incomplete, 4},
                                   {1, status_failed, 2},
                                   {7, status_failed, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        emulated_device device("127.0.5.24");
        ASSERT_TRUE(device.open());
        device.cmd.settings.set_regvals(emulated_device::batch_timeout_register, 100);
        device.sensor.state().set_batch_block_limit(2);
        device.sensor.state().add_batch({0, 4, false, false, 0});
        device.sensor.state().script_reads(position_field(2), {c.reply});

        EXPECT_EQ(device.cmd.receive_batch(), 0);
        EXPECT_EQ(device.cmd.batch_result.status, c.status);
        EXPECT_EQ(device.cmd.batch_result.count, c.count);
        EXPECT_EQ(device.cmd.batch_result.word0s.size(), c.count);
    }
}

// A receive of a known batch positions the pointer first, up to five times.
TEST(OneBatchReceive, PositionsAKnownBatchWithinFiveAttempts) {
    struct attempt_case {
        std::vector<std::uint32_t> replies;  // none: the sensor's own answer
        std::size_t attempts;
        std::uint32_t status;
    };
    const attempt_case cases[] = {
        {{}, 1, status_complete},
        {{1, 1, 1, 1, 0}, 5, status_complete},
        {{1, 1, 1, 1, 1}, 5, status_failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.replies.size());
        emulated_device device("127.0.5.25");
        ASSERT_TRUE(device.open());
        const std::uint32_t first = device.sensor.state().add_batch({0, 3, true, false, 0});
        const std::uint32_t second = device.sensor.state().add_batch({0, 2, true, false, 0});
        device.sensor.state().add_batch({0, 4, true, false, 0});
        ASSERT_EQ(device.cmd.receive_batch(), 0);
        ASSERT_EQ(device.cmd.batch_result.status, status_complete);
        ASSERT_EQ(device.cmd.batch_result.batch_no, first);

        // The second batch, positioned by number.
        device.cmd.batch_result.batch_no = second;
        device.sensor.state().script_reads(position_field(0), c.replies);
        device.sensor.clear_traffic();
        EXPECT_EQ(device.cmd.recv_one_batch(device.cmd.batch_result), 0);

        std::size_t attempts = 0;
        for (const auto& entry : device.sensor.traffic())
            if (entry.command == read_command && entry.reg == position_field(0)) {
                EXPECT_EQ(entry.value, second);
                ++attempts;
            }
        EXPECT_EQ(attempts, c.attempts);
        const batch_record& record = device.cmd.batch_result;
        EXPECT_EQ(record.status, c.status);
        // A failed receive never leaves the earlier batch's profiles behind.
        const std::size_t expected = c.status == status_complete ? 2 : 0;
        EXPECT_EQ(record.count, expected);
        EXPECT_EQ(batches_of(record), std::vector<std::uint32_t>(expected, second));
        EXPECT_EQ(record.heights.size(), expected * 4096 * 4);
    }
}

// A block that does not come is asked for once more; a second miss fails the receive. (The
// sensor has moved its pointer past a block it did not deliver, so the retry finds the
// finished batch's end.)
TEST(OneBatchReceive, RetriesAMissingBlockOnce) {
    struct miss_case {
        int misses;
        std::uint32_t status;
    };
    const miss_case cases[] = {{1, status_complete}, {2, status_failed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.misses);
        emulated_device device("127.0.5.27");
        ASSERT_TRUE(device.open(200));
        device.sensor.state().add_batch({0, 3, true, false, 0});
        device.sensor.inject({fault_kind::no_reply, read_command, header_register, 0, 0, c.misses});
        device.sensor.clear_traffic();

        EXPECT_EQ(device.cmd.receive_batch(), 0);
        EXPECT_EQ(device.cmd.batch_result.status, c.status);
        std::size_t requests = 0;
        for (const auto& entry : device.sensor.traffic())
            if (entry.reg == header_register) ++requests;
        EXPECT_EQ(requests, 2u);
    }
}

// Without new profiles the receive gives up register 309 + 50 ms after the last ones came:
// the profiles that come while it waits are received, and it ends the batch as incomplete.
// With its real pause between reads: the time it waits is summed per read in whole
// milliseconds, which reads a millisecond apart would stretch.
TEST(OneBatchReceive, TimesOutAfterRegister309Plus50MsWithoutNewProfiles) {
    const real_kit_pauses real_pauses;
    emulated_device device("127.0.5.28");
    ASSERT_TRUE(device.open());
    constexpr int late_ms = 250;
    // Far beyond the late profiles, so a busy machine still sees them in time.
    constexpr std::uint32_t batch_timeout_ms = 1000;
    device.cmd.settings.set_regvals(emulated_device::batch_timeout_register, batch_timeout_ms);
    const std::uint32_t number = device.sensor.state().add_batch({0, 2, false, false, 0});
    std::thread late([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(late_ms));
        device.sensor.state().append_profiles(number, 3);
    });

    const time_limit limit = time_limit::for_timeout(late_ms + batch_timeout_ms + 50);
    EXPECT_EQ(device.cmd.receive_batch(), 0);
    EXPECT_TRUE(limit.kept());
    late.join();

    EXPECT_EQ(device.cmd.batch_result.status, status_incomplete);
    EXPECT_EQ(device.cmd.batch_result.count, 5u);
}

TEST(OneBatchReceive, Register309At0WaitsWithoutLimit) {
    emulated_device device("127.0.5.29");
    ASSERT_TRUE(device.open());
    device.cmd.settings.set_regvals(emulated_device::batch_timeout_register, 0);
    const std::uint32_t number = device.sensor.state().add_batch({0, 2, false, false, 0});
    std::thread finish([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        device.sensor.state().commit_batch(number);
    });

    EXPECT_EQ(device.cmd.receive_batch(), 0);
    finish.join();

    EXPECT_EQ(device.cmd.batch_result.status, status_complete);
    EXPECT_EQ(device.cmd.batch_result.count, 2u);
}

// With batch a awaited and the counter at v: the next batch when v is at most 15 ahead,
// else the newest.
TEST(WaitingReceive, ReadsTheNextBatchOrJumpsToTheNewest) {
    struct window_case {
        std::uint32_t awaited;
        std::vector<std::uint32_t> batches;  // the last one sets the counter
        std::uint32_t read;
    };
    const window_case cases[] = {
        {10, {10, 11, 12}, 11}, {10, {10, 11, 25}, 11}, {10, {10, 11, 26}, 26},
        {10, {10, 11, 40}, 40}, {50, {11, 12}, 12},  // the counter went back
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        emulated_device device("127.0.5.30");
        ASSERT_TRUE(device.open());
        for (std::uint32_t number : c.batches)
            device.sensor.state().add_batch(
                {number, static_cast<std::uint16_t>(number % 7 + 1), true, false, 0});
        device.cmd.batch_result.batch_no = c.awaited;

        EXPECT_EQ(device.cmd.recv_batch_all_datas(), 0);
        EXPECT_EQ(device.cmd.batch_result.status, status_complete);
        EXPECT_EQ(device.cmd.batch_result.batch_no, c.read);
        EXPECT_EQ(batches_of(device.cmd.batch_result),
                  std::vector<std::uint32_t>(c.read % 7 + 1, c.read));
    }
}

TEST(WaitingReceive, FirstCounterValueOnlyMarksWhereToStart) {
    emulated_device device("127.0.5.31");
    ASSERT_TRUE(device.open());
    device.sensor.state().add_batch({7, 2, true, false, 0});
    device.cmd.batch_result.batch_no = 0;
    std::thread next([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        device.sensor.state().add_batch({8, 3, true, false, 0});
    });

    EXPECT_EQ(device.cmd.recv_batch_all_datas(), 0);
    next.join();
    EXPECT_EQ(device.cmd.batch_result.batch_no, 8u);
    EXPECT_EQ(batches_of(device.cmd.batch_result), std::vector<std::uint32_t>(3, 8));
}

TEST(WaitingReceive, CheckRefusesABatchTheSensorDoesNotHaveYet) {
    struct ready_case {
        std::vector<std::uint32_t> counter_reads;
        std::uint32_t awaited;
        int code;
    };
    const ready_case cases[] = {
        {{0xFFFFFFFF, 0xFFFFFFFF}, 5, 5004},
        {{4}, 5, 5004},
        {{0xFFFFFFFF, 5}, 5, 0},
        {{6}, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counter_reads.back());
        emulated_device device("127.0.5.32");
        ASSERT_TRUE(device.open());
        device.sensor.state().add_batch({5, 2, true, false, 0});
        device.sensor.state().script_reads(emulated_device::frame_counter_register,
                                           c.counter_reads);
        batch_record record;
        record.batch_no = c.awaited;

        EXPECT_EQ(device.cmd.check_batch_ready(record), c.code);
        EXPECT_EQ(record.count, c.code == 0 ? 2u : 0u);
    }
}

TEST(WaitingReceive, UnreadableCounterIs1001) {
    emulated_device device("127.0.5.33");
    ASSERT_TRUE(device.open(200));
    device.sensor.inject(
        {fault_kind::no_reply, read_command, emulated_device::frame_counter_register, 0, 0, -1});
    device.cmd.batch_result.batch_no = 3;

    EXPECT_EQ(device.cmd.recv_batch_all_datas(), 1001);
    batch_record record;
    EXPECT_EQ(device.cmd.check_batch_ready(record), 1001);
}

}  // namespace
