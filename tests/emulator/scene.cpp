/*
 * Models a surface height along X and turns it into the raw peaks and intensities a sensor would
 * report. For each column, column_distance iterates the laser model's X mapping against the
 * scene's height until the distance settles, and raw_peaks keeps only distances inside the model's
 * height range, in 1/256 µm.
 */
#include "emulator/scene.h"

#include <cmath>

namespace emulator {

double scene::height_at(double x_um) const {
    switch (kind) {
        case scene_kind::flat:
            return height_um;
        case scene_kind::step:
            return x_um < edge_x_um ? height_um : height_um + step_um;
        case scene_kind::slope:
            return height_um + slope * x_um;
        case scene_kind::sine:
            return height_um + amplitude_um * std::sin(2 * M_PI * x_um / period_um);
    }
    // Reached only for a kind outside the enumerators.
    return height_um;
}

bool scene::from_name(const std::string& name, scene* out) {
    scene made;
    if (name == "flat") {
        made.height_um = 0;
    } else if (name == "step") {
        made.kind = scene_kind::step;
        made.height_um = -2000;
        made.step_um = 5000;
    } else if (name == "slope") {
        made.kind = scene_kind::slope;
        made.slope = 0.2;
    } else if (name == "sine") {
        made.kind = scene_kind::sine;
        made.amplitude_um = 3000;
        made.period_um = 10000;
    } else {
        return false;
    }
    *out = made;
    return true;
}

// The column's distance d solves d = z_ref - height(X(d)); fixed-point iteration finds it
// for gentle scenes, and fails (no line seen) where a step hides the surface.
static bool column_distance(const scene& what, const laser_model& model, int column,
                            double* distance) {
    // Starts from the distance the surface has at X 0.
    double d = model.z_ref - what.height_at(0.0);
    for (int round = 0; round < 100; ++round) {
        const double next = model.z_ref - what.height_at(model.column_x(d, column));
        // Converges when two rounds differ by under 1e-4 µm; after 100 rounds without that the
        // column gets no peak.
        if (std::fabs(next - d) < 1e-4) {
            *distance = next;
            return true;
        }
        d = next;
    }
    return false;
}

std::vector<std::uint32_t> raw_peaks(const scene& what, const laser_model& model) {
    std::vector<std::uint32_t> peaks(sensor_columns, no_peak);
    for (int column = 0; column < sensor_columns; ++column) {
        double d = 0;
        if (!column_distance(what, model, column, &d)) continue;
        const double height = model.z_ref - d;
        // A height outside z_min..z_max or a negative distance also leaves the column at no_peak.
        if (height < model.z_min || height > model.z_max || d < 0) continue;
        // 1/256 µm units: a distance of 100000 µm gives 25600000.
        peaks[column] = static_cast<std::uint32_t>(std::lround(d * 256.0));
    }
    return peaks;
}

bytes column_intensities() {
    bytes out(sensor_columns);
    for (int column = 0; column < sensor_columns; ++column)
        out[column] = static_cast<std::uint8_t>(100 + column % 100);
    return out;
}

}  // namespace emulator
