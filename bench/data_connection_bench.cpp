// Throughput of the high-speed data connection: cutting the byte stream into messages, one
// frame through the processor, and whole batches from the emulator over loopback. The
// sensor's top rate is 23,711 frames/s (42 µs per frame), to be taken without a drop. The
// profile pool's size follows CORVANE_PROFILE_WORKERS (by default one worker per core).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "emulated_sensor.h"
#include "emulator/sensor_emulator.h"
#include "emulator/stream_messages.h"
#include "sdk/algo/profile_pool.h"
#include "sdk/algo/profile_processor.h"
#include "sdk/net/data_framer.h"
#include "sdk/net/laserclient_cmd.h"
#include "sdk/net/laserclient_height.h"
#include "support/flat_target.h"
#include "support/loopback_sender.h"

namespace {

void prepare(laserclient_cmd& command, emulator::sensor_state& sensor) {
    const emulator::bytes record = sensor.model_record();
    std::memcpy(&command.model, record.data(), sizeof command.model);
    command.settings.set_regvals(285, flat_target::x_pitch_register);
    command.processor.load_calibration_table(flat_target::calibration_rows());
}

// 11,278-byte frames with intensity, received in 10,240-byte pieces.
void framing_frames_with_intensity(benchmark::State& state) {
    emulator::sensor_state sensor;
    const emulator::bytes frame = emulator::stream_frame("algdat3", sensor.stream_frame(1, true));
    emulator::bytes stream;
    for (int k = 0; k < 64; ++k) stream.insert(stream.end(), frame.begin(), frame.end());
    std::vector<data_framer::message> out;
    data_framer framer;
    for (auto _ : state) {
        for (std::size_t at = 0; at < stream.size(); at += 10240) {
            framer.feed(stream.data() + at, std::min<std::size_t>(10240, stream.size() - at), out);
        }
        benchmark::DoNotOptimize(out.data());
        out.clear();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * 64,
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(framing_frames_with_intensity);

// The processing thread's work per frame: the processor with temporal filters on.
void processing_one_frame(benchmark::State& state) {
    emulator::sensor_state sensor;
    laserclient_cmd command;
    prepare(command, sensor);
    const emulator::profile_frame frame = sensor.stream_frame(1, true);
    std::vector<std::int32_t> heights(profile_processor::points);
    std::vector<std::uint8_t> intensities(profile_processor::points);
    bool first = true;
    for (auto _ : state) {
        std::lock_guard<std::mutex> hold(command.processor.lock);
        const int n = command.processor.process_profile(frame.peaks.data(), frame.intensity.data(),
                                                        profile_processor::columns, nullptr, true,
                                                        false, first);
        command.processor.get_profile_x100(heights.data(), n);
        command.processor.get_intensity(intensities.data(), n);
        first = false;
    }
}
BENCHMARK(processing_one_frame);

// Batches of 4000 frames streamed by the emulator at the given rate (0: as fast as it can),
// from the start of the stream to the batch's delivery.
void emulator_batches(benchmark::State& state) {
    constexpr int frames = 4000;
    emulator::sensor_emulator sensor("127.0.6.50");
    if (!startEmulator(state, sensor)) return;
    laserclient_cmd command;
    prepare(command, sensor.state());
    laserclient_height data;
    std::mutex mutex;
    std::condition_variable delivered;
    int batches = 0;
    int incomplete = 0;
    data.set_batch_function([&](const batch_end_info* info, int*) {
        {
            std::lock_guard<std::mutex> hold(mutex);
            ++batches;
            if (info->result != 0) ++incomplete;
        }
        delivered.notify_all();
    });
    if (data.connect(1, "127.0.6.50", sensor.data_port(), 0, &command) != 0 ||
        !sensor.data().wait_connections(1, 5000)) {
        state.SkipWithError("no data connection");
        return;
    }
    emulator::stream_plan plan;
    plan.frames = frames;
    plan.intensity = true;
    plan.rate_hz = state.range(0) > 0 ? static_cast<double>(state.range(0)) : 1e9;
    int seen = 0;
    for (auto _ : state) {
        sensor.data().start_stream(plan);
        std::unique_lock<std::mutex> hold(mutex);
        if (!delivered.wait_for(hold, std::chrono::seconds(60), [&] { return batches > seen; })) {
            state.SkipWithError("no batch end within 60 s");
            break;
        }
        seen = batches;
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(seen) * frames, benchmark::Counter::kIsRate);
    state.counters["dropped"] = static_cast<double>(data.dropped_frames());
    state.counters["incomplete"] = incomplete;
    state.SetBytesProcessed(static_cast<std::int64_t>(seen) * frames * 11278);
}
BENCHMARK(emulator_batches)
    ->Arg(0)
    ->Arg(23711)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Keeps one core busy with arithmetic until it is stopped, as an application beside the kit.
class busy_core {
  public:
    busy_core()
        : worker([this] {
              double x = 1.0;
              while (!stop.load(std::memory_order_relaxed)) {
                  for (int k = 0; k < 1000; ++k) x = x * 1.0000001 + 1e-9;
              }
              benchmark::DoNotOptimize(x);
          }) {}
    ~busy_core() {
        stop = true;
        worker.join();
    }

  private:
    std::atomic<bool> stop{false};
    std::thread worker;
};

// The filters that the processor runs on the frames of a loopback run.
enum class filters { off, typical, temporal };

// The kit's own capacity: prepared batches of 2000 frames with intensity (the emulator needs
// longer to build a frame than the kit to take it) paced to the given rate (0: unpaced),
// 20 batches in a row. Frames beyond what processing keeps up with wait in the queue; the
// queue holds 10,000 messages, so a rate the kit cannot sustain shows as drops. Typical
// filters are median 5, mean 8, gap 16; temporal ones add a temporal median of depth 9 and a
// moving average over 16 frames. With `loaded`, two other cores are kept busy meanwhile.
// The per-frame steps run on the profile pool (its workers shown as "workers").
void run_loopback_batches(benchmark::State& state, filters chain, bool loaded) {
    constexpr int frames = 2000;
    constexpr int batches = 20;
    emulator::sensor_state sensor;
    laserclient_cmd command;
    prepare(command, sensor);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> registers;
    if (chain != filters::off) registers = {{186, 5}, {187, 8}, {183, 16}, {185, 1}};
    if (chain == filters::temporal) registers.insert(registers.end(), {{192, 9}, {193, 16}});
    for (const auto& [reg, value] : registers) command.settings.set_regvals(reg, value);
    std::vector<emulator::bytes> messages;
    for (int b = 0; b < batches; ++b) {
        messages.push_back(emulator::stream_marker("MESSTA"));
        messages.push_back(emulator::stream_info(frames, 100000, 0));
        for (int k = 1; k <= frames; ++k) {
            messages.push_back(emulator::stream_frame("algdat3", sensor.stream_frame(k, true)));
        }
        messages.push_back(emulator::stream_marker("MESSTP"));
    }
    const double rate = static_cast<double>(state.range(0));
    // Markers go out with the frames: pace the frames, not the markers.
    const double message_rate = rate > 0 ? rate * (frames + 3) / frames : 0;

    std::uint64_t dropped = 0;
    int incomplete = 0;
    std::int64_t received = 0;  // frames that reached the processing thread
    std::chrono::duration<double> sending{0};
    std::optional<busy_core> busy[2];
    if (loaded) {
        for (std::optional<busy_core>& core : busy) core.emplace();
    }
    for (auto _ : state) {
        laserclient_height data;
        std::mutex mutex;
        std::condition_variable delivered;
        int seen = 0;
        data.set_batch_function([&](const batch_end_info* info, int*) {
            {
                std::lock_guard<std::mutex> hold(mutex);
                ++seen;
                received += info->profiles;
                if (info->result != 0) ++incomplete;
            }
            delivered.notify_all();
        });
        loopback_sender sender("127.0.6.51");
        if (data.connect(1, "127.0.6.51", sender.port(), 0, &command) != 0 || !sender.accept()) {
            state.SkipWithError("no data connection");
            return;
        }
        std::thread feeding([&] {
            const auto begin = std::chrono::steady_clock::now();
            sender.send_paced(messages, message_rate);
            sending += std::chrono::steady_clock::now() - begin;
        });
        {
            std::unique_lock<std::mutex> hold(mutex);
            delivered.wait_for(hold, std::chrono::seconds(120), [&] { return seen == batches; });
        }
        feeding.join();
        dropped += data.dropped_frames();
        data.disconnect();
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(received), benchmark::Counter::kIsRate);
    state.counters["frames"] = static_cast<double>(received);
    state.counters["dropped"] = static_cast<double>(dropped);
    state.counters["incomplete"] = incomplete;
    state.counters["workers"] = profile_pool::shared().workers();
    // What the sender achieved: the rate the kit was offered.
    state.counters["sent/s"] =
        static_cast<double>(state.iterations()) * batches * frames / sending.count();
}
void loopback_batches(benchmark::State& state) {
    run_loopback_batches(state, filters::off, false);
}
BENCHMARK(loopback_batches)
    ->Arg(0)
    ->Arg(23711)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// Case (b) and case (d) of the processor benchmark at the sensor's top rate, 80,000 frames.
void loopback_batches_typical_two_cores_busy(benchmark::State& state) {
    run_loopback_batches(state, filters::typical, true);
}
BENCHMARK(loopback_batches_typical_two_cores_busy)
    ->Arg(23711)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

void loopback_batches_temporal_two_cores_busy(benchmark::State& state) {
    run_loopback_batches(state, filters::temporal, true);
}
BENCHMARK(loopback_batches_temporal_two_cores_busy)
    ->Arg(23711)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
