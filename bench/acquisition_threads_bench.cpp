// The client's acquisition against the sensor emulator on loopback (addresses 127.0.21.60 to
// 127.0.21.69):
// - batches of 30,000 profiles with intensities, from the trigger to "batch_stop", through
//   the batch thread into the batch store (gigabit Ethernet carries about 10,000 profiles a
//   second; the fixed 50 ms pause after each read of 1000 caps the thread near 20,000), with
//   the longest wait for the kit's mutex, which the batch read holds for the whole batch;
// - converting and storing one read of 1000 x 4096 points (at most 10 ms);
// - one 1024 x 2048 camera image read and stored, and one five-exposure capture read, merged
//   and stored, each against the outline thread's period of 100 ms.
#include <benchmark/benchmark.h>

#include <QString>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/client/batch_rows.h"
#include "app/client/client_test_access.h"
#include "app/client/linelaser_client.h"
#include "corvane/trq5_api.h"
#include "emulator/sensor_emulator.h"
#include "support/scoped_storage_root.h"

namespace {

using clock_type = std::chrono::steady_clock;

constexpr std::uint32_t rows_register = 11;
constexpr std::uint32_t exposures_register = 238;
constexpr std::uint32_t batch_mode_register = 287;
constexpr std::uint32_t multiple_exposure_register = 289;
constexpr std::uint32_t trigger_counter_register = 294;
constexpr std::uint32_t camera_mode_register = 296;
constexpr std::uint16_t batch_profiles = 30000;
constexpr int points = LinelaserClient::profilePoints;
constexpr int read_profiles = 1000;

// Gives the benchmark the client's single reads.
class bench_client : public LinelaserClient {
  public:
    using LinelaserClient::readImageAndCenter;
    using LinelaserClient::readMergedImages;
};

// A client connected to an emulated sensor with these registers, acquisition stopped.
struct connected_sensor {
    connected_sensor(const char* address,
                     const std::vector<std::pair<std::uint32_t, std::uint32_t>>& registers)
        : sensor(address) {
        TRQ5_Initialize_Config(0, 0);
        if (!sensor.start()) return;
        for (const auto& [reg, value] : registers) sensor.state().set_register(reg, value);
        connected = client.connectSensor(QString::fromStdString(sensor.address()),
                                         sensor.command_port()) == 0 &&
                    client.stopAcquisition();
    }

