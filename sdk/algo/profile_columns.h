// The part of the profile chain that depends only on one profile and its settings: peaks to
// distances, column X, gap filling, median, mean, repair of the X order and resampling onto
// the X grid. Each thread that runs it keeps its own columns.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/algo/profile_settings.h"

class profile_columns {
  public:
    static constexpr int columns = 2048;  // sensor columns, one raw peak each
    static constexpr int points = 4096;   // output points on the X grid
    static constexpr double invalid_distance = -1.0;

    profile_columns();

    // Distances (µm, -1.0 beyond the raw limit) of the first n columns from their raw peaks
    // (1/256 µm), and the X of all columns.
    void convert(const profile_settings& settings, const std::uint32_t* peaks, int n);
    // Camera-image mode: fills the gaps of all columns, the peak rows carried along.
    void fill_all_gaps(const profile_settings& settings);
    // Profile mode: gap filling, median, mean and X order repair on the columns 8..2039, then
    // resampling onto the grid: `points` distances (-1.0 invalid), intensities and flags.
    void resample(const profile_settings& settings, const double* grid, double* z,
                  unsigned char* levels, int* flags);

    std::vector<double> x;
    std::vector<double> distance;
    std::vector<double> peak_rows;       // the second channel of gap filling
    std::vector<unsigned char> levels;   // intensity per column, gap-filled in place
    std::vector<int> gap_flags;
};
