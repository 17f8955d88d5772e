// Resampling of the processor's columns onto its fixed X grid, the same as
// profile_geometry::resample_to_grid on that grid bit for bit, at a fraction of the cost.
//
// Where the columns' X increases strictly, the pair of columns around each grid point follows
// from the X of the columns alone: the grid is uniform, so the grid points up to a column's X
// are counted arithmetically, and each grid point's pair is written out before the points are
// computed side by side. Divisions are what is left to wait for: the distance needs its own;
// the intensity and the slope test use a reciprocal per pair and decide exactly, falling back to
// the division in the rare case too close to call. Any other X (folds that the repair left,
// repeats, NaN or infinities) takes the general search.
#pragma once

#include <cstdint>
#include <vector>

class grid_resampler {
  public:
    // The ascending grid of `count` points; replaces the previous one.
    void set_grid(const double* grid, int count);

    // As profile_geometry::resample_to_grid(source..., grid, out..., count of the grid, ...).
    void resample(const double* source_x, const double* source_distance,
                  const unsigned char* source_intensity, const int* source_flags, int source_count,
                  double* out_distance, unsigned char* out_intensity, int* out_flags,
                  double slope_limit, int mode, int invalid);

  private:
    enum pair_kind : int { gentle, flagged, invalid_pair, steep, undecided };

    bool fast_path_applies(const double* x, int n) const;
    // The loops below are kept out of line: inlined into resample(), they no longer vectorise.
    [[gnu::noinline]] void count_grid_points(const double* x, int n);
    void assign_owners(int n);
    // False where X does not increase strictly (the general search then takes over).
    [[gnu::noinline]] bool classify_pairs(const double* x, const double* distance,
                                          const unsigned char* intensity, const int* flags, int n,
                                          double slope_limit, double invalid);
    [[gnu::noinline]] void interpolate(const double* x, const double* distance,
                                       double* out_distance, unsigned char* out_intensity,
                                       int* out_flags, int mode, double invalid);
    void recheck_levels(const double* x, const unsigned char* intensity,
                        unsigned char* out_intensity);

    // The grid with -inf before and +inf after it, so that searches need no bounds.
    std::vector<double> padded_grid;
    int points = 0;
    bool uniform = false;  // strictly ascending and evenly spaced enough to count arithmetically
    double first_x = 0.0;
    double steps_per_x = 0.0;
    double grid_span = 0.0;  // the number of points

    // This call's work: per column, the grid points at or below its X; per pair of columns,
    // its kind and the reciprocal of its width; per grid point, its pair.
    std::vector<int> at_or_below;
    std::vector<int> kinds;
    std::vector<double> reciprocal_width;
    std::vector<double> levels;  // the columns' intensities
    std::vector<int> owner;
    std::vector<int> point_levels;
    int low = 0;   // first grid point at or above the first column's X
    int high = 0;  // first grid point above the last column's X
    int undecided_levels = 0;
};
