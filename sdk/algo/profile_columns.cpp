/*
 * Holds one profile's per-column working arrays and runs the single-profile steps on them.
 * convert() comes first, filling distance and x. Then fill_all_gaps() works on all 2048 columns,
 * or resample() works on a window of them and writes the grid outputs. The arrays persist between
 * calls, so columns at or beyond n keep their earlier distances.
 */
#include "sdk/algo/profile_columns.h"

#include <algorithm>

#include "sdk/algo/peak_distances.h"
#include "sdk/algo/profile_geometry.h"
#include "sdk/algo/profile_smoothing.h"

namespace {

// In profile mode only the columns 8..2039 take part after their X is known.
constexpr int window_start = 8;
// The window is 8 + 2032 = 2040, so it ends at column 2039 and leaves 8 columns out at each end.
constexpr int window_count = 2032;

}  // namespace

profile_columns::profile_columns()
    : x(columns, 0.0),
      distance(columns, 0.0),
      peak_rows(columns, 0.0),
      levels(columns, 0),
      gap_flags(columns, 0) {}

void profile_columns::convert(const profile_settings& settings, const std::uint32_t* peaks,
                              int n) {
    // 64-bit: a large reference distance plus range would wrap in 32 bits.
    const std::int64_t raw_limit = (std::int64_t{settings.z_ref} + settings.z_max) * 256;
    // Clamping keeps the conversion inside the 2048-entry array; a negative n converts nothing.
    peaks_to_distances(peaks, std::clamp(n, 0, columns), raw_limit, distance.data());
    profile_geometry::columns_to_x(settings.x_a, settings.x_b, settings.x_c, distance.data(),
                                   x.data(), columns);
}

void profile_columns::fill_all_gaps(const profile_settings& settings) {
    profile_geometry::fill_gaps(x.data(), distance.data(), peak_rows.data(), levels.data(),
                                gap_flags.data(), columns, settings.largest_gap,
                                static_cast<float>(settings.gap_slope), settings.gap_mode);
}

void profile_columns::resample(const profile_settings& settings, const double* grid, double* z,
                               unsigned char* out_levels, int* flags) {
    double* const wx = x.data() + window_start;
    double* const wd = distance.data() + window_start;
    unsigned char* const wl = levels.data() + window_start;
    int* const wf = gap_flags.data() + window_start;
    // The peak rows ride along as the second channel. Gaps are filled first, so the median and
    // mean see filled distances rather than -1.0 runs.
    profile_geometry::fill_gaps(wx, wd, peak_rows.data() + window_start, wl, wf, window_count,
                                settings.largest_gap, static_cast<float>(settings.gap_slope),
                                settings.gap_mode);
    profile_smoothing::median_smooth(wd, window_count,
                                     static_cast<std::uint16_t>(settings.median_window));
    // The half-width is at least 1: a mean_width of 0 or 1 gives 1, and 7 gives 3.
    profile_smoothing::mean_smooth(wd, window_count,
                                   static_cast<std::uint16_t>(std::max(settings.mean_width / 2, 1)));
    // Folds are repaired after smoothing because resample_to_grid brackets no pair whose X folds
    // back, and would leave those grid points invalid.
    profile_geometry::repair_x_order(wx, wd, window_count, invalid_distance);
    profile_geometry::resample_to_grid(wx, wd, wl, wf, window_count, grid, z, out_levels, flags,
                                       points, settings.gap_slope, settings.gap_mode,
                                       static_cast<int>(invalid_distance));
}
