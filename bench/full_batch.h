// A full batch of 30,000 profiles of 4,096 points in the client's store, and a stand-in for the
// batch thread that measures how long a pass over it keeps that thread from the batch lock.
#pragma once

#include <benchmark/benchmark.h>
#include <tbb/global_control.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

#include "app/client/client_test_access.h"
#include "app/client/linelaser_client.h"

namespace full_batch {

constexpr int rows = 30000;
constexpr int points = 4096;

// A tilted, rippled surface within -6..6 mm with every 50th point invalid, and intensities.
inline void store(LinelaserClient& client, int width) {
    ClientTestAccess access(client);
    DeviceInfo device = client.copyDeviceInfo();
    device.zMin = -6.0;
    device.zMax = 6.0;
    access.setDeviceInfo(device);
    HeightDisplayRange range = client.copyHeightRange();
    range.fixedRange = false;
    access.setHeightRange(range);
    access.changeBatchStore([width](BatchStore& store) {
        for (int r = 0; r < rows; ++r) {
            std::vector<double>& heights = store.heights[static_cast<std::size_t>(r)];
            std::vector<std::uint8_t>& intensities = store.intensities[static_cast<std::size_t>(r)];
            heights.resize(static_cast<std::size_t>(width));
            intensities.resize(static_cast<std::size_t>(width));
            for (int p = 0; p < width; ++p) {
                heights[static_cast<std::size_t>(p)] =
                    p % 50 == 0 ? -9999.0 : 4.0 * (p - width / 2) / width + std::sin(r * 0.01);
                intensities[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>((r + p) % 256);
            }
            store.rowInfo[static_cast<std::size_t>(r)] = BatchRowInfo{r + 1, 10 * r, r};
        }
        store.storedRows = rows;
        store.intensityPresent = 1;
    });
}

// The batch thread's side: takes the batch lock every millisecond, as it does to store rows,
// and keeps its longest wait.
class BatchThreadStandIn {
  public:
    explicit BatchThreadStandIn(LinelaserClient& client)
        : worker([this, &client] {
              while (!stop) {
                  const auto asked = std::chrono::steady_clock::now();
                  ClientTestAccess(client).changeBatchStore([](BatchStore&) {});
                  const auto waited = std::chrono::steady_clock::now() - asked;
                  longest = std::max(longest.load(),
                                     std::chrono::duration<double, std::milli>(waited).count());
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          }) {}
    ~BatchThreadStandIn() {
        stop = true;
        worker.join();
    }
    double longestWaitMs() const { return longest; }

  private:
    std::atomic<bool> stop{false};
    std::atomic<double> longest{0.0};
    std::thread worker;
};

// TBB limited to the benchmark's argument: the cores a side-by-side run gives the pass.
inline tbb::global_control coresOf(const benchmark::State& state) {
    return tbb::global_control(tbb::global_control::max_allowed_parallelism,
                               static_cast<std::size_t>(state.range(0)));
}

// Runs the benchmark's loop with the batch thread's stand-in beside it and reports its longest
// wait as batch_thread_wait_ms.
template <typename Pass>
void timeBesideBatchThread(benchmark::State& state, LinelaserClient& client, Pass&& pass) {
    double longestWait = 0.0;
    {
        BatchThreadStandIn batchThread(client);
        for (auto _ : state) pass();
        longestWait = batchThread.longestWaitMs();
    }
    state.counters["batch_thread_wait_ms"] = longestWait;
}

}  // namespace full_batch
