// The processor against the plainly written chain, bit for bit, on random register settings,
// laser-model records and profiles: invalid runs at the ends and in the middle of the smoothed
// columns, steps whose far edge folds X back, ties, peaks at the raw limit, grids that reach
// past the columns or stay inside them, and runs of temporal calls with changing depths.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "plain_profile_chain.h"
#include "sdk/algo/profile_processor.h"
#include "sdk/algo/wide_vectors.h"
#include "support/flat_target.h"
#include "support/profile_size.h"

namespace {

using registers = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

template <typename T>
T pick(std::mt19937& random, const std::vector<T>& choices) {
    return choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random)];
}

// A register image, record and table as the kit's open sequence leaves them, with random
// filter registers (some outside their ranges) and a random lateral scale.
struct random_sensor {
    trq5_settings settings;
    tr_laser_reg::laser_model model;
    profile_processor processor;
    std::string description;

    explicit random_sensor(std::mt19937& random) {
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        model.z_ref = pick(random, std::vector<std::int32_t>{60000, 45000, 80000});
        model.z_max = pick(random, std::vector<std::int32_t>{20000, 15000});
        // Lateral scale per column at distance d: a d^2 + b d + c, about 20 µm, growing with
        // distance so that the far edge of a step folds X back.
        model.x_a = pick(random, std::vector<double>{0.0, 1e-10, 4e-9});
        model.x_b = pick(random, std::vector<double>{0.0, 3.3e-4, 6e-4});
        model.x_c = model.x_b == 0.0 ? 20.001 : pick(random, std::vector<double>{0.0, -3.0, 1.5});
        model.gap_slope = pick(random, std::vector<double>{0.02, 0.3, 2.5, 1e6});
        const registers values = {
            {285, pick(random, std::vector<std::uint32_t>{350, 1000, 1003, 2000, 3100})},
            {183, pick(random, std::vector<std::uint32_t>{0, 1, 3, 16, 255, 256})},
            {185, pick(random, std::vector<std::uint32_t>{0, 1, 2, 3})},
            {186,
             pick(random, std::vector<std::uint32_t>{1, 2, 3, 5, 7, 8, 9, 11, 16, 33, 512, 600})},
            {187, pick(random, std::vector<std::uint32_t>{0, 1, 3, 4, 7, 8, 16, 33, 512})},
            {192, pick(random, std::vector<std::uint32_t>{1, 2, 3, 4, 5, 8, 9, 12})},
            {193, pick(random, std::vector<std::uint32_t>{1, 2, 3, 16, 40})},
            {291, pick(random, std::vector<std::uint32_t>{0, 0, 1, 2, 3})},
            {324, pick(random, std::vector<std::uint32_t>{0, 0, 1})},
            {325, pick(random, std::vector<std::uint32_t>{0, 150000, 0xFFFF0000u, 10000001})},
        };
        std::ostringstream text;
        text << "record a " << model.x_a << " b " << model.x_b << " c " << model.x_c << " slope "
             << model.gap_slope << " ref " << model.z_ref << ", registers";
        for (const auto& [reg, value] : values) {
            settings.set_regvals(reg, value);
            text << " " << reg << "=" << static_cast<std::int32_t>(value);
        }
        description = text.str();
        processor.attach(&settings, &model);
        processor.load_calibration_table(flat_target::calibration_rows());
    }

    void set(std::uint32_t reg, std::uint32_t value) {
        settings.set_regvals(reg, value);
        description += ", then " + std::to_string(reg) + "=" + std::to_string(value);
    }
};

