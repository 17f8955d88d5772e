// What lies under the laser line: a height over X that the sensor turns into raw peaks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "emulator/laser_model.h"
#include "emulator/wire_bytes.h"

namespace emulator {

enum class scene_kind { flat, step, slope, sine };

struct scene {
    scene_kind kind = scene_kind::flat;
    double height_um = 0.0;  // flat height; left of the step; at X = 0 on the slope; sine mean
    double step_um = 0.0;    // step: added at and right of edge_x_um
    double edge_x_um = 0.0;
    double slope = 0.0;         // µm of height per µm of X
    double amplitude_um = 0.0;  // sine
    double period_um = 5000.0;

    double height_at(double x_um) const;
    // Parses "flat", "step", "slope" or "sine" into a scene with visible default parameters.
    static bool from_name(const std::string& name, scene* out);
};

constexpr int sensor_columns = 2048;
// The raw peak of a column that sees no line: above every raw limit.
constexpr std::uint32_t no_peak = 0xFFFFFFFF;

// One raw peak per column (distance in 1/256 µm), found where the column's line of sight meets
// the scene through the model's X scale; no_peak where it does not, or where the height lies
// outside the model's Z range.
std::vector<std::uint32_t> raw_peaks(const scene& what, const laser_model& model);
// One intensity byte per column, never 0 (0 means "none").
bytes column_intensities();

}  // namespace emulator
