// The profile pool and the streams on it: frames come back in the order they were given, each
// with the result of its own settings, however many workers run them and whatever order they
// finish in; frames in flight when a stream ends are never delivered nor touched afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "plain_profile_chain.h"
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
    result out{processor.process_profile(peaks.data(), levels.data(), columns, nullptr, true, false,
                                         recreate),
               std::vector<std::int32_t>(points), std::vector<unsigned char>(points)};
    processor.get_profile_x100(out.heights.data(), points);
    processor.get_intensity(out.levels.data(), points);
    return out;
}

// A frame back from the pool, finished by the processor (temporal filters on) as the data
// connection stores it.
result stream_finish(profile_processor& processor, profile_stream::frame& frame) {
    std::lock_guard<std::mutex> hold(processor.lock);
    result out{processor.finish_profile(frame.settings, frame.z.data(), frame.levels.data(),
                                        frame.column_levels.data(), nullptr, true, frame.recreate),
               std::vector<std::int32_t>(points),
               std::vector<unsigned char>(frame.levels.begin(), frame.levels.end())};
    heights_x100(frame.z.data(), points, profile_processor::invalid_output, out.heights.data());
    return out;
}

testing::AssertionResult stream_same_profiles(const std::vector<result>& got,
                                              const std::vector<result>& expected) {
    if (got.size() != expected.size()) {
        return testing::AssertionFailure()
               << got.size() << " frames delivered, expected " << expected.size();
    }
    for (std::size_t k = 0; k < got.size(); ++k) {
        const char* part = got[k].points != expected[k].points     ? "point count"
                           : got[k].heights != expected[k].heights ? "heights"
                           : got[k].levels != expected[k].levels   ? "intensities"
                                                                   : nullptr;
        if (part) return testing::AssertionFailure() << "frame " << k + 1 << ": other " << part;
    }
    return testing::AssertionSuccess();
}

