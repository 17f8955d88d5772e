// The height range dialog counts every stored height into its histogram each time it opens,
// on the GUI thread: a full batch of 30,000 profiles of 4,096 points must take at most 300 ms
// on one core, in a single pass that allocates nothing per value.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "data/batch_store.h"
#include "views/height_range/height_histogram_bar.h"

namespace {

constexpr int points = 4096;
constexpr double invalidHeight = -9999.0;

void count_full_batch(benchmark::State& state) {
    // A tilted, rippled surface within -6..6 mm with every 50th point missing.
    BatchStore store;
    for (int row = 0; row < BatchStore::maxRows; ++row) {
        std::vector<double>& heights = store.heights[static_cast<std::size_t>(row)];
        heights.resize(points);
        for (int point = 0; point < points; ++point) {
            heights[static_cast<std::size_t>(point)] =
                point % 50 == 0 ? invalidHeight
                                : 4.0 * (point - points / 2) / points + std::sin(row * 0.01);
        }
    }
    HeightHistogramBar bar;
    bar.setLimits(-6.0, 6.0);
    for (auto _ : state) {
        bar.countHeights(store.heights, BatchStore::maxRows, points, -6.0);
        bar.normalizeHistogram();
        benchmark::DoNotOptimize(bar.barLengths().data());
    }
    state.SetItemsProcessed(state.iterations() * BatchStore::maxRows * points);
}
BENCHMARK(count_full_batch)->Unit(benchmark::kMillisecond);

}  // namespace
