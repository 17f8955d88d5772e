// The data connection with its frames spread over the profile pool: what it stores and hands
// to its callbacks is what one thread running the chain frame after frame gives, in the same
// order, however many workers there are and in whatever order they finish; a setting changed
// between two frames applies from the first frame taken after the change; a connection ended
// in the middle of a stream neither hangs nor leaves a worker on its frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "emulator/stream_messages.h"
#include "sdk/algo/profile_pool.h"
#include "sdk/net/frame_info.h"
#include "sdk/net/laserclient_cmd.h"
#include "sdk/net/laserclient_height.h"
#include "support/flat_target.h"
#include "support/loopback_sender.h"
#include "support/time_limit.h"
#include "support/profile_size.h"

namespace {

constexpr int pool_wait_ms = 30000;

using registers = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
// Smoothing, gap filling and both temporal filters: a frame out of order changes the frames
// after it.
const registers filters = {{186, 5}, {187, 8}, {183, 16}, {185, 1}, {192, 5}, {193, 4}};

// Frame k of batch b: a surface whose height and tilt move from frame to frame, a raised
// block, dropouts and intensities of its own.
emulator::profile_frame varied_frame(int batch, int k) {
    std::mt19937 random(static_cast<unsigned>(1000 * batch + k));
    std::uniform_real_distribution<double> noise(-3.0, 3.0);
    emulator::profile_frame frame;
    frame.peaks.resize(columns);
    frame.intensity.resize(columns);
    const int block = 300 + 11 * k;
    for (int c = 0; c < columns; ++c) {
        double distance = 58000.0 + 25.0 * k + 300.0 * batch + (0.8 + 0.02 * k) * (c - 1024);
        if (c >= block && c < block + 200) distance -= 4000.0;
        frame.peaks[c] = flat_target::peak(distance + noise(random));
        frame.intensity[c] = static_cast<unsigned char>(1 + (c * 3 + k * 7) % 250);
    }
    for (int c = 40 + 5 * k; c < columns; c += 173) {
        for (int w = 0; w < 1 + k % 9; ++w) frame.peaks[c + w < columns ? c + w : c] = 0xFFFFFFFFu;
    }
    frame.info = {static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(batch),
                  static_cast<std::uint32_t>(10 * k),
                  std::uint64_t{static_cast<std::uint32_t>(batch)} << 32 | std::uint32_t(k)};
    return frame;
}

void prepare(laserclient_cmd& command, const registers& values) {
    command.model.x_c = flat_target::column_width;
    command.model.gap_slope = flat_target::gap_slope;
    command.model.z_max = flat_target::z_max;
    command.model.z_ref = flat_target::z_ref;
    command.settings.set_regvals(285, flat_target::x_pitch_register);
    for (const auto& [reg, value] : values) command.settings.set_regvals(reg, value);
    command.processor.load_calibration_table(flat_target::calibration_rows());
}

// One batch as the connection stored it, or as the plain frame-after-frame chain gives it.
struct batch {
    std::vector<std::int32_t> heights;
    std::vector<std::uint8_t> levels;
    std::vector<std::int32_t> encoders;
    std::vector<std::int32_t> word1s;
    int result = 0;

    bool operator==(const batch& other) const {
        return heights == other.heights && levels == other.levels &&
               encoders == other.encoders && word1s == other.word1s && result == other.result;
    }
};

// Frames 1..frames of each batch through one processor, one after the other; `change`
// runs before frame `change_at` of the first batch.
std::vector<batch> expected_batches(int batches, int frames, int change_at = 0,
                                    const registers& change = {}) {
    laserclient_cmd reference;
    prepare(reference, filters);
    std::vector<batch> out;
    for (int b = 1; b <= batches; ++b) {
        batch expected;
        for (int k = 1; k <= frames; ++k) {
            if (b == 1 && k == change_at) {
                for (const auto& [reg, value] : change) reference.settings.set_regvals(reg, value);
            }
            const emulator::profile_frame frame = varied_frame(b, k);
            const frame_info info{frame.info.word0, frame.info.word1, frame.info.encoder,
                                  frame.info.timestamp};
            profile_processor& processor = reference.processor;
            std::lock_guard<std::mutex> hold(processor.lock);
            const int n = processor.process_profile(frame.peaks.data(), frame.intensity.data(),
                                                    columns, &info, true, false, k == 1);
            const std::size_t at = expected.heights.size();
            expected.heights.resize(at + n);
            expected.levels.resize(at + n);
            processor.get_profile_x100(expected.heights.data() + at, n);
            processor.get_intensity(expected.levels.data() + at, n);
            expected.encoders.push_back(static_cast<std::int32_t>(frame.info.encoder));
            expected.word1s.push_back(b);
        }
        out.push_back(std::move(expected));
    }
    return out;
}

std::vector<emulator::bytes> batch_messages(int b, int first, int last, bool start, bool end,
                                            int announced) {
    std::vector<emulator::bytes> messages;
    if (start) {
        messages.push_back(emulator::stream_marker("MESSTA"));
        messages.push_back(emulator::stream_info(announced, 100000, 0));
    }
    for (int k = first; k <= last; ++k) {
        messages.push_back(emulator::stream_frame("algdat3", varied_frame(b, k)));
    }
    if (end) messages.push_back(emulator::stream_marker("MESSTP"));
    return messages;
}

class PooledDataConnection : public ::testing::Test {
  protected:
    void SetUp() override {
        prepare(command, filters);
        data.set_batch_function([this](const batch_end_info* info, int*) {
            batch stored;
            int count = 0;
            const std::int32_t* heights = data.get_batch_profile_point(&count);
            stored.heights.assign(heights, heights + count);
            const std::uint8_t* levels = data.get_batch_intensity_point(&count);
            stored.levels.assign(levels, levels + count);
            const std::int32_t* encoders = data.get_batch_encoder_point(&count);
            stored.encoders.assign(encoders, encoders + count);
            const std::int32_t* word1s = data.get_batch_word1_point(&count);
            stored.word1s.assign(word1s, word1s + count);
            stored.result = info->result;
            {
                std::lock_guard<std::mutex> hold(mutex);
                delivered.push_back(std::move(stored));
            }
            changed.notify_all();
        });
    }