// Frames 1..n through a stream on the pool, each finished by the processor as it comes back;
// the settings change from `change_at` on, as the frames are taken.
std::vector<result> through_the_stream(flat_target& target, profile_pool& pool, int n,
                                       int change_at) {
    std::vector<result> delivered;
    profile_stream stream(
        [&](profile_stream::frame& frame) {
            delivered.push_back(stream_finish(target.processor, frame));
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
    const std::pair<std::uint32_t, std::uint32_t> registers[] = {{186, 5}, {187, 8}, {183, 16},
                                                                 {185, 1}, {192, 5}, {193, 4}};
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
        EXPECT_TRUE(
            stream_same_profiles(through_the_stream(target, pool, frames, change_at), expected));
    }
}

// Lets waiting threads through once opened; a wait gives up after a bound.
class stream_gate {
  public:
    void open() {
        {
            std::lock_guard<std::mutex> hold(mutex);
            opened = true;
        }
        changed.notify_all();
    }
    // False when the gate stayed shut for the whole bound.
    bool pass() {
        std::unique_lock<std::mutex> hold(mutex);
        return changed.wait_for(hold, std::chrono::seconds(30), [this] { return opened; });
    }

  private:
    std::mutex mutex;
    std::condition_variable changed;
    bool opened = false;
};

// A window register, from its value in filter() to `value`.
struct stream_window_change {
    const char* name;
    std::uint32_t reg;
    std::uint32_t value;
};

// Frames 1..n through the plain chain, temporal filters on, `change` made before frame
// `change_at`.
std::vector<result> stream_plain_chain(int n, const stream_window_change& change, int change_at) {
    flat_target sensor;
    filter(sensor);
    plain::profile_chain chain(sensor.settings, sensor.model);
    std::vector<result> out;
    for (int k = 1; k <= n; ++k) {
        if (k == change_at) sensor.settings.set_regvals(change.reg, change.value);
        const std::vector<std::uint32_t> peaks = frame_peaks(k);
        const std::vector<unsigned char> levels = frame_levels(k);
        const int count = chain.process(peaks.data(), levels.data(), columns, true, false, k == 1);
        out.push_back({count, chain.heights_x100(), chain.intensity_out});
    }
    return out;
}

// Frames 1..n through a stream of the data connection's size, their inputs unpacked on the
// worker as a batch read does, finished as they come back; `change` is made just before frame
// `change_at` is taken. The frames taken before it wait on their workers until it is made: all
// of them are in flight then and none has run its steps.
std::vector<result> stream_with_change_in_flight(profile_pool& pool, int n,
                                                 const stream_window_change& change,
                                                 int change_at) {
    flat_target target;
    filter(target);
    std::vector<std::vector<std::uint32_t>> peaks;
    std::vector<std::vector<unsigned char>> levels;
    for (int k = 1; k <= n; ++k) {
        peaks.push_back(frame_peaks(k));
        levels.push_back(frame_levels(k));
    }
    stream_gate change_made;
    std::atomic<int> ran_unheld{0};
    std::vector<result> delivered;
    profile_stream stream(
        [&](profile_stream::frame& frame) {
            delivered.push_back(stream_finish(target.processor, frame));
        },
        profile_stream::default_slots, pool);
    for (int k = 1; k <= n; ++k) {
        if (k == change_at) {
            target.settings.set_regvals(change.reg, change.value);
            change_made.open();
        }
        profile_stream::frame& frame = stream.next();
        EXPECT_TRUE(target.processor.read_settings(frame.settings));
        frame.recreate = k == 1;
        frame.fill_inputs = [&, k](profile_stream::frame& filled) {
            if (k < change_at && !change_made.pass()) ++ran_unheld;
            std::copy(peaks[k - 1].begin(), peaks[k - 1].end(), filled.peaks.begin());
            std::copy(levels[k - 1].begin(), levels[k - 1].end(), filled.column_levels.begin());
        };
        stream.submit(frame);
    }
    stream.drain();
    EXPECT_EQ(ran_unheld.load(), 0) << "frames ran before the change was made";
    return delivered;
}

TEST(ProfileStream, AWindowChangedWithFramesInFlightAppliesFromTheFrameTakenAfterIt) {
    constexpr int frames = 40;
    // Within the stream's slots: no frame taken before the change is waited for before it.
    constexpr int change_at = 20;
    static_assert(change_at <= profile_stream::default_slots);
    const stream_window_change changes[] = {{"median 5 to 9", 186, 9}, {"mean 8 to 16", 187, 16}};
    for (const stream_window_change& change : changes) {
        SCOPED_TRACE(change.name);
        const std::vector<result> expected = stream_plain_chain(frames, change, change_at);
        // The change shows, and so does a frame taken with the other settings at its edge.
        ASSERT_FALSE(
            stream_same_profiles(stream_plain_chain(frames, change, change_at - 1), expected));
        for (const int workers : {1, 4}) {
            SCOPED_TRACE(std::to_string(workers) + " workers");
            profile_pool pool(workers);
            pool.set_jitter_us(300);  // the held frames end in another order than taken
            EXPECT_TRUE(stream_same_profiles(
                stream_with_change_in_flight(pool, frames, change, change_at), expected));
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

// Meets one job per worker: each waits, within a bound, until all of them run.
struct stream_meeting {
    std::mutex mutex;
    std::condition_variable arrival;
    int arrived = 0;
    int expected = 0;

    bool all_arrived(std::unique_lock<std::mutex>& hold) {
        return arrival.wait_for(hold, std::chrono::seconds(30),
                                [this] { return arrived >= expected; });
    }
};

struct stream_meeting_job : profile_pool::job {
    stream_meeting* meeting = nullptr;
    void run() override {
        std::unique_lock<std::mutex> hold(meeting->mutex);
        ++meeting->arrived;
        meeting->arrival.notify_all();
        meeting->all_arrived(hold);
    }
};

// Returns once every job given to the pool earlier has ended (false after a bound): once each
// worker holds one of the meeting's jobs, none is inside an earlier job, and the queue ahead of
// them is empty.
bool stream_settle(profile_pool& pool) {
    stream_meeting meeting;
    meeting.expected = pool.workers();
    std::vector<stream_meeting_job> jobs(static_cast<std::size_t>(meeting.expected));
    for (stream_meeting_job& job : jobs) {
        job.meeting = &meeting;
        pool.submit(job);
    }
    bool met = false;
    {
        std::unique_lock<std::mutex> hold(meeting.mutex);
        met = meeting.all_arrived(hold);
    }
    for (stream_meeting_job& job : jobs) pool.wait(job);
    return met;
}

TEST(ProfileStream, ClosingWithFramesInFlightDropsEachOnceAndLeavesNoneToRun) {
    constexpr int slots = 4;
    // Frames given, then delivered one by one before the close: one in flight; a full ring;
    // frames in flight that wrap past the ring's end; a single one in a wrapped slot.
    const struct {
        int given;
        int delivered_first;
    } cases[] = {{1, 0}, {4, 0}, {6, 1}, {9, 0}, {7, 3}};
    flat_target target;
    filter(target);
    for (const int workers : {1, 4}) {
        SCOPED_TRACE(std::to_string(workers) + " workers");
        profile_pool pool(workers);
        pool.set_jitter_us(200);  // workers hold frames while the stream closes
        int dropped_unrun = 0;
        // Rounds enough that many closes find frames queued, sleeping or running.
        for (int round = 0; round < 40; ++round) {
            for (const auto& c : cases) {
                SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(c.given) +
                             " frames, " + std::to_string(c.delivered_first) + " delivered");
                const int in_flight = std::min(c.given, slots) - c.delivered_first;
                const int delivered_before = c.given - in_flight;
                std::vector<std::atomic<int>> runs(static_cast<std::size_t>(c.given));
                std::vector<int> delivered;
                {
                    profile_stream stream(
                        [&](profile_stream::frame& frame) { delivered.push_back(frame.info[0]); },
                        slots, pool);
                    for (int k = 0; k < c.given; ++k) {
                        profile_stream::frame& frame = stream.next();
                        ASSERT_TRUE(target.processor.read_settings(frame.settings));
                        frame.info[0] = static_cast<unsigned char>(k);
                        frame.fill_inputs = [&runs, k](profile_stream::frame&) { ++runs[k]; };
                        stream.submit(frame);
                    }
                    for (int i = 0; i < c.delivered_first; ++i) stream.deliver_oldest();
                }
                std::vector<int> runs_at_close(runs.begin(), runs.end());
                ASSERT_TRUE(stream_settle(pool));
                std::vector<int> oldest_first(static_cast<std::size_t>(delivered_before));
                std::iota(oldest_first.begin(), oldest_first.end(), 0);
                ASSERT_EQ(delivered, oldest_first);
                for (int k = 0; k < c.given; ++k) {
                    ASSERT_EQ(runs[k].load(), runs_at_close[k]) << "frame " << k << " ran after";
                    if (k < delivered_before) {
                        ASSERT_EQ(runs[k].load(), 1) << "delivered frame " << k;
                    } else {
                        ASSERT_LE(runs[k].load(), 1) << "dropped frame " << k;
                        if (runs[k] == 0) ++dropped_unrun;
                    }
                }
            }
        }
        // The closes did find frames still queued, not only finished ones.
        EXPECT_GT(dropped_unrun, 0);
    }
}

}  // namespace
