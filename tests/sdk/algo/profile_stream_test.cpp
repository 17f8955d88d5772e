// The profile pool and the streams on it: frames come back in the order they were given, each
// with the result of its own settings, however many workers run them and whatever order they
// finish in; frames in flight when a stream ends are never delivered nor touched afterwards.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <random>
#include <stdexcept>
#include <vector>

#include "sdk/algo/profile_heights.h"
#include "sdk/algo/profile_pool.h"
#include "sdk/algo/profile_stream.h"
#include "support/flat_target.h"
#include "support/profile_size.h"

namespace {


// Frame k: a tilted surface whose height and tilt depend on k, with a few dropouts.
std::vector<std::uint32_t> frame_peaks(int k) {
    std::mt19937 random(static_cast<unsigned>(k));
    std::uniform_real_distribution<double> noise(-2.0, 2.0);
    std::vector<std::uint32_t> peaks(columns);
    for (int c = 0; c < columns; ++c) {
        const double distance = 55000.0 + 40.0 * k + (0.5 + 0.01 * k) * (c - 1024) + noise(random);
        peaks[c] = flat_target::peak(distance);
    }
    for (int c = 100 + 7 * k; c < columns; c += 211) peaks[c] = 0xFFFFFFFFu;
    return peaks;
}

std::vector<unsigned char> frame_levels(int k) {
    std::vector<unsigned char> levels(columns);
    for (int c = 0; c < columns; ++c) levels[c] = static_cast<unsigned char>(1 + (c * 7 + k) % 250);
    return levels;
}

struct result {
    int points;
    std::vector<std::int32_t> heights;
    std::vector<unsigned char> levels;
};

// Frame k as the processor's own chain gives it, temporal filters on.
result through_the_chain(profile_processor& processor, int k, bool recreate) {
    const std::vector<std::uint32_t> peaks = frame_peaks(k);
    const std::vector<unsigned char> levels = frame_levels(k);
    std::lock_guard<std::mutex> hold(processor.lock);
    result out{processor.process_profile(peaks.data(), levels.data(), columns, nullptr, true,
                                         false, recreate),
               std::vector<std::int32_t>(points), std::vector<unsigned char>(points)};
    processor.get_profile_x100(out.heights.data(), points);
    processor.get_intensity(out.levels.data(), points);
    return out;
}

// Frames 1..n through a stream on the pool, each finished by the processor as it comes back;
// the settings change from `change_at` on, as the frames are taken.
std::vector<result> through_the_stream(flat_target& target, profile_pool& pool, int n,
                                       int change_at) {
    std::vector<result> delivered;
    profile_stream stream(
        [&](profile_stream::frame& frame) {
            std::lock_guard<std::mutex> hold(target.processor.lock);
            result out{target.processor.finish_profile(frame.settings, frame.z.data(),
                                                       frame.levels.data(),
                                                       frame.column_levels.data(), nullptr, true,
                                                       frame.recreate),
                       std::vector<std::int32_t>(points),
                       std::vector<unsigned char>(frame.levels.begin(), frame.levels.end())};
            heights_x100(frame.z.data(), points, profile_processor::invalid_output,
                         out.heights.data());
            delivered.push_back(std::move(out));
        },
        5, pool);
    for (int k = 1; k <= n; ++k) {
        if (k == change_at) target.settings.set_regvals(186, 9);
        profile_stream::frame& frame = stream.next();
        const std::vector<std::uint32_t> peaks = frame_peaks(k);
        const std::vector<unsigned char> levels = frame_levels(k);
        std::copy(peaks.begin(), peaks.end(), frame.peaks.begin());
        std::copy(levels.begin(), levels.end(), frame.column_levels.begin());
        frame.recreate = k == 1;
        EXPECT_TRUE(target.processor.read_settings(frame.settings));
        stream.submit(frame);
    }
    stream.drain();
    return delivered;
}

// Smoothing and temporal filters, so that a frame out of order or with another frame's
// settings shows.
void filter(flat_target& target) {
    const std::pair<std::uint32_t, std::uint32_t> registers[] = {
        {186, 5}, {187, 8}, {183, 16}, {185, 1}, {192, 5}, {193, 4}};
    for (const auto& [reg, value] : registers) target.settings.set_regvals(reg, value);
}

TEST(ProfileStream, FramesComeBackInOrderWithTheirOwnSettingsWhateverTheWorkers) {
    constexpr int frames = 40;
    constexpr int change_at = 23;
    flat_target reference;
    filter(reference);
    std::vector<result> expected;
    for (int k = 1; k <= frames; ++k) {
        if (k == change_at) reference.settings.set_regvals(186, 9);
        expected.push_back(through_the_chain(reference.processor, k, k == 1));
    }
    for (const int workers : {1, 2, 4}) {
        SCOPED_TRACE(std::to_string(workers) + " workers");
        profile_pool pool(workers);
        pool.set_jitter_us(300);  // frames end in another order than given
        flat_target target;
        filter(target);
        const std::vector<result> got = through_the_stream(target, pool, frames, change_at);
        ASSERT_EQ(got.size(), expected.size());
        for (int k = 0; k < frames; ++k) {
            ASSERT_EQ(got[k].points, expected[k].points) << "frame " << k + 1;
            ASSERT_EQ(got[k].heights, expected[k].heights) << "frame " << k + 1;
            ASSERT_EQ(got[k].levels, expected[k].levels) << "frame " << k + 1;
        }
    }
}

// A job that counts its runs, optionally failing.
struct counted_job : profile_pool::job {
    std::atomic<int>* runs;
    bool fails = false;
    void run() override {
        ++*runs;
        if (fails) throw std::runtime_error("frame failed");
    }
};

TEST(ProfilePool, EveryJobRunsOnceAndAFailureComesOutWhereItIsWaitedFor) {
    std::atomic<int> runs{0};
    profile_pool pool(3);
    pool.set_jitter_us(50);
    std::vector<counted_job> jobs(64);
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        jobs[i].runs = &runs;
        jobs[i].fails = i == 17;
        pool.submit(jobs[i]);
    }
    // New workers take over what the old ones left in the queue.
    pool.set_workers(2);
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        if (i == 17) {
            EXPECT_THROW(pool.wait(jobs[i]), std::runtime_error);
        } else {
            EXPECT_NO_THROW(pool.wait(jobs[i]));
        }
    }
    EXPECT_EQ(runs.load(), 64);
}

TEST(ProfileStream, EndingWithFramesInFlightDeliversNoneAndLeavesNoneRunning) {
    flat_target target;
    filter(target);
    profile_pool pool(2);
    pool.set_jitter_us(2000);  // the workers are still asleep when the stream ends
    int delivered = 0;
    {
        profile_stream stream([&](profile_stream::frame&) { ++delivered; }, 8, pool);
        for (int k = 1; k <= 8; ++k) {
            profile_stream::frame& frame = stream.next();
            const std::vector<std::uint32_t> peaks = frame_peaks(k);
            std::copy(peaks.begin(), peaks.end(), frame.peaks.begin());
            ASSERT_TRUE(target.processor.read_settings(frame.settings));
            stream.submit(frame);
        }
    }
    // The frames' memory is gone: a worker still running one would show under AddressSanitizer
    // and ThreadSanitizer, and the pool would not stop.
    EXPECT_EQ(delivered, 0);
    pool.set_workers(1);
}

}  // namespace
