// Turns one sensor's raw column peaks into a calibrated profile: distances, column X, gap
// filling, smoothing, resampling onto the fixed 4096-point X grid, optional filtering over
// time, heights, mirror, inversion, levelling and the extension block. Also converts the peak
// line of a camera image into distances. One per device, shared by all its callers.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "corvane/laser_model.h"
#include "corvane/trq5_settings.h"
#include "sdk/algo/kv_rotate_2d.h"
#include "sdk/algo/mov_avg_t.h"
#include "sdk/algo/process_invalid_t.h"
#include "sdk/algo/profile_columns.h"
#include "sdk/algo/profile_geometry.h"
#include "sdk/algo/profile_settings.h"
#include "sdk/algo/temporal_median_history.h"
#include "sdk/algo/output_grid.h"

class profile_processor {
  public:
    static constexpr int columns = profile_columns::columns;
    static constexpr int points = profile_columns::points;
    static constexpr int info_size = 20;  // bytes of a profile's information record
    // Markers: distances (µm), heights (µm) and output heights (0.01 µm).
    static constexpr double invalid_distance = profile_columns::invalid_distance;
    static constexpr double invalid_height = -9999000.0;
    static constexpr std::int32_t invalid_output = -999900000;

    profile_processor();
    profile_processor(const profile_processor&) = delete;
    profile_processor& operator=(const profile_processor&) = delete;

    // Neither is owned; both must outlive the processor.
    void attach(trq5_settings* settings, tr_laser_reg::laser_model* model);

    // Takes `lock` itself. Accepts only 2048 rows of 10 coefficients (highest power first);
    // then also rebuilds the X grid from the pitch in register 285 (0.01 µm; 0 without a
    // register image). A rejected table changes nothing.
    bool load_calibration_table(std::vector<std::vector<double>> table);

    // Runs the chain on n columns of peaks (1/256 µm; in raw mode the converted peak line).
    // Intensity (n bytes) and info (info_size bytes) may be null: a null intensity keeps the
    // previous one. Returns -1 without a register image, 0 in raw mode (which stops after
    // filling the gaps of all columns, peak rows included), else the number of output points.
    // The caller holds `lock` until it has read this profile's outputs.
    int process_profile(const std::uint32_t* peaks, const unsigned char* intensity, int n,
                        const void* info, bool temporal, bool raw, bool recreate);

    // The same chain split for frames that other threads take through its per-frame steps:
    // the settings as they stand now (false without a register image; no lock needed), ...
    bool read_settings(profile_settings& out) const;
    // ... then, after profile_columns::resample ran with them, the rest of the chain on that
    // frame's resampled distances and intensities, in place: temporal filters, heights,
    // mirror, inversion, levelling and the extension block. `column_levels` (the 2048
    // gap-filled column intensities, or null) become those that a later call without
    // intensity reuses. Returns the number of output points. Called in frame order, under
    // `lock`.
    int finish_profile(const profile_settings& settings, double* z, unsigned char* levels,
                       const unsigned char* column_levels, const void* info, bool temporal,
                       bool recreate);

    // Keeps the n peak rows (pixels) and returns their calibrated distances, -1.0 where a
    // column has no peak (or no table is loaded yet). Empty without a register image.
    std::vector<double> convert_center_line(const double* rows, int n);

    // The first min(n, 4096) output heights in units of 0.01 µm, truncated toward zero.
    void get_profile_x100(std::int32_t* out, int n) const;
    void get_intensity(unsigned char* out, int n) const;
    std::vector<double> get_profile() const;
    std::vector<float> get_profile_float() const;

    // The gap-filled peak line (pixels) after a raw-mode call, one row per column.
    const double* peak_rows() const { return work.peak_rows.data(); }
    // The output X positions (µm), one per point.
    const double* x_grid() const { return grid.values(); }
    // Copy of the last information record given.
    const std::array<unsigned char, info_size>& info() const { return info_record; }

    std::mutex lock;

  private:
    void apply_temporal_filters(const profile_settings& frame, double* z, bool recreate);
    void apply_heights_and_orientation(const profile_settings& frame, double* z,
                                       unsigned char* levels);
    int apply_extension_block(const profile_settings& frame, double* z, unsigned char* levels);

    calibration_table table;
    std::atomic<double> x_pitch{0.0};  // µm, set with the table
    output_grid grid;
    profile_columns work;
    profile_settings current;  // the settings of this processor's own calls
    std::vector<double> z_output;
    std::vector<unsigned char> intensity_output;
    std::vector<int> output_flags;
    std::vector<double> height_scratch;
    temporal_median_history history{points};
    std::shared_ptr<MovAvgT> moving_average_filter;
    // Created with the moving average so that its state follows the batch; no step applies it.
    std::shared_ptr<ProcessInvalidT> invalid_point_filter;
    trq5_settings* settings = nullptr;
    tr_laser_reg::laser_model* model = nullptr;
    std::shared_ptr<kv_rotate_2d> levelling;
    std::array<unsigned char, info_size> info_record{};
};
