// The height-map filter on batch-sized maps, on one core (run under taskset -c N).
//
// defaults: the dialog's defaults (window 32, k 1, tolerance 0.02 mm, radius 0, runs of up to 5
// points stray, no interpolation) on 1,000, 10,000 and 30,000 profiles of 4,096 points:
// "per_cell" should agree within 30 % across the sizes, and 30,000 rows should take <= 2 s.
// interpolating: the same with gaps of up to 10 points filled. adversarial: every run counts as
// stray (maxOutlierRun >= columns) on a map of long valid runs after single-point gaps, where
// reading each run again for each of its points would be quadratic: within 2x of defaults.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

#include <cmath>
#include <vector>

#include "views/3d/height_map_filter.h"

namespace {

constexpr int cols = 4096;
constexpr float invalid = -9999.0f;
constexpr float pitch = 0.01f;

// A gently curved scan with sensor noise, 2 % of points in short invalid runs and rare spikes.
Eigen::MatrixXf scan(int rows) {
    Eigen::MatrixXf heights(rows, cols);
    cv::RNG random(40);
    for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < rows; ++r) {
            heights(r, c) = 0.001f * static_cast<float>(c) +
                            0.5f * std::sin(0.01f * static_cast<float>(r)) +
                            static_cast<float>(random.gaussian(0.005));
        }
    }
    const long holes = static_cast<long>(rows) * cols / 200;
    for (long h = 0; h < holes; ++h) {
        const int r = random.uniform(0, rows), c = random.uniform(0, cols - 8);
        const int length = random.uniform(1, 9);
        for (int i = 0; i < length; ++i) heights(r, c + i) = invalid;
    }
    for (long s = 0; s < holes / 40; ++s)
        heights(random.uniform(0, rows), random.uniform(0, cols)) += 5.0f;
    return heights;
}

// Long valid runs, each after a one-point gap near the start of its row and of its column.
Eigen::MatrixXf longRuns(int rows) {
    Eigen::MatrixXf heights = Eigen::MatrixXf::Constant(rows, cols, 1.0f);
    for (int r = 0; r < rows; ++r) heights(r, 7 + r % 13) = invalid;
    return heights;
}

std::vector<float> coordinates(int count) {
    std::vector<float> values(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) values[i] = static_cast<float>(i) * pitch;
    return values;
}

void run(benchmark::State& state, const Eigen::MatrixXf& input, int maxOutlierRun, int maxGap) {
    const int rows = static_cast<int>(input.rows());
    const std::vector<float> x = coordinates(cols), y = coordinates(rows);
    Eigen::MatrixXf heights = input;
    for (auto _ : state) {
        state.PauseTiming();
        heights = input;  // same size: the storage is reused
        state.ResumeTiming();
        filterHeightMap(heights, x, y, 32, 1.0, 0.02, 0, maxOutlierRun, maxGap, 5.0f, invalid);
        benchmark::DoNotOptimize(heights.data());
    }
    state.counters["per_cell"] = benchmark::Counter(
        static_cast<double>(rows) * cols,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void defaults(benchmark::State& state) { run(state, scan(static_cast<int>(state.range(0))), 5, 0); }

void interpolating(benchmark::State& state) {
    run(state, scan(static_cast<int>(state.range(0))), 5, 10);
}

void adversarial(benchmark::State& state) {
    run(state, longRuns(static_cast<int>(state.range(0))), cols, 10);
}

}  // namespace

BENCHMARK(defaults)->Arg(1000)->Arg(10000)->Arg(30000)->ArgName("rows")->Unit(
    benchmark::kMillisecond);
BENCHMARK(interpolating)->Arg(30000)->ArgName("rows")->Unit(benchmark::kMillisecond);
BENCHMARK(adversarial)->Arg(30000)->ArgName("rows")->Unit(benchmark::kMillisecond);
