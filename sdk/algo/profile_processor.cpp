#include "sdk/algo/profile_processor.h"

#include <algorithm>
#include <cstring>

#include "sdk/algo/saturating_cast.h"

namespace {

// In profile mode only the columns 8..2039 take part after their X is known.
constexpr int window_start = 8;
constexpr int window_count = 2032;

constexpr int calibration_coefficients = 10;
constexpr double degrees_per_radian = 57.29577951308232;
// Offsets leave invalid heights (and anything as far out) alone.
constexpr double offset_limit = 9998999.0;

constexpr std::uint32_t largest_gap_register = 183;
constexpr std::uint32_t gap_mode_register = 185;
constexpr std::uint32_t median_register = 186;
constexpr std::uint32_t mean_register = 187;
constexpr std::uint32_t invalid_hold_register = 190;
constexpr std::uint32_t invalid_confirm_register = 191;
constexpr std::uint32_t temporal_median_register = 192;
constexpr std::uint32_t moving_average_register = 193;
constexpr std::uint32_t x_pitch_register = 285;
constexpr std::uint32_t output_bits_register = 291;
constexpr std::uint32_t levelling_register = 324;
constexpr std::uint32_t levelling_angle_register = 325;

constexpr unsigned mirror_bit = 1;
constexpr unsigned invert_bit = 2;

int signed_register(trq5_settings& settings, std::uint32_t reg) {
    return static_cast<std::int32_t>(settings.get_vals(reg));
}

// A value outside [low, high] falls back to `fallback`.
int register_in_range(trq5_settings& settings, std::uint32_t reg, int low, int high, int fallback) {
    const int value = signed_register(settings, reg);
    return value < low || value > high ? fallback : value;
}

int binning_factor(std::int32_t code) { return code >= 1 && code <= 4 ? 1 << code : 1; }

}  // namespace

// What one profile's chain takes from the laser-model record and the registers.
struct profile_processor::chain_settings {
    double x_a, x_b, x_c, gap_slope;
    std::int32_t z_max, z_ref;
    int largest_gap, gap_mode, median_window, mean_width;
    bool levelling;
    int levelling_angle;  // 0.00001 degree
};

profile_processor::profile_processor()
    : z_output(points, 0.0),
      grid_x(points, 0.0),
      intensity_output(points, 0),
      intensity_input(columns, 0),
      peak_row_buffer(columns, 0.0),
      column_x(columns, 0.0),
      column_distance(columns, 0.0),
      gap_flags(columns, 0),
      output_flags(points, 0),
      levelling(std::make_shared<kv_rotate_2d>()) {}

void profile_processor::attach(trq5_settings* image, tr_laser_reg::laser_model* record) {
    settings = image;
    model = record;
}

bool profile_processor::load_calibration_table(std::vector<std::vector<double>> rows) {
    if (rows.size() != columns) return false;
    for (const std::vector<double>& row : rows) {
        if (row.size() != calibration_coefficients) return false;
    }
    std::lock_guard<std::mutex> guard(lock);
    table.resize(columns);
    for (int i = 0; i < columns; ++i) std::copy(rows[i].begin(), rows[i].end(), table[i].begin());

    const double x_pitch = settings != nullptr ? settings->get_vals(x_pitch_register) / 100.0 : 0.0;
    // Uniform from -2047 pitches to 2048 pitches, X = 0 at point 2047.
    for (int i = columns; i < points; ++i) {
        grid_x[i] = (i - 2047) * x_pitch;
        grid_x[points - 1 - i] = x_pitch - grid_x[i];
    }
    return true;
}

