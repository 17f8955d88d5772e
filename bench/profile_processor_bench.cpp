// Cost of one profile through the processor as the kit's readers run it: lock, process the
// 2048 raw peaks, read the heights, unlock. Reported as profiles per second (items/s).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <mutex>
#include <random>
#include <vector>

#include "support/flat_target.h"

namespace {

constexpr int columns = profile_processor::columns;
constexpr int points = profile_processor::points;
constexpr int profile_variants = 8;  // noise differs from profile to profile

// A tilted surface with a raised block and a groove (their far edges fold X back, since the
// lateral scale grows with distance), occlusion gaps beside the steps, short dropouts and noise.
std::vector<std::uint32_t> realistic_peaks(unsigned seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, 4.0);
    std::uniform_int_distribution<int> dropout_width(1, 20);
    std::vector<std::uint32_t> peaks(columns);
    for (int k = 0; k < columns; ++k) {
        double distance = 60000.0 + 2.0 * (k - 1024) + noise(random);
        if (k >= 400 && k < 700) distance -= 8000.0;    // block
        if (k >= 1300 && k < 1400) distance += 6000.0;  // groove
        if (k >= 1500) distance -= 9000.0;              // step up
        peaks[k] = flat_target::peak(distance);
    }
    const auto drop = [&](int from, int width) {
        for (int k = from; k < from + width && k < columns; ++k) peaks[k] = 0xFFFFFFFFu;
    };
    for (int edge : {400, 700, 1300, 1400, 1500}) drop(edge, 12);
    for (int from = 50; from < columns; from += 97) drop(from, dropout_width(random));
    return peaks;
}

struct filter_case {
    std::uint32_t median, mean, largest_gap, gap_mode, temporal_median, moving_average;
    bool temporal;
};

void run_profiles(benchmark::State& state, const filter_case& filters) {
    flat_target target;
    // Lateral scale 20 µm per column at 60 mm, growing with distance.
    target.model.x_a = 1e-10;
    target.model.x_b = (20.0 - 0.36) / 60000.0;
    target.model.x_c = 0.0;
    const std::pair<std::uint32_t, std::uint32_t> registers[] = {
        {186, filters.median},          {187, filters.mean},
        {183, filters.largest_gap},     {185, filters.gap_mode},
        {192, filters.temporal_median}, {193, filters.moving_average}};
    for (const auto& [reg, value] : registers) target.settings.set_regvals(reg, value);

    std::vector<std::vector<std::uint32_t>> profiles;
    for (int i = 0; i < profile_variants; ++i) profiles.push_back(realistic_peaks(i + 1));
    std::mt19937 random(99);
    std::uniform_int_distribution<int> level(20, 250);
    std::vector<unsigned char> intensity(columns);
    for (unsigned char& value : intensity) value = static_cast<unsigned char>(level(random));
    std::vector<std::int32_t> heights(points);

    bool recreate = filters.temporal;
    int next = 0;
    for (auto _ : state) {
        std::lock_guard<std::mutex> guard(target.processor.lock);
        const int count =
            target.processor.process_profile(profiles[next].data(), intensity.data(), columns,
                                             nullptr, filters.temporal, false, recreate);
        target.processor.get_profile_x100(heights.data(), count);
        benchmark::DoNotOptimize(heights.data());
        recreate = false;
        next = (next + 1) % profile_variants;
    }
    state.SetItemsProcessed(state.iterations());
}

// Register values: the median register 512 is raised to the odd window 513; the mean register
// 512 is the widest.
void filters_off(benchmark::State& state) { run_profiles(state, {1, 1, 0, 0, 1, 1, false}); }
void typical_filters(benchmark::State& state) { run_profiles(state, {5, 8, 16, 1, 1, 1, false}); }
void widest_filters(benchmark::State& state) {
    run_profiles(state, {512, 512, 16, 1, 1, 1, false});
}
void temporal_filters(benchmark::State& state) { run_profiles(state, {5, 8, 16, 1, 9, 16, true}); }

BENCHMARK(filters_off);
BENCHMARK(typical_filters);
BENCHMARK(widest_filters);
BENCHMARK(temporal_filters);

}  // namespace
