// Cost of the profile smoothing kernels on the 2032 smoothed camera columns, of the temporal
// median over the 4096-point profile history, and of the temporal moving average.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "sdk/algo/mov_avg_t.h"
#include "sdk/algo/profile_smoothing.h"
#include "sdk/algo/smoothing_kernels.h"

namespace {

constexpr int smoothed_columns = 2032;
constexpr int profile_points = 4096;

// Distances in micrometres around a working distance, with a few invalid points.
std::vector<double> noisy_profile(int count, unsigned seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> distance(60000.0, 400.0);
    std::bernoulli_distribution invalid(0.05);
    std::vector<double> values(count);
    for (double& value : values) value = invalid(random) ? -1.0 : distance(random);
    return values;
}

void median_filter_double(benchmark::State& state) {
    const std::vector<double> profile = noisy_profile(smoothed_columns, 1);
    const Eigen::VectorXd source =
        Eigen::Map<const Eigen::VectorXd>(profile.data(), profile.size());
    for (auto _ : state) {
        Eigen::VectorXd values = source;
        median_filter(values, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(median_filter_double)->Arg(3)->Arg(5)->Arg(9)->Arg(15)->Arg(129)->Arg(513);

void median_filter_float(benchmark::State& state) {
    const std::vector<double> profile = noisy_profile(smoothed_columns, 2);
    const Eigen::VectorXf source =
        Eigen::Map<const Eigen::VectorXd>(profile.data(), profile.size()).cast<float>();
    for (auto _ : state) {
        Eigen::VectorXf values = source;
        median_filter(values, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(median_filter_float)->Arg(3)->Arg(5)->Arg(9)->Arg(15)->Arg(129)->Arg(513);

// The mean step raises the odd windows to the next even one.
void moving_average_double(benchmark::State& state) {
    const std::vector<double> profile = noisy_profile(smoothed_columns, 3);
    const Eigen::VectorXd source =
        Eigen::Map<const Eigen::VectorXd>(profile.data(), profile.size());
    for (auto _ : state) {
        Eigen::VectorXd values = source;
        moving_average(values, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(moving_average_double)->Arg(4)->Arg(16)->Arg(130)->Arg(514);

// One call on the history that the processor keeps for a depth: depth + 1 profiles.
void temporal_median(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    profile_smoothing::profile_history history;
    for (int k = 0; k <= depth; ++k) history.push_back(noisy_profile(profile_points, 10 + k));
    std::vector<double> output(profile_points);
    for (auto _ : state) {
        profile_smoothing::temporal_median(history, output.data(),
                                           static_cast<std::uint16_t>(depth));
        benchmark::DoNotOptimize(output.data());
    }
}
BENCHMARK(temporal_median)->Arg(3)->Arg(15)->Arg(129)->Arg(513)->Unit(benchmark::kMillisecond);

void mov_avg_t(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    const std::shared_ptr<MovAvgT> filter = createMovAvgT(profile_points, frames);
    const std::vector<double> source = noisy_profile(profile_points, 4);
    std::vector<double> profile(profile_points);
    for (auto _ : state) {
        profile = source;
        benchmark::DoNotOptimize(filter->process(profile.data(), profile_points));
    }
}
BENCHMARK(mov_avg_t)->Arg(2)->Arg(512);

}  // namespace