int profile_processor::process_profile(const std::uint32_t* peaks, const unsigned char* intensity,
                                       int n, const void* info, bool temporal, bool raw,
                                       bool recreate) {
    if (settings == nullptr || model == nullptr) return -1;
    const int count = std::clamp(n, 0, columns);
    if (intensity != nullptr) std::copy_n(intensity, count, intensity_input.begin());
    if (info != nullptr) std::memcpy(info_record.data(), info, info_size);

    // The record is packed: its fields are read by value.
    chain_settings chain{};
    chain.x_a = model->x_a;
    chain.x_b = model->x_b;
    chain.x_c = model->x_c;
    chain.gap_slope = model->gap_slope;
    chain.z_max = model->z_max;
    chain.z_ref = model->z_ref;

    // 64-bit: a large reference distance plus range would wrap in 32 bits.
    const std::int64_t raw_limit = (std::int64_t{chain.z_ref} + chain.z_max) * 256;
    for (int i = 0; i < count; ++i) {
        column_distance[i] =
            std::int64_t{peaks[i]} > raw_limit ? invalid_distance : peaks[i] / 256.0;
    }

    chain.levelling_angle = signed_register(*settings, levelling_angle_register);
    chain.levelling = signed_register(*settings, levelling_register) == 1 &&
                      chain.levelling_angle >= -1000000 && chain.levelling_angle <= 10000000;
    chain.largest_gap = register_in_range(*settings, largest_gap_register, 0, 255, 0);
    chain.gap_mode = register_in_range(*settings, gap_mode_register, 0, 2, 0);
    chain.median_window = register_in_range(*settings, median_register, 1, 512, 1);
    chain.mean_width = register_in_range(*settings, mean_register, 1, 512, 1);

    profile_geometry::columns_to_x(chain.x_a, chain.x_b, chain.x_c, column_distance.data(),
                                   column_x.data(), columns);
    const float gap_slope = static_cast<float>(chain.gap_slope);

    if (raw) {
        profile_geometry::fill_gaps(column_x.data(), column_distance.data(), peak_row_buffer.data(),
                                    intensity_input.data(), gap_flags.data(), columns,
                                    chain.largest_gap, gap_slope, chain.gap_mode);
        return 0;
    }

    double* const x = column_x.data() + window_start;
    double* const distance = column_distance.data() + window_start;
    profile_geometry::fill_gaps(x, distance, peak_row_buffer.data() + window_start,
                                intensity_input.data() + window_start,
                                gap_flags.data() + window_start, window_count, chain.largest_gap,
                                gap_slope, chain.gap_mode);
    profile_smoothing::median_smooth(distance, window_count,
                                     static_cast<std::uint16_t>(chain.median_window));
    profile_smoothing::mean_smooth(distance, window_count,
                                   static_cast<std::uint16_t>(std::max(chain.mean_width / 2, 1)));
    profile_geometry::repair_x_order(x, distance, window_count, invalid_distance);
    profile_geometry::resample_to_grid(
        x, distance, intensity_input.data() + window_start, gap_flags.data() + window_start,
        window_count, grid_x.data(), z_output.data(), intensity_output.data(), output_flags.data(),
        points, chain.gap_slope, chain.gap_mode, static_cast<int>(invalid_distance));

    if (temporal) apply_temporal_filters(recreate);
    apply_heights_and_orientation(chain);
    return apply_extension_block();
}

void profile_processor::apply_temporal_filters(bool recreate) {
    const int frames = register_in_range(*settings, moving_average_register, 1, 512, 1);
    const int depth = register_in_range(*settings, temporal_median_register, 1, 512, 1);
    const int hold = register_in_range(*settings, invalid_hold_register, 1, 512, 1);
    const int confirm = register_in_range(*settings, invalid_confirm_register, 1, 512, 1);
    if (recreate) {
        history.clear();
        moving_average_filter = createMovAvgT(points, frames);
        invalid_point_filter = createProcessInvalidT(hold, confirm, points);
    }
    history.push_back(z_output);
    // One profile per call at most, so a lowered depth shrinks the history gradually.
    if (history.size() > static_cast<std::size_t>(depth) + 1) history.pop_front();
    profile_smoothing::temporal_median(history, z_output.data(), static_cast<std::uint16_t>(depth));
    if (moving_average_filter) moving_average_filter->process(z_output.data(), points);
}

