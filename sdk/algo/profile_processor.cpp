/*
 * Runs one device's profile chain. process_profile snapshots the settings into `current`, converts
 * and resamples the peaks through `work` onto the X grid into z_output, then passes the result to
 * finish_profile. finish_profile runs the temporal filters, heights, orientation and the extension
 * block in place. finish_profile is also the entry point for frames that were resampled on other
 * threads with their own settings and arrays. The column intensities in `work`, the history, the
 * filters and the information record all carry over between calls, which is why calls must come in
 * frame order under `lock`.
 */
#include "sdk/algo/profile_processor.h"

#include <algorithm>
#include <cstring>

#include "sdk/algo/profile_geometry.h"
#include "sdk/algo/profile_heights.h"

namespace {

constexpr int calibration_coefficients = 10;
constexpr double degrees_per_radian = 57.29577951308232;
// Offsets leave invalid heights (and anything as far out) alone.
constexpr double offset_limit = 9998999.0;

constexpr std::uint32_t x_pitch_register = 285;

constexpr unsigned mirror_bit = 1;
constexpr unsigned invert_bit = 2;

// Codes 1 to 4 give 2, 4, 8 or 16, so code 3 keeps every 8th point; any other code gives 1,
// meaning no binning.
int binning_factor(std::int32_t code) { return code >= 1 && code <= 4 ? 1 << code : 1; }

}  // namespace

profile_processor::profile_processor()
    : z_output(points, 0.0),
      intensity_output(points, 0),
      output_flags(points, 0),
      height_scratch(points, 0.0),
      levelling(std::make_shared<kv_rotate_2d>()) {}

void profile_processor::attach(trq5_settings* image, tr_laser_reg::laser_model* record) {
    settings = image;
    model = record;
}

// Every row is checked before the lock is taken, so a rejected table leaves the table, grid and
// pitch untouched.
bool profile_processor::load_calibration_table(std::vector<std::vector<double>> rows) {
    if (rows.size() != columns) return false;
    for (const std::vector<double>& row : rows) {
        if (row.size() != calibration_coefficients) return false;
    }
    std::lock_guard<std::mutex> guard(lock);
    table.resize(columns);
    for (int i = 0; i < columns; ++i) std::copy(rows[i].begin(), rows[i].end(), table[i].begin());

    // The register holds 0.01 µm, so a value of 1250 gives a pitch of 12.5 µm.
    const double pitch = settings != nullptr ? settings->get_vals(x_pitch_register) / 100.0 : 0.0;
    grid.of_pitch(pitch);
    x_pitch = pitch;
    return true;
}

bool profile_processor::read_settings(profile_settings& out) const {
    if (settings == nullptr || model == nullptr) return false;
    out.read(*settings, *model);
    // profile_settings::read leaves the pitch out, so it is added here from the value the last
    // table set.
    out.x_pitch = x_pitch;
    return true;
}

int profile_processor::process_profile(const std::uint32_t* peaks, const unsigned char* intensity,
                                       int n, const void* info, bool temporal, bool raw,
                                       bool recreate) {
    if (!read_settings(current)) return -1;
    // Out-of-range counts are clamped: 3000 becomes 2048 and a negative n becomes 0.
    const int count = std::clamp(n, 0, columns);
    if (intensity != nullptr) std::copy_n(intensity, count, work.levels.begin());
    work.convert(current, peaks, count);
    // Raw mode stops before resampling, so z_output and intensity_output still hold the last
    // non-raw profile.
    if (raw) {
        if (info != nullptr) std::memcpy(info_record.data(), info, info_size);
        work.fill_all_gaps(current);
        return 0;
    }
    work.resample(current, grid.of_pitch(current.x_pitch), z_output.data(),
                  intensity_output.data(), output_flags.data());
    // No column_levels are passed here because work.levels already holds this call's gap-filled
    // intensities.
    return finish_profile(current, z_output.data(), intensity_output.data(), nullptr, info,
                          temporal, recreate);
}

int profile_processor::finish_profile(const profile_settings& frame, double* z,
                                      unsigned char* levels, const unsigned char* column_levels,
                                      const void* info, bool temporal, bool recreate) {
    if (column_levels != nullptr) std::copy_n(column_levels, columns, work.levels.begin());
    if (info != nullptr) std::memcpy(info_record.data(), info, info_size);
    if (temporal) apply_temporal_filters(frame, z, recreate);
    apply_heights_and_orientation(frame, z, levels);
    return apply_extension_block(frame, z, levels);
}

