// What one profile's chain reads from the laser-model record, the register image and the
// extension block, taken in one go: a frame keeps the settings of the moment it was taken,
// whichever thread runs its steps later.
#pragma once

#include <cstdint>
#include <vector>

#include "corvane/laser_model.h"
#include "corvane/trq5_settings.h"

struct profile_settings {
    // Laser-model record.
    double x_a = 0.0, x_b = 0.0, x_c = 0.0, gap_slope = 0.0;
    std::int32_t z_max = 0, z_ref = 0;

    // Registers, clamped to their ranges.
    int largest_gap = 0, gap_mode = 0, median_window = 1, mean_width = 1;
    bool levelling = false;
    int levelling_angle = 0;  // 0.00001 degree
    unsigned output_bits = 0;  // bit 0 mirror, bit 1 invert
    int average_frames = 1, median_depth = 1, invalid_hold = 1, invalid_confirm = 1;

    // The X grid's pitch (µm) as the last calibration table set it.
    double x_pitch = 0.0;

    // The extension block, when enabled.
    bool extension = false;
    int x_binning = 0, x_roi_start = 0, x_roi_end = 0;
    std::vector<std::int32_t> z_offsets;  // the offsets that apply, 0.01 µm

    // Everything above but the pitch; takes the register image's lock once.
    void read(trq5_settings& image, const tr_laser_reg::laser_model& model);
};