    scoped_storage_root storage_root;  // the connection saves the model's extension block
    emulator::sensor_emulator sensor;
    bench_client client;
    bool connected = false;
};

// Waits for `word` in the client's event queue, dropping the others; false after `limit`.
bool wait_event(LinelaserClient& client, const std::string& word, std::chrono::seconds limit) {
    const auto give_up = clock_type::now() + limit;
    std::string popped;
    while (clock_type::now() < give_up) {
        while (ClientTestAccess(client).events().tryPopEvent(popped))
            if (popped == word) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

bool sensor_read(const emulator::sensor_emulator& sensor, std::uint32_t reg) {
    for (const emulator::traffic_entry& entry : sensor.traffic())
        if (entry.command == 161 && entry.reg == reg) return true;
    return false;
}

// Takes the kit's mutex again and again and keeps the longest wait for it: the longest time
// another thread held it, within about a millisecond.
class kit_mutex_probe {
  public:
    kit_mutex_probe() : thread_([this] { run(); }) {}
    ~kit_mutex_probe() {
        stop_ = true;
        thread_.join();
    }
    double longest_wait_ms() const { return longest_us_ / 1000.0; }

  private:
    void run() {
        while (!stop_) {
            const auto asked = clock_type::now();
            { const auto kit = ClientTestAccess::holdKitCalls(); }
            const auto waited =
                std::chrono::duration_cast<std::chrono::microseconds>(clock_type::now() - asked)
                    .count();
            longest_us_ = std::max<long long>(longest_us_, waited);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::atomic<bool> stop_{false};
    std::atomic<long long> longest_us_{0};
    std::thread thread_;
};

void batch_through_the_batch_thread(benchmark::State& state) {
    connected_sensor link("127.0.21.60", {{batch_mode_register, 1}});
    if (!link.connected) {
        state.SkipWithError("no connected sensor");
        return;
    }
    link.sensor.state().set_batch_capacity(1);  // the read from the start finds the newest
    link.sensor.clear_traffic();
    link.client.startBatchThread();
    // Once the batch thread has noted the trigger counter, the next batch is a new trigger.
    const auto give_up = clock_type::now() + std::chrono::seconds(10);
    while (!sensor_read(link.sensor, trigger_counter_register)) {
        if (clock_type::now() > give_up) {
            state.SkipWithError("the batch thread never waited for a trigger");
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // Seconds from the trigger to "batch_stop" with all profiles stored; 0 on failure.
    const auto one_batch = [&link] {
        const auto triggered = clock_type::now();
        link.sensor.state().add_batch({0, batch_profiles, true, true, 0});
        if (!wait_event(link.client, "batch_stop", std::chrono::seconds(120))) return 0.0;
        const double seconds = std::chrono::duration<double>(clock_type::now() - triggered).count();
        return link.client.batchCounts().storedRows == batch_profiles ? seconds : 0.0;
    };
    // The first batch also sizes the store's 30,000 rows (about 1.1 GB); the application
    // keeps them from then on.
    const double first_batch = one_batch();
    kit_mutex_probe probe;
    for (auto _ : state) {
        const double seconds = one_batch();
        if (seconds == 0.0) {
            state.SkipWithError("batch incomplete or no batch_stop within 120 s");
            break;
        }
        state.SetIterationTime(seconds);
    }
    link.client.stopAcquisition();
    state.SetItemsProcessed(state.iterations() * batch_profiles);
    state.counters["first_batch_ms"] = first_batch * 1000.0;
    state.counters["longest_kit_mutex_hold_ms"] = probe.longest_wait_ms();
}
BENCHMARK(batch_through_the_batch_thread)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

void store_one_read(benchmark::State& state) {
    std::vector<std::int32_t> heights(static_cast<std::size_t>(read_profiles) * points);
    std::vector<std::uint8_t> intensities(heights.size());
    std::vector<TRQ5_PROFILE_HEADER> headers(read_profiles);
    for (std::size_t i = 0; i < heights.size(); ++i) {
        heights[i] = static_cast<std::int32_t>(i % 600000) - 300000;
        intensities[i] = static_cast<std::uint8_t>(i);
    }
    for (int p = 0; p < read_profiles; ++p) headers[p].frame_no = p + 1;
    const BatchRead read{heights.data(), intensities.data(), headers.data(), read_profiles, points};

    auto store = std::make_unique<BatchStore>();
    for (auto _ : state) {
        store->storedRows = 0;
        appendBatchRows(*store, read);
        benchmark::DoNotOptimize(store->heights[read_profiles - 1].data());
    }
    state.SetItemsProcessed(state.iterations() * read_profiles);
}
BENCHMARK(store_one_read)->Unit(benchmark::kMillisecond);

void read_camera_image(benchmark::State& state, const char* address,
                       const std::vector<std::pair<std::uint32_t, std::uint32_t>>& registers,
                       void (bench_client::*read)()) {
    connected_sensor link(address, registers);
    if (!link.connected) {
        state.SkipWithError("no connected sensor");
        return;
    }
    for (auto _ : state) {
        const int before = link.client.framesReceived();
        (link.client.*read)();
        if (link.client.framesReceived() != before + 1) {
            state.SkipWithError("no image stored");
            break;
        }
    }
}

void camera_image_1024_rows(benchmark::State& state) {
    read_camera_image(state, "127.0.21.61", {{camera_mode_register, 1}, {rows_register, 1024}},
                      &bench_client::readImageAndCenter);
}
BENCHMARK(camera_image_1024_rows)->Unit(benchmark::kMillisecond)->UseRealTime();

void five_exposures_merged(benchmark::State& state) {
    read_camera_image(state, "127.0.21.62",
                      {{camera_mode_register, 1},
                       {rows_register, 1024},
                       {multiple_exposure_register, 1},
                       {exposures_register, 4}},
                      &bench_client::readMergedImages);
}
BENCHMARK(five_exposures_merged)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