void profile_processor::apply_temporal_filters(const profile_settings& frame, double* z,
                                               bool recreate) {
    // Only a recreate resets the history and builds the filters from this frame's settings.
    // Otherwise the filters made earlier keep their size, and before the first recreate there is
    // no moving average at all.
    if (recreate) {
        history.clear();
        moving_average_filter = createMovAvgT(points, frame.average_frames);
        invalid_point_filter =
            createProcessInvalidT(frame.invalid_hold, frame.invalid_confirm, points);
    }
    history.push_back(z);
    // One profile per call at most, so a lowered depth shrinks the history gradually.
    if (history.size() > frame.median_depth + 1) history.pop_front();
    history.filter(z, frame.median_depth);
    if (moving_average_filter) moving_average_filter->process(z, points);
}

void profile_processor::apply_heights_and_orientation(const profile_settings& frame, double* z,
                                                      unsigned char* levels) {
    const double reference = static_cast<std::uint32_t>(frame.z_ref);
    distances_to_heights(z, points, reference, invalid_height, height_scratch.data());

    if (frame.output_bits & mirror_bit) {
        // The grid is symmetric about its middle (X[4095 - i] = pitch - X[i]), so reversing
        // the points mirrors the profile without touching X.
        std::reverse(z, z + points);
        std::reverse(levels, levels + points);
    }
    // Inversion maps a level of 200 to 55 but keeps 0 at 0. It negates only heights above the
    // invalid marker, so -9999000 stays recognisable.
    if (frame.output_bits & invert_bit) {
        for (int i = 0; i < points; ++i) {
            if (levels[i] > 0) levels[i] = static_cast<unsigned char>(255 - levels[i]);
        }
        for (int i = 0; i < points; ++i) {
            if (z[i] > invalid_height) z[i] = -z[i];
        }
    }
    // The angle is in 0.00001 degree: 150000 gives 1.5 degrees, about 0.02618 radians. A zero
    // angle skips the rotation even when levelling is on.
    if (frame.levelling && frame.levelling_angle != 0) {
        levelling->angle_degrees = frame.levelling_angle / 100000.0;
        levelling->angle_radians = levelling->angle_degrees / degrees_per_radian;
        levelling->rotate(grid.of_pitch(frame.x_pitch), z, points);
    }
}

int profile_processor::apply_extension_block(const profile_settings& frame, double* z,
                                             unsigned char* levels) {
    if (!frame.extension) return points;

    // Binning keeps every factor-th point, starting with the first.
    const int factor = binning_factor(frame.x_binning);
    const int width = points / factor;
    // A code outside 1 to 4 gives factor 1, and the loop then copies each point onto itself.
    if (frame.x_binning > 0) {
        for (int m = 0; m < width; ++m) {
            z[m] = z[m * factor];
            levels[m] = levels[m * factor];
        }
    }

    // The region's points move to the front and the count is theirs; a region that does not
    // fit the binned width leaves the profile as it is.
    int result = width;
    const int start = frame.x_roi_start;
    // A non-positive end means the binned width. With factor 4 (width 1024), start 100 and end 300
    // move points 100 to 299 to the front and return 200. A start of 2000 exceeds the end 1024, so
    // 1024 is returned.
    const int end = frame.x_roi_end > 0 ? std::min(frame.x_roi_end, width) : width;
    if (start >= 0 && start <= end) {
        if (start > 0) {
            std::copy(z + start, z + end, z);
            std::copy(levels + start, levels + end, levels);
        }
        result = end - start;
    }

    // Offsets apply to the first points after the region has moved, in 0.01 µm, so 250 adds 2.5
    // µm. Points at or beyond the invalid markers keep their value.
    const int offsets = static_cast<int>(frame.z_offsets.size());
    for (int i = 0; i < offsets; ++i) {
        if (z[i] > -offset_limit && z[i] < offset_limit) z[i] += frame.z_offsets[i] / 100.0;
    }
    return result;
}

// Rows past n keep the previous call's values in work.peak_rows; the calibration runs over every
// column and the result is cut back to n.
std::vector<double> profile_processor::convert_center_line(const double* rows, int n) {
    if (settings == nullptr) return {};
    const int count = std::clamp(n, 0, columns);
    std::copy_n(rows, count, work.peak_rows.begin());
    std::vector<double> distances(columns);
    profile_geometry::calib_line(table, work.peak_rows.data(), columns, distances.data());
    distances.resize(count);
    return distances;
}

void profile_processor::get_profile_x100(std::int32_t* out, int n) const {
    heights_x100(z_output.data(), std::clamp(n, 0, points), invalid_output, out);
}

void profile_processor::get_intensity(unsigned char* out, int n) const {
    std::copy_n(intensity_output.begin(), std::clamp(n, 0, points), out);
}

std::vector<double> profile_processor::get_profile() const { return z_output; }

std::vector<float> profile_processor::get_profile_float() const {
    return std::vector<float>(z_output.begin(), z_output.end());
}