// A surface with a tilt, a raised block and a groove (their far edges fold X), flat stretches
// (ties), noise, invalid runs of all widths (also over the first and last columns and the
// edges of the smoothed columns 8..2039), zero peaks and peaks on both sides of the raw limit.
std::vector<std::uint32_t> random_peaks(std::mt19937& random, const tr_laser_reg::laser_model& m) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double base = m.z_ref - 12000.0 + 24000.0 * unit(random);
    const double tilt = 6.0 * (unit(random) - 0.5);
    const double noise = pick(random, std::vector<double>{0.0, 0.5, 4.0, 60.0});
    const int block = std::uniform_int_distribution<int>(0, columns - 300)(random);
    const int groove = std::uniform_int_distribution<int>(0, columns - 100)(random);
    std::vector<std::uint32_t> peaks(columns);
    for (int k = 0; k < columns; ++k) {
        double d = base + tilt * (k - 1024);
        if (k >= block && k < block + 250) d -= 7000.0;
        if (k >= groove && k < groove + 60) d += 5000.0;
        if (!(k % 300 < 40)) d += noise * (unit(random) - 0.5);  // flat stretches keep ties
        peaks[k] = static_cast<std::uint32_t>(std::max(d, 0.0) * 256.0);
    }
    const std::uint32_t limit = static_cast<std::uint32_t>((m.z_ref + m.z_max) * 256);
    const int runs = std::uniform_int_distribution<int>(0, 40)(random);
    for (int r = 0; r < runs; ++r) {
        const int width = pick(random, std::vector<int>{1, 2, 3, 5, 16, 17, 40, 255, 300});
        const int from = pick(
            random, std::vector<int>{0, 3, 7, 8, 9, 2030, 2038, 2039, 2040, columns - width,
                                     std::uniform_int_distribution<int>(0, columns - 1)(random)});
        // Zero peaks are valid distances of 0, which the mean counts apart.
        const std::uint32_t marker =
            pick(random, std::vector<std::uint32_t>{0xFFFFFFFFu, limit + 1, 0});
        for (int k = std::max(from, 0); k < std::min(from + width, columns); ++k) peaks[k] = marker;
    }
    for (int r = 0; r < 6; ++r) {
        const int k = std::uniform_int_distribution<int>(0, columns - 1)(random);
        peaks[k] = pick(random, std::vector<std::uint32_t>{0, limit, limit + 1});
    }
    return peaks;
}

std::vector<unsigned char> random_levels(std::mt19937& random) {
    std::uniform_int_distribution<int> level(0, 255);
    std::vector<unsigned char> levels(columns);
    for (unsigned char& value : levels) value = static_cast<unsigned char>(level(random));
    return levels;
}

// The processor's outputs after a call, as its readers see them.
struct outputs {
    int result;
    std::vector<double> z;
    std::vector<std::int32_t> heights;
    std::vector<unsigned char> levels;
};

outputs run_processor(profile_processor& processor, const std::vector<std::uint32_t>& peaks,
                      const unsigned char* levels, bool temporal, bool recreate) {
    std::lock_guard<std::mutex> guard(processor.lock);
    outputs out{processor.process_profile(peaks.data(), levels, columns, nullptr, temporal, false,
                                          recreate),
                processor.get_profile(), std::vector<std::int32_t>(points),
                std::vector<unsigned char>(points)};
    processor.get_profile_x100(out.heights.data(), points);
    processor.get_intensity(out.levels.data(), points);
    return out;
}

// Index of the first point whose bits differ, or -1.
int first_difference(const std::vector<double>& a, const std::vector<double>& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::memcmp(&a[i], &b[i], sizeof(double)) != 0) return static_cast<int>(i);
    }
    return -1;
}

void expect_same(const outputs& fast, plain::profile_chain& reference, int result,
                 const std::string& where) {
    ASSERT_EQ(fast.result, result) << where;
    const int z_at = first_difference(fast.z, reference.z);
    ASSERT_EQ(z_at, -1) << where << ": point " << z_at << " is " << fast.z[z_at] << ", expected "
                        << reference.z[z_at];
    ASSERT_EQ(fast.heights, reference.heights_x100()) << where;
    ASSERT_EQ(fast.levels, reference.intensity_out) << where;
}

// The chain's vectorised loops run in the processor's widest variant and in the default one;
// both must give the plain chain's bits.
class ProfileChainDifferential : public testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        use_wide_vectors(GetParam());
        if (GetParam() && !wide_vectors_available()) GTEST_SKIP() << "the processor has no AVX2";
    }
    void TearDown() override { use_wide_vectors(true); }
};

