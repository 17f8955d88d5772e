// A profile processor wired to a synthetic sensor: a laser-model record, a register image
// and a calibration table of 2048 x 10, with every filter off. Its columns are a fixed
// 20.001 µm apart whatever the distance, so a flat target covers the output points
// first_covered..last_covered of the 10 µm grid and leaves the outer ones invalid.
#pragma once

#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

#include "corvane/laser_model.h"
#include "corvane/trq5_settings.h"
#include "sdk/algo/profile_processor.h"

struct flat_target {
    static constexpr int columns = profile_processor::columns;
    static constexpr int points = profile_processor::points;

    static constexpr std::int32_t z_ref = 60000;  // µm
    static constexpr std::int32_t z_max = 20000;  // µm
    static constexpr double gap_slope = 10.0;     // µm of distance per µm of X
    // Slightly above two grid steps, so no grid point falls on the window's end columns.
    static constexpr double column_width = 20.001;           // µm
    static constexpr std::uint32_t x_pitch_register = 1000;  // 0.01 µm: a 10 µm grid
    static constexpr double x_pitch = 10.0;                  // µm

    // Column 8 sits at X = -1016 * 20.001 = -20321.016 and column 2039 at 1015 * 20.001 =
    // 20301.015; the grid's point k sits at (k - 2047) * 10.
    static constexpr int first_covered = 15;
    static constexpr int last_covered = 4077;

    // The calibration table maps a peak row r to the distance 100 r + 40000 µm.
    static constexpr double calibration_slope = 100.0;
    static constexpr double calibration_offset = 40000.0;

    trq5_settings settings;
    tr_laser_reg::laser_model model;
    profile_processor processor;

    // Outputs of the last run().
    int result = 0;
    std::vector<std::int32_t> heights = std::vector<std::int32_t>(points);
    std::vector<unsigned char> intensities = std::vector<unsigned char>(points);

    flat_target() {
        model.x_c = column_width;
        model.gap_slope = gap_slope;
        model.z_max = z_max;
        model.z_ref = z_ref;
        settings.set_regvals(285, x_pitch_register);
        processor.attach(&settings, &model);
        processor.load_calibration_table(calibration_rows());
    }

    static std::vector<std::vector<double>> calibration_rows() {
        std::vector<double> row(10, 0.0);
        row[8] = calibration_slope;
        row[9] = calibration_offset;
        return std::vector<std::vector<double>>(columns, row);
    }

    // The raw peak (1/256 µm) of a distance in µm; pick distances in steps of 1/256 µm.
    static std::uint32_t peak(double distance) {
        return static_cast<std::uint32_t>(std::lround(distance * 256.0));
    }

    // Every column sees the target at `distance` µm.
    static std::vector<std::uint32_t> peaks_at(double distance) {
        return std::vector<std::uint32_t>(columns, peak(distance));
    }

    // The output point that lies exactly on a column (only the centre column 1024 does).
    static constexpr int centre_point = 2047;

    // One profile as the kit's readers run it: under the lock, outputs read before unlocking.
    int run(const std::vector<std::uint32_t>& peaks, const unsigned char* intensity = nullptr,
            bool temporal = false, bool recreate = false) {
        std::lock_guard<std::mutex> guard(processor.lock);
        result = processor.process_profile(peaks.data(), intensity, columns, nullptr, temporal,
                                           false, recreate);
        processor.get_profile_x100(heights.data(), points);
        processor.get_intensity(intensities.data(), points);
        return result;
    }
};