    void TearDown() override {
        data.disconnect();
        profile_pool::shared().set_jitter_us(0);
    }

    void connect(loopback_sender& peer, const std::string& address) {
        ASSERT_EQ(data.connect(1, address, peer.port(), 0, &command), 0);
        ASSERT_TRUE(peer.accept());
    }

    bool wait_batches(std::size_t count) {
        std::unique_lock<std::mutex> hold(mutex);
        return changed.wait_for(hold, std::chrono::milliseconds(pool_wait_ms),
                                [&] { return delivered.size() >= count; });
    }

    // Waits until the stores hold `profiles` profiles.
    bool wait_stored(int profiles) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(pool_wait_ms);
        for (;;) {
            int count = 0;
            data.get_batch_word1_point(&count);
            if (count >= profiles) return true;
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    laserclient_cmd command;
    laserclient_height data;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<batch> delivered;
};

TEST_F(PooledDataConnection, BatchesAreThoseOfTheFrameAfterFrameChainWithAnyNumberOfWorkers) {
    constexpr int batches = 3;
    constexpr int frames = 50;
    const std::vector<batch> expected = expected_batches(batches, frames);
    int round = 0;
    for (const int workers : {1, 2, 4}) {
        SCOPED_TRACE(std::to_string(workers) + " workers");
        profile_pool::shared().set_workers(workers);
        profile_pool::shared().set_jitter_us(200);  // frames end in another order than taken
        delivered.clear();
        const std::string address = "127.0.150." + std::to_string(1 + round++);
        loopback_sender peer(address.c_str());
        connect(peer, address);
        // All batches at once, far below the queue's capacity: nothing may be lost.
        std::vector<emulator::bytes> messages;
        for (int b = 1; b <= batches; ++b) {
            for (emulator::bytes& message : batch_messages(b, 1, frames, true, true, frames))
                messages.push_back(std::move(message));
        }
        ASSERT_TRUE(peer.send_paced(messages, 0));
        ASSERT_TRUE(wait_batches(batches));
        EXPECT_EQ(data.dropped_frames(), 0u);
        std::lock_guard<std::mutex> hold(mutex);
        ASSERT_EQ(delivered.size(), static_cast<std::size_t>(batches));
        for (int b = 0; b < batches; ++b) {
            EXPECT_TRUE(delivered[b] == expected[b]) << "batch " << b + 1;
        }
        data.disconnect();
    }
}

TEST_F(PooledDataConnection, SettingsChangedBetweenTwoFramesApplyFromTheNextFrameTaken) {
    constexpr int frames = 40;
    constexpr int change_at = 21;
    // Another median, and the output mirrored and inverted.
    const registers change = {{186, 9}, {291, 3}};
    const std::vector<batch> expected = expected_batches(1, frames, change_at, change);
    profile_pool::shared().set_workers(4);
    profile_pool::shared().set_jitter_us(200);
    loopback_sender peer("127.0.150.10");
    connect(peer, "127.0.150.10");
    ASSERT_TRUE(peer.send_paced(batch_messages(1, 1, change_at - 1, true, false, frames), 0));
    // Every frame before the change has been taken (and stored) before it.
    ASSERT_TRUE(wait_stored(change_at - 1));
    for (const auto& [reg, value] : change) command.settings.set_regvals(reg, value);
    ASSERT_TRUE(peer.send_paced(batch_messages(1, change_at, frames, false, true, frames), 0));
    ASSERT_TRUE(wait_batches(1));
    std::lock_guard<std::mutex> hold(mutex);
    EXPECT_TRUE(delivered[0] == expected[0]);
    // The frames on either side of the change differ in what they were given.
    const std::vector<batch> unchanged = expected_batches(1, frames);
    EXPECT_FALSE(delivered[0] == unchanged[0]);
}

TEST_F(PooledDataConnection, EndingTheConnectionWhileThePoolIsBusyNeitherHangsNorLeavesWork) {
    profile_pool::shared().set_workers(4);
    profile_pool::shared().set_jitter_us(500);  // workers hold frames while it ends
    loopback_sender peer("127.0.150.11");
    connect(peer, "127.0.150.11");
    std::vector<emulator::bytes> messages = batch_messages(1, 1, 30, true, false, 3000);
    for (int round = 0; round < 99; ++round) {
        const emulator::bytes frame = emulator::stream_frame("algdat3", varied_frame(1, round));
        messages.push_back(frame);
    }
    std::thread sending([&] { peer.send_paced(messages, 0); });
    ASSERT_TRUE(wait_stored(1));
    {
        const time_limit limit(std::chrono::milliseconds(10000));
        EXPECT_EQ(data.disconnect(), 0);
        EXPECT_TRUE(limit.kept());
    }
    sending.join();
    // The connection comes back and works: no frame of the first one is left in the pool.
    delivered.clear();
    loopback_sender again("127.0.150.12");
    connect(again, "127.0.150.12");
    ASSERT_TRUE(again.send_paced(batch_messages(2, 1, 10, true, true, 10), 0));
    ASSERT_TRUE(wait_batches(1));
    std::lock_guard<std::mutex> hold(mutex);
    EXPECT_EQ(delivered[0].word1s, std::vector<std::int32_t>(10, 2));
    EXPECT_EQ(delivered[0].result, 0);
}

}  // namespace