INSTANTIATE_TEST_SUITE_P(Vectors, ProfileChainDifferential, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "widest" : "default";
                         });

TEST_P(ProfileChainDifferential, SingleProfilesMatchThePlainChain) {
    std::mt19937 random(41);
    for (int scenario = 0; scenario < 60; ++scenario) {
        random_sensor sensor(random);
        plain::profile_chain reference(sensor.settings, sensor.model);
        for (int profile = 0; profile < 3; ++profile) {
            const std::vector<std::uint32_t> peaks = random_peaks(random, sensor.model);
            // A null intensity keeps the last one given.
            const std::vector<unsigned char> levels = random_levels(random);
            const unsigned char* given = profile == 1 ? nullptr : levels.data();
            const outputs fast = run_processor(sensor.processor, peaks, given, false, false);
            const int result = reference.process(peaks.data(), given, columns, false, false, false);
            expect_same(fast, reference, result,
                        "scenario " + std::to_string(scenario) + ", profile " +
                            std::to_string(profile) + ": " + sensor.description);
        }
    }
}

TEST_P(ProfileChainDifferential, TemporalRunsMatchThePlainChain) {
    std::mt19937 random(43);
    for (int scenario = 0; scenario < 24; ++scenario) {
        random_sensor sensor(random);
        plain::profile_chain reference(sensor.settings, sensor.model);
        // Profiles of one batch differ a little from frame to frame.
        const std::vector<std::uint32_t> first = random_peaks(random, sensor.model);
        const std::vector<unsigned char> levels = random_levels(random);
        std::uniform_int_distribution<int> jitter(-900, 900);
        for (int call = 0; call < 26; ++call) {
            std::vector<std::uint32_t> peaks = first;
            for (std::uint32_t& peak : peaks) {
                if (peak < 0x7FFFFFFFu)
                    peak = static_cast<std::uint32_t>(
                        std::max(0, static_cast<int>(peak) + jitter(random)));
            }
            if (call % 7 == 3) peaks = random_peaks(random, sensor.model);
            // A depth lowered in the middle of a batch shrinks the history one profile per
            // call; calls without temporal filtering in between leave the history alone.
            if (call == 14) sensor.set(192, pick(random, std::vector<std::uint32_t>{1, 2, 3, 5}));
            if (call == 20) sensor.set(192, pick(random, std::vector<std::uint32_t>{4, 9, 13}));
            const bool temporal = call % 9 != 5;
            const bool recreate = call == 1 || call == 17;
            const outputs fast =
                run_processor(sensor.processor, peaks, levels.data(), temporal, recreate);
            const int result =
                reference.process(peaks.data(), levels.data(), columns, temporal, false, recreate);
            expect_same(fast, reference, result,
                        "scenario " + std::to_string(scenario) + ", call " + std::to_string(call) +
                            ": " + sensor.description);
        }
    }
}

TEST_P(ProfileChainDifferential, RawModeFillsThePeakLineAsThePlainChain) {
    std::mt19937 random(47);
    for (int scenario = 0; scenario < 30; ++scenario) {
        random_sensor sensor(random);
        plain::profile_chain reference(sensor.settings, sensor.model);
        std::vector<double> rows(columns);
        for (int k = 0; k < columns; ++k) rows[k] = 200.0 + 0.05 * k;
        const std::vector<std::uint32_t> peaks = random_peaks(random, sensor.model);
        const std::vector<unsigned char> levels = random_levels(random);
        std::lock_guard<std::mutex> guard(sensor.processor.lock);
        sensor.processor.convert_center_line(rows.data(), columns);
        ASSERT_EQ(sensor.processor.process_profile(peaks.data(), levels.data(), columns, nullptr,
                                                   false, true, false),
                  0);
        reference.peak_rows = rows;
        ASSERT_EQ(reference.process(peaks.data(), levels.data(), columns, false, true, false), 0);
        const std::vector<double> filled(sensor.processor.peak_rows(),
                                         sensor.processor.peak_rows() + columns);
        ASSERT_EQ(first_difference(filled, reference.peak_rows), -1)
            << "scenario " << scenario << ": " << sensor.description;
    }
}

}  // namespace