void profile_processor::apply_heights_and_orientation(const chain_settings& chain) {
    const double reference = static_cast<std::uint32_t>(chain.z_ref);
    for (double& z : z_output) z = z < 0 ? invalid_height : reference - z;

    const unsigned output_bits = settings->get_vals(output_bits_register) & 0xFFu;
    if (output_bits & mirror_bit) {
        // The grid is symmetric about its middle (X[4095 - i] = pitch - X[i]), so reversing
        // the points mirrors the profile without touching X.
        std::reverse(z_output.begin(), z_output.end());
        std::reverse(intensity_output.begin(), intensity_output.end());
    }
    if (output_bits & invert_bit) {
        for (unsigned char& level : intensity_output) {
            if (level > 0) level = static_cast<unsigned char>(255 - level);
        }
        for (double& z : z_output) {
            if (z > invalid_height) z = -z;
        }
    }
    if (chain.levelling && chain.levelling_angle != 0) {
        levelling->angle_degrees = chain.levelling_angle / 100000.0;
        levelling->angle_radians = levelling->angle_degrees / degrees_per_radian;
        levelling->rotate(grid_x.data(), z_output.data(), points);
    }
}

int profile_processor::apply_extension_block() {
    std::lock_guard<std::mutex> guard(settings->mutex);
    const TRQ5_2_EXTEND& block = settings->extend;
    if (block.enable == 0) return points;

    // Binning keeps every factor-th point, starting with the first.
    const int factor = binning_factor(block.x_binning);
    const int width = points / factor;
    if (block.x_binning > 0) {
        for (int m = 0; m < width; ++m) {
            z_output[m] = z_output[m * factor];
            intensity_output[m] = intensity_output[m * factor];
        }
    }

    // The region's points move to the front and the count is theirs; a region that does not
    // fit the binned width leaves the profile as it is.
    int result = width;
    const int start = block.x_roi_start;
    const int end = block.x_roi_end > 0 ? std::min(block.x_roi_end, width) : width;
    if (start >= 0 && start <= end) {
        if (start > 0) {
            std::copy(z_output.begin() + start, z_output.begin() + end, z_output.begin());
            std::copy(intensity_output.begin() + start, intensity_output.begin() + end,
                      intensity_output.begin());
        }
        result = end - start;
    }

    const int offsets = std::clamp(block.z_offset_count, 0, TRQ5_2_EXTEND_Z_OFFSETS);
    for (int i = 0; i < offsets; ++i) {
        if (z_output[i] > -offset_limit && z_output[i] < offset_limit) {
            z_output[i] += block.z_offset[i] / 100.0;
        }
    }
    return result;
}

std::vector<double> profile_processor::convert_center_line(const double* rows, int n) {
    if (settings == nullptr) return {};
    const int count = std::clamp(n, 0, columns);
    std::copy_n(rows, count, peak_row_buffer.begin());
    std::vector<double> distances(columns);
    profile_geometry::calib_line(table, peak_row_buffer.data(), columns, distances.data());
    distances.resize(count);
    return distances;
}

void profile_processor::get_profile_x100(std::int32_t* out, int n) const {
    const int count = std::clamp(n, 0, points);
    for (int i = 0; i < count; ++i) {
        out[i] = saturating_cast<std::int32_t>(z_output[i] * 100.0, invalid_output);
    }
}

void profile_processor::get_intensity(unsigned char* out, int n) const {
    std::copy_n(intensity_output.begin(), std::clamp(n, 0, points), out);
}

std::vector<double> profile_processor::get_profile() const { return z_output; }

std::vector<float> profile_processor::get_profile_float() const {
    return std::vector<float>(z_output.begin(), z_output.end());
}
