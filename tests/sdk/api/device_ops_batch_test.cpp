/*
 * Drives the kit's batch read and frame-counter wait against a sensor emulator, and in one test
 * against a peer scripted byte by byte. The batch tests feed read_batch through the small
 * read_batch helper and check profiles, header fields, lengths, capacity and warning 6001. The
 * wait tests seed cmd.io_frame and the emulator's frame counter register, then check both the
 * value reported and the exact requests sent, as collected by requests_of and counter_reads.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "corvane/trq5_records.h"
#include "sdk/api/device_ops.h"
#include "sdk/net/scripted_peer.h"
#include "support/batch_wire.h"
#include "support/emulated_device.h"
#include "support/register_commands.h"
#include "support/time_limit.h"

namespace {

using emulator::fault;
using emulator::fault_kind;

// Register whose read announces the length of the batch header that follows.
constexpr std::uint32_t header_register = 278;

// The requests the sensor received, as (command, register field).
using request_list = std::vector<std::pair<int, std::uint32_t>>;

// Turns the emulator's traffic log into (command, register) pairs in arrival order, so tests can
// compare the exact sequence of requests.
request_list requests_of(const emulator::sensor_emulator& sensor) {
    request_list seen;
    for (const emulator::traffic_entry& entry : sensor.traffic())
        seen.emplace_back(entry.command, entry.reg);
    return seen;
}

// The expected traffic of a wait that only polls: count reads of the frame counter register and
// nothing else.
request_list counter_reads(std::size_t count) {
    return request_list(count, {read_command, emulated_device::frame_counter_register});
}

// Outputs of one read_batch call. The code starts at -1 so a call that never set it cannot pass
// for success, and info and response start zeroed.
struct batch_read_result {
    int code = -1;
    std::vector<unsigned char> heights;
    std::vector<unsigned char> intensities;
    std::vector<std::uint32_t> word0s;
    std::vector<std::uint32_t> encoders;
    std::vector<std::uint64_t> timestamps;
    TRQ5_PROFILE_INFO info{};
    TRQ5_BATCH_RESPONSE response{};
};

// Calls read_batch without the optional capacity argument; the capacity test passes it itself.
batch_read_result read_batch(emulated_device& device) {
    batch_read_result r;
    r.code = device.cmd.ops.read_batch(r.heights, r.intensities, r.word0s, r.encoders, r.timestamps,
                                       &r.info, &r.response);
    return r;
}

// Batch mode is cleared only in the kit's own settings image while the sensor still holds a batch.
// The refusal with 32897 and an empty traffic log show that the check is made on the image before
// any request.
TEST(DeviceOpsReadBatch, RefusesWithoutBatchModeInTheImageAndSendsNothing) {
    emulated_device device("127.0.5.1");
    ASSERT_TRUE(device.open());
    device.cmd.settings.set_regvals(emulated_device::batch_mode_register, 0);
    device.sensor.state().add_batch({0, 3, true, false, 0});
    device.sensor.clear_traffic();

    EXPECT_EQ(read_batch(device).code, 32897);
    EXPECT_TRUE(device.sensor.traffic().empty());
}

TEST(DeviceOpsReadBatch, DeliversTheSensorsProfilesWithTheirInformation) {
    emulated_device device("127.0.5.2");
    ASSERT_TRUE(device.open());
    // A flat scene at 5000 µm should come back as about 500000 at the centre point, a factor of
    // 100 between the scene's micrometres and the height values.
    emulator::scene flat;
    flat.height_um = 5000;
    device.sensor.state().set_scene(flat);
    // add_batch returns the batch number, which the response must echo both as the fetched and as
    // the current batch.
    const std::uint32_t number = device.sensor.state().add_batch({0, 3, true, true, 0});

    const batch_read_result r = read_batch(device);

    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.response.dwGetBatchNo, number);
    EXPECT_EQ(r.response.dwGetBatchProfileCount, 3u);
    EXPECT_EQ(r.response.dwGetBatchTopProfileNo, 0u);
    EXPECT_EQ(r.response.byGetProfileCount, 3);
    EXPECT_EQ(r.response.byCurrentBatchCommited, 1);
    EXPECT_EQ(r.response.dwCurrentBatchNo, number);
    EXPECT_EQ(r.info.intensity, 1);
    EXPECT_EQ(r.info.points, 4096);
    EXPECT_EQ(r.word0s, (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_EQ(r.encoders, (std::vector<std::uint32_t>{0, 10, 20}));
    // Each timestamp carries the batch number in its upper 32 bits and the profile index in the
    // lower ones; for batch 4 that gives 4 << 32, then one and two more.
    const std::uint64_t high = std::uint64_t{number} << 32;
    EXPECT_EQ(r.timestamps, (std::vector<std::uint64_t>{high, high | 1, high | 2}));
    // 4 bytes of height per point and 1 byte of intensity, 4096 points per profile: 3 profiles
    // give 49152 and 12288 bytes.
    ASSERT_EQ(r.heights.size(), 3u * 4096 * 4);
    ASSERT_EQ(r.intensities.size(), 3u * 4096);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(emulated_device::height_at(r.heights, i, emulated_device::centre_point), 500000,
                    100);
        EXPECT_NE(r.intensities[i * 4096 + emulated_device::centre_point], 0);
    }
}

// A sensor played byte by byte: one header request answered with a header announcing three
// profiles and the block given.
TEST(DeviceOpsReadBatch, AcceptsOnlyABlockOfExactlyItsProfilesLength) {
    // intensity_flag is what the header announces and block_intensity decides whether the block's
    // records carry intensities. length_change removes or inserts one byte at offset 3, and code
    // is the expected result.
    struct block_case {
        std::string name;
        std::uint8_t intensity_flag;
        bool block_intensity;
        long length_change;
        int code;
    };
    // With intensities a block must be exactly 3 x 11280 + 30 = 33870 bytes, and without them 3 x
    // 9232 + 30 = 27726. One byte more or less gives 4099, so does a block of plain records under
    // a set intensity flag, and a flag of 2 counts like 1.
    const block_case cases[] = {
        {"n x 11280 + 30", 1, true, 0, 0},
        {"n x 11280 + 29", 1, true, -1, 4099},
        {"n x 11280 + 31", 1, true, +1, 4099},
        {"n x 9232 + 30", 0, false, 0, 0},
        {"n x 9232 + 29", 0, false, -1, 4099},
        {"any non-zero flag means intensities", 2, true, 0, 0},
        {"plain records under the intensity flag", 1, false, 0, 4099},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        batch_wire::header_fields h;
        h.batch_no = 4;
        h.batch_profiles = 3;
        h.profile_count = 3;
        h.committed = 1;
        h.has_intensity = c.intensity_flag;
        std::vector<batch_wire::profile> profiles(3);
        for (auto& p : profiles) p.peaks = flat_target::peaks_at(50000);
        batch_wire::bytes block = batch_wire::block(profiles, c.block_intensity);
        // Bytes go missing or come in before the profiles; the terminator stays at the end.
        if (c.length_change < 0) block.erase(block.begin() + 3);
        if (c.length_change > 0) block.insert(block.begin() + 3, 'x');

        // The peer reads one 11-byte request and answers with a fixed 11-byte frame, then the
        // header, then the block. It writes only when the whole request arrived, then waits up to
        // 1000 ms for one more byte so the connection stays open while the kit reads.
        test_peer::scripted_peer peer("127.0.5.12", [&](int fd) {
            const test_peer::bytes request = test_peer::read_exact(fd, 11);
            test_peer::bytes answer = {read_command, 0, 0, 1, 22, 0, 0, 0, 29, 0x0D, 0x0A};
            const auto header = batch_wire::header(h);
            answer.insert(answer.end(), header.begin(), header.end());
            answer.insert(answer.end(), block.begin(), block.end());
            if (request.size() == 11) test_peer::write_all(fd, answer);
            test_peer::read_exact(fd, 1, 1000);  // until the kit is done
        });
        // A bare laserclient_cmd is set up by hand the way an opened device would be. Batch mode
        // is on in the settings image, since read_batch refuses without it, and the calibration
        // table lets heights be decoded from the peaks.
        flat_target target;
        laserclient_cmd cmd;
        cmd.model = target.model;
        cmd.settings.set_regvals(emulated_device::batch_mode_register, 1);
        cmd.settings.set_regvals(emulated_device::x_pitch_register, flat_target::x_pitch_register);
        cmd.processor.load_calibration_table(flat_target::calibration_rows());
        cmd.set_timeout(answer_timeout_ms);
        ASSERT_TRUE(cmd.connect(1, peer.address(), peer.port()));

        batch_read_result r;
        r.code = cmd.ops.read_batch(r.heights, r.intensities, r.word0s, r.encoders, r.timestamps,
                                    &r.info, &r.response);
        // Closing the connection ends the peer's final wait, so the scripted exchange finishes
        // before the next case starts.
        cmd.close();

        EXPECT_EQ(r.code, c.code);
        // A rejected block must leave the height output empty, not partly decoded.
        if (c.code != 0) {
            EXPECT_TRUE(r.heights.empty());
            continue;
        }
        ASSERT_EQ(r.heights.size(), 3u * 4096 * 4);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(emulated_device::height_at(r.heights, i, flat_target::centre_point),
                      (flat_target::z_ref - 50000) * 100);
    }
}

// Register 278 announces the header's length; a length the decoder cannot take is answered
// with 4099 and leaves nothing on the connection for the next read.
TEST(DeviceOpsReadBatch, RefusesAHeaderOfAnotherLengthAndRecovers) {
    // Each length is one that the decoder cannot take, two below and two above 29, the length the
    // scripted peer announces.
    for (std::uint32_t length : {10u, 28u, 65u, 300u}) {
        SCOPED_TRACE(length);
        emulated_device device("127.0.5.4");
        ASSERT_TRUE(device.open());
        device.sensor.state().add_batch({0, 2, false, false, 0});
        device.sensor.state().add_batch({0, 2, true, false, 0});
        // Only one read of 278 is scripted, so the second read_batch gets the emulator's own
        // header length and its own second batch.
        device.sensor.state().script_reads(header_register, {length});

        EXPECT_EQ(read_batch(device).code, 4099);
        const batch_read_result next = read_batch(device);
        EXPECT_EQ(next.code, 0);
        // The recovered read must be internally consistent: one word0 per profile the response
        // reports.
        EXPECT_EQ(next.word0s.size(), next.response.byGetProfileCount);
    }
}

TEST(DeviceOpsReadBatch, HeaderWithoutProfilesIsAnEmptySuccess) {
    emulated_device device("127.0.5.5");
    ASSERT_TRUE(device.open());
    // A batch with zero profiles still has a number, which the response must carry.
    const std::uint32_t number = device.sensor.state().add_batch({0, 0, false, false, 0});

    batch_read_result r;
    // The word0 output is pre-filled to show that an empty batch neither clears nor appends to the
    // caller's vectors.
    r.word0s = {9};
    r.code = device.cmd.ops.read_batch(r.heights, r.intensities, r.word0s, r.encoders, r.timestamps,
                                       &r.info, &r.response);

    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.response.dwGetBatchNo, number);
    EXPECT_EQ(r.response.byGetProfileCount, 0);
    EXPECT_EQ(r.word0s, (std::vector<std::uint32_t>{9}));
    EXPECT_TRUE(r.heights.empty());
}

// A capacity of 2 profiles against a 3-profile batch gives 4099. The 77 placed in dwGetBatchNo
// surviving shows that the response is left unwritten, and every output stays empty.
TEST(DeviceOpsReadBatch, CallerCapacityBelowTheBlockFailsAndWritesNothing) {
    emulated_device device("127.0.5.6");
    ASSERT_TRUE(device.open());
    device.sensor.state().add_batch({0, 3, true, false, 0});

    batch_read_result r;
    r.response.dwGetBatchNo = 77;
    r.code = device.cmd.ops.read_batch(r.heights, r.intensities, r.word0s, r.encoders, r.timestamps,
                                       &r.info, &r.response, 2);

    EXPECT_EQ(r.code, 4099);
    EXPECT_EQ(r.response.dwGetBatchNo, 77u);
    EXPECT_TRUE(r.heights.empty());
    EXPECT_TRUE(r.word0s.empty());
}

TEST(DeviceOpsReadBatch, LeavesWarning6001AboveTheThreshold) {
    struct warning_case {
        std::uint16_t profiles;
        std::uint16_t warnings;
        int warning;
    };
    // The cases pin the boundary at 100 warnings for 2 profiles and at 120 for 600. The read
    // itself still returns 0, and only cmd.warning carries 6001.
    const warning_case cases[] = {{2, 100, 0}, {2, 101, 6001}, {600, 120, 0}, {600, 121, 6001}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.profiles) + " profiles, " + std::to_string(c.warnings));
        emulated_device device("127.0.5.7");
        // The sensor prepares a 600-profile block for a while under a sanitizer.
        ASSERT_TRUE(device.open(5000));
        // The fifth field of the batch entry is the warning count the sensor reports with it.
        device.sensor.state().add_batch({0, c.profiles, true, false, c.warnings});

        EXPECT_EQ(read_batch(device).code, 0);
        EXPECT_EQ(device.cmd.warning, c.warning);
    }
}

// Each case starts with the last reported counter and the value register 294 then holds.
TEST(DeviceOpsWaitIoMeasure, ReportsSmallStepsFrameByFrameAndTakesJumpsAsRead) {
    // last is the io_frame the kit reported before, counter is what the frame counter register
    // holds at the poll, reported is the io_frame expected afterwards.
    struct wait_case {
        int last;
        std::uint32_t counter;
        int reported;
    };
    // A counter 1 to 3 ahead advances io_frame by just one, so 10 -> 13 reports 11. Four or more
    // ahead, as in 10 -> 14, or behind, as in 20 -> 5, is taken as read.
    const wait_case cases[] = {
        {501, 503, 502}, {502, 503, 503}, {10, 11, 11}, {10, 13, 11},
        {10, 14, 14},    {10, 20, 20},    {20, 5, 5},
    };
    emulated_device device("127.0.5.8");
    ASSERT_TRUE(device.open());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.last) + " -> " + std::to_string(c.counter));
        // io_frame is set directly, so each case starts from its own last value no matter what the
        // previous case reported.
        device.cmd.io_frame = c.last;
        device.sensor.state().set_register(emulated_device::frame_counter_register, c.counter);
        device.sensor.clear_traffic();
        EXPECT_EQ(device.cmd.ops.wait_io_measure(1000), 0);
        EXPECT_EQ(device.cmd.io_frame, c.reported);
        // A moved counter is reported at the first poll.
        EXPECT_EQ(requests_of(device.sensor), counter_reads(1));
    }
}

// Before any wait io_frame is -1. The first poll only records 500, and the next two polls see no
// move. The fourth sees 501, one step, and ends the wait.
TEST(DeviceOpsWaitIoMeasure, FirstWaitRecordsTheCounterThenWaitsForItToMove) {
    emulated_device device("127.0.5.9");
    ASSERT_TRUE(device.open());
    device.sensor.state().script_reads(emulated_device::frame_counter_register,
                                       {500, 500, 500, 501});
    // The -1 checked here is what makes the first poll a baseline rather than a jump to report.
    ASSERT_EQ(device.cmd.io_frame, -1);
    device.sensor.clear_traffic();

    EXPECT_EQ(device.cmd.ops.wait_io_measure(2000), 0);
    EXPECT_EQ(device.cmd.io_frame, 501);
    EXPECT_EQ(requests_of(device.sensor), counter_reads(4));  // none after the move
}

// With the counter held at io_frame the wait must give up with 4100 within its 100 ms. It leaves
// io_frame unchanged and sends nothing but counter reads.
TEST(DeviceOpsWaitIoMeasure, GivesUpAfterItsTimeOut) {
    emulated_device device("127.0.5.10");
    ASSERT_TRUE(device.open());
    device.sensor.state().set_register(emulated_device::frame_counter_register, 40);
    device.cmd.io_frame = 40;

    device.sensor.clear_traffic();
    const time_limit limit = time_limit::for_timeout(100);
    EXPECT_EQ(device.cmd.ops.wait_io_measure(100), 4100);
    EXPECT_TRUE(limit.kept());
    EXPECT_EQ(device.cmd.io_frame, 40);
    // It polled the counter, and did nothing else.
    const request_list requests = requests_of(device.sensor);
    EXPECT_FALSE(requests.empty());
    EXPECT_EQ(requests, counter_reads(requests.size()));
}

TEST(DeviceOpsWaitIoMeasure, UnreadableCounterIs1001) {
    emulated_device device("127.0.5.11");
    ASSERT_TRUE(device.open(200));
    device.cmd.io_frame = 3;
    // The counter read gets no reply. The wait must end with 1001, the failed-read code, not the
    // 4100 of a wait that ran out of time.
    device.sensor.inject(
        {fault_kind::no_reply, read_command, emulated_device::frame_counter_register, 0, 0, -1});

    EXPECT_EQ(device.cmd.ops.wait_io_measure(5000), 1001);
}

}  // namespace
