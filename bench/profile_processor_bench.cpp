// Cost of one profile through the processor as the kit's readers run it (lock, process the 2048
// raw peaks, read the heights, unlock), and of each step of its chain alone, each beside the
// plainly written chain of the differential tests. "budget" is the time per profile as a
// share of the 42 µs that the sensor's top rate of 23,711 profiles/s leaves: on a busy
// machine compare fast and plain rows of one run rather than absolute times. The fast rows'
// "largest_difference" is the largest difference of a height between the two chains over
// 64 profiles, in output units (0.00001 mm).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <random>
#include <vector>

#include "sdk/algo/mov_avg_t.h"
#include "sdk/algo/peak_distances.h"
#include "sdk/algo/plain_profile_chain.h"
#include "sdk/algo/profile_geometry.h"
#include "sdk/algo/profile_smoothing.h"
#include "sdk/algo/temporal_median_history.h"
#include "support/flat_target.h"

namespace {

constexpr int columns = profile_processor::columns;
constexpr int points = profile_processor::points;
constexpr int first = 8;  // the smoothed columns 8..2039
constexpr int smoothed = 2032;
constexpr int profile_variants = 8;  // noise differs from profile to profile
constexpr double budget_seconds = 42e-6;

void report_budget(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations());
    state.counters["budget"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * budget_seconds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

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

std::vector<unsigned char> realistic_levels() {
    std::mt19937 random(99);
    std::uniform_int_distribution<int> level(20, 250);
    std::vector<unsigned char> intensity(columns);
    for (unsigned char& value : intensity) value = static_cast<unsigned char>(level(random));
    return intensity;
}

// Lateral scale 20 µm per column at 60 mm, growing with distance.
void realistic_scale(tr_laser_reg::laser_model& model) {
    model.x_a = 1e-10;
    model.x_b = (20.0 - 0.36) / 60000.0;
    model.x_c = 0.0;
}

struct filter_case {
    std::uint32_t median, mean, largest_gap, gap_mode, temporal_median, moving_average;
    bool temporal;
};

// Register values: the median register 512 is raised to the odd window 513; the mean register
// 512 is the widest.
constexpr filter_case filters_off{1, 1, 0, 0, 1, 1, false};
constexpr filter_case typical_filters{5, 8, 16, 1, 1, 1, false};
constexpr filter_case widest_filters{512, 512, 16, 1, 1, 1, false};
constexpr filter_case temporal_filters{5, 8, 16, 1, 9, 16, true};

enum class chain { fast, plain };

// A processor and the plain chain on one register image, with the case's filters.
struct both_chains {
    flat_target target;
    std::unique_ptr<plain::profile_chain> reference;
    std::vector<std::vector<std::uint32_t>> profiles;
    std::vector<unsigned char> intensity = realistic_levels();

    explicit both_chains(const filter_case& filters) {
        realistic_scale(target.model);
        const std::pair<std::uint32_t, std::uint32_t> registers[] = {
            {186, filters.median},          {187, filters.mean},
            {183, filters.largest_gap},     {185, filters.gap_mode},
            {192, filters.temporal_median}, {193, filters.moving_average}};
        for (const auto& [reg, value] : registers) target.settings.set_regvals(reg, value);
        reference = std::make_unique<plain::profile_chain>(target.settings, target.model);
        for (int i = 0; i < profile_variants; ++i) profiles.push_back(realistic_peaks(i + 1));
    }

    void fast(int profile, bool temporal, bool recreate, std::vector<std::int32_t>& heights) {
        std::lock_guard<std::mutex> guard(target.processor.lock);
        const int count = target.processor.process_profile(profiles[profile].data(),
                                                           intensity.data(), columns, nullptr,
                                                           temporal, false, recreate);
        target.processor.get_profile_x100(heights.data(), count);
    }

    void plain(int profile, bool temporal, bool recreate, std::vector<std::int32_t>& heights) {
        reference->process(profiles[profile].data(), intensity.data(), columns, temporal, false,
                           recreate);
        heights = reference->heights_x100();
    }
};

// The largest difference between the two chains' heights over 64 profiles, in output units
// (0.00001 mm).
double largest_difference(const filter_case& filters) {
    both_chains chains(filters);
    std::vector<std::int32_t> fast(points), plain(points);
    std::int64_t largest = 0;
    for (int k = 0; k < 64; ++k) {
        const bool recreate = filters.temporal && k == 0;
        chains.fast(k % profile_variants, filters.temporal, recreate, fast);
        chains.plain(k % profile_variants, filters.temporal, recreate, plain);
        for (int i = 0; i < points; ++i) {
            largest = std::max<std::int64_t>(largest, std::llabs(std::int64_t{fast[i]} - plain[i]));
        }
    }
    return static_cast<double>(largest);
}

void run_profiles(benchmark::State& state, const filter_case& filters, chain which) {
    both_chains chains(filters);
    std::vector<std::int32_t> heights(points);
    bool recreate = filters.temporal;
    int next = 0;
    for (auto _ : state) {
        if (which == chain::fast) {
            chains.fast(next, filters.temporal, recreate, heights);
        } else {
            chains.plain(next, filters.temporal, recreate, heights);
        }
        benchmark::DoNotOptimize(heights.data());
        recreate = false;
        next = (next + 1) % profile_variants;
    }
    report_budget(state);
    if (which == chain::fast) state.counters["largest_difference"] = largest_difference(filters);
}

void a_filters_off(benchmark::State& state, chain which) {
    run_profiles(state, filters_off, which);
}
void b_typical_filters(benchmark::State& state, chain which) {
    run_profiles(state, typical_filters, which);
}
void c_widest_filters(benchmark::State& state, chain which) {
    run_profiles(state, widest_filters, which);
}
void d_temporal_filters(benchmark::State& state, chain which) {
    run_profiles(state, temporal_filters, which);
}

BENCHMARK_CAPTURE(a_filters_off, fast, chain::fast);
BENCHMARK_CAPTURE(a_filters_off, plain, chain::plain);
BENCHMARK_CAPTURE(b_typical_filters, fast, chain::fast);
BENCHMARK_CAPTURE(b_typical_filters, plain, chain::plain);
BENCHMARK_CAPTURE(c_widest_filters, fast, chain::fast);
BENCHMARK_CAPTURE(c_widest_filters, plain, chain::plain)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(d_temporal_filters, fast, chain::fast);
BENCHMARK_CAPTURE(d_temporal_filters, plain, chain::plain)->Unit(benchmark::kMillisecond);

// The columns of a realistic profile as each step receives them: distances and X after gap
// filling (typical registers), then smoothed and repaired for resampling.
struct chain_columns {
    std::vector<std::uint32_t> peaks;
    std::vector<unsigned char> intensity = realistic_levels();
    std::vector<double> distance = std::vector<double>(columns);
    std::vector<double> x = std::vector<double>(columns);
    std::vector<double> rows = std::vector<double>(columns);
    std::vector<int> flags = std::vector<int>(columns);
    std::vector<double> smoothed_distance;
    std::vector<double> grid = std::vector<double>(points);
    tr_laser_reg::laser_model model;

    explicit chain_columns(unsigned seed = 1) : peaks(realistic_peaks(seed)) {
        realistic_scale(model);
        const std::int64_t limit = (std::int64_t{flat_target::z_ref} + flat_target::z_max) * 256;
        for (int i = 0; i < columns; ++i) {
            distance[i] = peaks[i] > limit ? -1.0 : peaks[i] / 256.0;
        }
        plain::columns_to_x(model.x_a, model.x_b, model.x_c, distance.data(), x.data(), columns);
        plain::fill_gaps(x.data() + first, distance.data() + first, rows.data() + first,
                         intensity.data() + first, flags.data() + first, smoothed, 16,
                         static_cast<float>(flat_target::gap_slope), 1);
        smoothed_distance = distance;
        double* const window = smoothed_distance.data() + first;
        plain::median_smooth(window, smoothed, 5);
        plain::mean_smooth(window, smoothed, 4);
        plain::repair_x_order(x.data() + first, window, smoothed, -1.0);
        for (int i = columns; i < points; ++i) {
            grid[i] = (i - 2047) * flat_target::x_pitch;
            grid[points - 1 - i] = flat_target::x_pitch - grid[i];
        }
    }
};

// Calibration: raw peaks to distances and the X of each column from the laser-model record.
void step_calibration(benchmark::State& state, chain which) {
    chain_columns c;
    const std::int64_t limit = (std::int64_t{flat_target::z_ref} + flat_target::z_max) * 256;
    std::vector<double> distance(columns), x(columns);
    for (auto _ : state) {
        if (which == chain::fast) {
            peaks_to_distances(c.peaks.data(), columns, limit, distance.data());
            profile_geometry::columns_to_x(c.model.x_a, c.model.x_b, c.model.x_c, distance.data(),
                                           x.data(), columns);
        } else {
            for (int i = 0; i < columns; ++i) {
                distance[i] = c.peaks[i] > limit ? -1.0 : c.peaks[i] / 256.0;
            }
            plain::columns_to_x(c.model.x_a, c.model.x_b, c.model.x_c, distance.data(), x.data(),
                                columns);
        }
        benchmark::DoNotOptimize(x.data());
    }
    report_budget(state);
}

// The median and the mean on the smoothed columns, each with the window it takes from the
// register value given as the argument (the mean's is half the register value).
using smoothing_step = void (*)(double* values, int count, int window);

void fast_median(double* values, int count, int window) {
    profile_smoothing::median_smooth(values, count, static_cast<std::uint16_t>(window));
}
void fast_mean(double* values, int count, int window) {
    profile_smoothing::mean_smooth(values, count, static_cast<std::uint16_t>(window / 2));
}
void plain_mean(double* values, int count, int window) {
    plain::mean_smooth(values, count, window / 2);
}

void run_smoothing(benchmark::State& state, smoothing_step step) {
    chain_columns c;
    const int window = static_cast<int>(state.range(0));
    std::vector<double> values;
    for (auto _ : state) {
        values.assign(c.distance.begin() + first, c.distance.begin() + first + smoothed);
        step(values.data(), smoothed, window);
        benchmark::DoNotOptimize(values.data());
    }
    report_budget(state);
}

void step_median(benchmark::State& state, chain which) {
    run_smoothing(state, which == chain::fast ? fast_median : plain::median_smooth);
}
void step_mean(benchmark::State& state, chain which) {
    run_smoothing(state, which == chain::fast ? fast_mean : plain_mean);
}

void step_resampling(benchmark::State& state, chain which) {
    chain_columns c;
    std::vector<double> distance(points);
    std::vector<unsigned char> levels(points);
    std::vector<int> flags(points);
    const double* const x = c.x.data() + first;
    const double* const d = c.smoothed_distance.data() + first;
    for (auto _ : state) {
        if (which == chain::fast) {
            profile_geometry::resample_to_grid(x, d, c.intensity.data() + first,
                                               c.flags.data() + first, smoothed, c.grid.data(),
                                               distance.data(), levels.data(), flags.data(), points,
                                               flat_target::gap_slope, 1, -1);
        } else {
            plain::resample_to_grid(x, d, c.intensity.data() + first, c.flags.data() + first,
                                    smoothed, c.grid.data(), distance.data(), levels.data(),
                                    flags.data(), points, flat_target::gap_slope, 1, -1);
        }
        benchmark::DoNotOptimize(distance.data());
    }
    report_budget(state);
}

// The temporal median (depth 9, a settled history of 10 profiles) and the moving average over
// 16 frames, one resampled profile in.
void step_temporal(benchmark::State& state, chain which) {
    constexpr int depth = 9;
    constexpr int frames = 16;
    std::vector<std::vector<double>> profiles;
    for (int i = 0; i < profile_variants; ++i) {
        chain_columns c(i + 1);
        std::vector<double> distance(points);
        std::vector<unsigned char> levels(points);
        std::vector<int> flags(points);
        plain::resample_to_grid(c.x.data() + first, c.smoothed_distance.data() + first,
                                c.intensity.data() + first, c.flags.data() + first, smoothed,
                                c.grid.data(), distance.data(), levels.data(), flags.data(), points,
                                flat_target::gap_slope, 1, -1);
        profiles.push_back(distance);
    }
    temporal_median_history history(points);
    const std::shared_ptr<MovAvgT> average = createMovAvgT(points, frames);
    plain::profile_history plain_history;
    plain::moving_average_t plain_average(points, frames);
    std::vector<double> z(points);
    int next = 0;
    for (auto _ : state) {
        z = profiles[next];
        if (which == chain::fast) {
            history.push_back(z.data());
            if (history.size() > depth + 1) history.pop_front();
            history.filter(z.data(), depth);
            average->process(z.data(), points);
        } else {
            plain_history.push_back(z);
            if (plain_history.size() > depth + 1) plain_history.pop_front();
            plain::temporal_median(plain_history, z.data(), depth);
            plain_average.process(z.data());
        }
        benchmark::DoNotOptimize(z.data());
        next = (next + 1) % profile_variants;
    }
    report_budget(state);
}

BENCHMARK_CAPTURE(step_calibration, fast, chain::fast);
BENCHMARK_CAPTURE(step_calibration, plain, chain::plain);
BENCHMARK_CAPTURE(step_median, fast, chain::fast)->Arg(5)->Arg(512);
BENCHMARK_CAPTURE(step_median, plain, chain::plain)->Arg(5)->Arg(512);
BENCHMARK_CAPTURE(step_mean, fast, chain::fast)->Arg(8)->Arg(512);
BENCHMARK_CAPTURE(step_mean, plain, chain::plain)->Arg(8)->Arg(512);
BENCHMARK_CAPTURE(step_resampling, fast, chain::fast);
BENCHMARK_CAPTURE(step_resampling, plain, chain::plain);
BENCHMARK_CAPTURE(step_temporal, fast, chain::fast);
BENCHMARK_CAPTURE(step_temporal, plain, chain::plain)->Unit(benchmark::kMillisecond);

}  // namespace
