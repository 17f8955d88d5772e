// Geometric steps of the profile chain: the X of each sensor column, gap filling, repair of X
// that runs backwards, the per-column calibration polynomial, and resampling onto the X grid.
// They keep no state; the tools object carries them as methods (it derives from this class).
#pragma once

#include <array>
#include <vector>

// One row per sensor column: c0 multiplies the ninth power of the peak row, c9 is the constant.
using calibration_row = std::array<double, 10>;
using calibration_table = std::vector<calibration_row>;

class profile_geometry {
  public:
    // X[k] = (a d^2 + b d + c)(k - 1024) with d = distance[k]; 1024 is the sensor's centre
    // column. Covers the first 2 * (n / 2) columns, so with an odd n the last keeps its X.
    static void columns_to_x(double a, double b, double c, const double* distance, double* x,
                             int n);

    // Fills runs of invalid columns (distance below 0) between two valid ones. X is always
    // filled; distance, second channel and intensity only for gaps that touch neither end and
    // are at most largest_gap wide: gently sloped gaps are interpolated, steep ones are
    // flagged and, by mode, interpolated (1), held at the farther edge (2) or left invalid.
    static void fill_gaps(double* x, double* distance, double* second, unsigned char* intensity,
                          int* flags, int n, int largest_gap, float slope_limit, int mode);

    // Re-spaces columns where X folds back (X must increase), giving their valid distances
    // the farther of the fold's two end distances. Distances within 1e-6 of `invalid` stay.
    static void repair_x_order(double* x, double* distance, int n, double invalid);

    // Evaluates the column's ninth-order polynomial at value. A value <= 0, or a column that
    // the table has no row for, gives false and -1.0.
    static bool calib_poly(const calibration_table& table, int column, double value, double* out);

    // Peak rows (pixels, taken at single precision) to distances, -1.0 where calib_poly fails.
    // Covers the first 2 * (n / 2) columns.
    static void calib_line(const calibration_table& table, const double* rows, int n, double* out);

    // Interpolates the columns onto an ascending grid. Grid points outside the columns' X
    // range, or between columns that are invalid (below invalid + 1e-6) or fold back, become
    // `invalid` with intensity 0; flagged and steep brackets follow mode as in fill_gaps.
    static void resample_to_grid(const double* source_x, const double* source_distance,
                                 const unsigned char* source_intensity, const int* source_flags,
                                 int source_count, const double* grid_x, double* out_distance,
                                 unsigned char* out_intensity, int* out_flags, int out_count,
                                 double slope_limit, int mode, int invalid);
};
