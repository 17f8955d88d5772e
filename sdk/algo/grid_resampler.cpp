#include "sdk/algo/grid_resampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "sdk/algo/profile_geometry.h"
#include "sdk/algo/vector_loops.h"

namespace {

// The chain's invalid tolerance is a single-precision constant.
constexpr double invalid_tolerance = static_cast<double>(1e-6f);
// Each pair first writes itself as the owner of this many grid points; pairs that own more
// (a wide gap in X) go on in a loop.
constexpr int owner_run = 4;
// Columns further out than this many grid steps, or closer together than narrowest_pair,
// take the general search: the arithmetic below keeps its range.
constexpr double largest_step = 1 << 30;
constexpr double narrowest_pair = 1e-100;
// A reciprocal is good when w * r is this close to 1; slopes from it then lie well within
// the margin, and levels well within the snap.
constexpr double reciprocal_tolerance = 1e-13;
constexpr double slope_margin = 1e-12;
// A level within 1 / level_snap_scale of an integer becomes that integer in single
// precision; one below the next integer by less than 1 / level_edge_scale may or may not (it
// is divided instead).
constexpr double level_snap_scale = 1 << 26;
constexpr int level_edge_scale = 1 << 15;

// 1 / w for a positive normal w, without the divider: a first guess from the exponent bits,
// within 12 %, refined by Newton steps that each square the relative error.
double reciprocal_of(double w) {
    std::uint64_t bits;
    std::memcpy(&bits, &w, sizeof bits);
    bits = 0x7FDE623822FC16E6ull - bits;
    double r;
    std::memcpy(&r, &bits, sizeof r);
    for (int step = 0; step < 4; ++step) r = r * (2.0 - w * r);
    return r;
}

}  // namespace

void grid_resampler::set_grid(const double* grid, int count) {
    points = std::max(count, 0);
    padded_grid.assign(points + 2, std::numeric_limits<double>::infinity());
    padded_grid[0] = -std::numeric_limits<double>::infinity();
    std::copy(grid, grid + points, padded_grid.begin() + 1);
    owner.assign(points + owner_run, 0);
    point_levels.assign(points, 0);
    bool ascending = points >= 2;
    for (int i = 1; i < points; ++i) ascending = ascending && grid[i - 1] < grid[i];
    uniform = ascending && std::isfinite(grid[0]) && std::isfinite(grid[points - 1]);
    if (!uniform) return;
    grid_span = points;
    first_x = grid[0];
    steps_per_x = (points - 1) / (grid[points - 1] - grid[0]);
    // Every point within a small part of a step of its place on the even spacing: then the
    // estimated count of points below a column is off by one at most.
    for (int i = 0; i < points; ++i) {
        uniform = uniform && std::fabs((grid[i] - first_x) * steps_per_x - i) < 0.25;
    }
}

void grid_resampler::resample(const double* source_x, const double* source_distance,
                              const unsigned char* source_intensity, const int* source_flags,
                              int source_count, double* out_distance, unsigned char* out_intensity,
                              int* out_flags, double slope_limit, int mode, int invalid) {
    const double invalid_distance = invalid;
    if (!fast_path_applies(source_x, source_count) ||
        !classify_pairs(source_x, source_distance, source_intensity, source_flags, source_count,
                        slope_limit, invalid_distance)) {
        profile_geometry::resample_to_grid(source_x, source_distance, source_intensity,
                                           source_flags, source_count, padded_grid.data() + 1,
                                           out_distance, out_intensity, out_flags, points,
                                           slope_limit, mode, invalid);
        return;
    }
    count_grid_points(source_x, source_count);
    assign_owners(source_count);
    interpolate(source_x, source_distance, out_distance, out_intensity, out_flags, mode,
                invalid_distance);
    if (undecided_levels > 0) recheck_levels(source_x, source_intensity, out_intensity);
    // Grid points beyond the columns.
    const auto outside = [&](int from, int to) {
        std::fill(out_distance + from, out_distance + to, invalid_distance);
        std::fill(out_intensity + from, out_intensity + to, 0);
        std::fill(out_flags + from, out_flags + to, 0);
    };
    outside(0, low);
    outside(high, points);
}

bool grid_resampler::fast_path_applies(const double* x, int n) const {
    if (!uniform || n < 2) return false;
    // Counting grid points arithmetically needs the columns within reach of an int (X
    // increases in between: classify_pairs checks).
    const double first_step = (x[0] - first_x) * steps_per_x;
    const double last_step = (x[n - 1] - first_x) * steps_per_x;
    return first_step > -largest_step && last_step < largest_step;
}

// at_or_below[k] = the number of grid points <= x[k]: estimated from the even spacing, which
// is off by one at most (set_grid checks the spacing, fast_path_applies the range), then
// corrected once up and once down.
void grid_resampler::count_grid_points(const double* x, int n) {
    if (static_cast<int>(at_or_below.size()) < n) at_or_below.resize(n);
    const double* const grid = padded_grid.data() + 1;  // grid[-1] = -inf, grid[points] = inf
    int* const count = at_or_below.data();
    const double origin = first_x;
    const double scale = steps_per_x;
    // A double the compiler cannot see to be whole, so that it does not move the conversion
    // below behind a branch; and the corrections stay in doubles: so the loop vectorises.
    const double last = grid_span;
#pragma omp simd
    for (int k = 0; k < n; ++k) {
        double estimate = (x[k] - origin) * scale + 1.0;
        estimate = estimate > 0.0 ? estimate : 0.0;
        estimate = estimate < last ? estimate : last;
        int c = static_cast<int>(estimate);
        const double up = grid[c] <= x[k] ? 1.0 : 0.0;
        c = static_cast<int>(c + up);
        const double down = grid[c - 1] > x[k] ? 1.0 : 0.0;
        count[k] = static_cast<int>(c - down);
    }
    low = static_cast<int>(std::lower_bound(grid, grid + points, x[0]) - grid);
    high = count[n - 1];
}

// Pair k owns the grid points in (x[k], x[k + 1]], pair 0 also one on x[0]: the first pair at
// or after the last bracket that brackets the point, as the general search finds it.
void grid_resampler::assign_owners(int n) {
    int* const owners = owner.data();
    for (int k = 0; k < n - 1; ++k) {
        const int start = k == 0 ? low : at_or_below[k];
        const int end = at_or_below[k + 1];
        // Later pairs overwrite what lies beyond this pair's own points.
        for (int s = 0; s < owner_run; ++s) owners[start + s] = k;
        for (int i = start + owner_run; i < end; ++i) owners[i] = k;
    }
}

bool grid_resampler::classify_pairs(const double* x, const double* distance,
                                    const unsigned char* intensity, const int* flags, int n,
                                    double slope_limit, double invalid) {
    if (static_cast<int>(kinds.size()) < n) {
        kinds.resize(n);
        reciprocal_width.resize(n);
        levels.resize(n);
    }
    for (int j = 0; j < n; ++j) levels[j] = intensity[j];
    int* const kind = kinds.data();
    double* const reciprocal = reciprocal_width.data();
    const double surely_gentle = slope_limit * (1.0 - slope_margin);
    const double surely_steep = slope_limit * (1.0 + slope_margin);
    int undecided_pairs = 0;
#pragma omp simd reduction(+ : undecided_pairs)
    for (int j = 0; j < n - 1; ++j) {
        const double d0 = distance[j];
        const double d1 = distance[j + 1];
        const double w = x[j + 1] - x[j];
        const double r = reciprocal_of(w);
        const double slope = std::fabs(d1 - d0) * r;
        // Not increasing (NaN included), or so narrow that the reciprocal leaves the range of
        // doubles: settled below.
        const int narrow = (w > narrowest_pair) == 0;
        const int marked = (narrow == 0) & ((flags[j] == 1) | (flags[j + 1] == 1));
        const int lost = (narrow == 0) & (marked == 0) &
                         ((d0 - invalid < invalid_tolerance) | (d1 - invalid < invalid_tolerance));
        const int judged = (narrow == 0) & (marked == 0) & (lost == 0);
        const int sure = std::fabs(w * r - 1.0) < reciprocal_tolerance;
        const int is_steep = judged & sure & (slope > surely_steep);
        const int open = narrow | (judged & ((sure == 0) | (((slope < surely_gentle) == 0) &
                                                            ((slope > surely_steep) == 0))));
        // Arithmetic rather than a chain of conditions, so that nothing moves behind a branch.
        kind[j] = marked * flagged + lost * invalid_pair + is_steep * steep + open * undecided;
        reciprocal[j] = r;
        undecided_pairs += open;
    }
    if (undecided_pairs == 0) return true;
    for (int j = 0; j < n - 1; ++j) {
        if (kind[j] != undecided) continue;
        const double w = x[j + 1] - x[j];
        if (!(w > narrowest_pair)) return false;
        kind[j] = slope_limit > std::fabs((distance[j + 1] - distance[j]) / w) ? gentle : steep;
        reciprocal[j] = 1.0 / w;
    }
    return true;
}

void grid_resampler::interpolate(const double* x, const double* distance, double* out_distance,
                                 unsigned char* out_intensity, int* out_flags, int mode,
                                 double invalid) {
    const double* const level_of = levels.data();
    const double* const grid = padded_grid.data() + 1;
    const int* const owners = owner.data();
    const int* const kind = kinds.data();
    const double* const reciprocal = reciprocal_width.data();
    int* const point_level = point_levels.data();
    int undecided = 0;
    // Every decision is taken on integers: the compiler vectorises choices between doubles by
    // an integer condition, not by a comparison of doubles whose result feeds integers.
#pragma omp simd reduction(+ : undecided)
    for (int i = low; i < high; ++i) {
        const int j = owners[i];
        const double g = grid[i];
        const double x0 = x[j];
        const double x1 = x[j + 1];
        const double d0 = distance[j];
        const double d1 = distance[j + 1];
        const double across = ((x1 - g) * d0 + (g - x0) * d1) / (x1 - x0);
        // The level, in single precision and truncated, from the reciprocal. It lies in
        // [0, 256]: the pair brackets g and its reciprocal is good. Within level_snap of an
        // integer it is that integer; just below one it is divided afterwards.
        const double q = ((x1 - g) * level_of[j] + (g - x0) * level_of[j + 1]) * reciprocal[j];
        const int nearest = static_cast<int>(q + 0.5);
        const int whole = static_cast<int>(q);
        const int snapped = static_cast<int>((q - nearest) * level_snap_scale) == 0;
        const int level = whole + (snapped & (nearest != whole));
        const int just_below =
            static_cast<int>((q - whole) * level_edge_scale) >= level_edge_scale - 1;
        const int k = kind[j];
        const int interpolated = k == gentle;
        undecided += interpolated & (snapped == 0) & just_below;
        // Steep and flagged pairs alike: interpolated, the farther distance or invalid.
        const double farther = d0 < d1 ? d1 : d0;
        const double steep_value = either(mode == 1, across, either(mode == 2, farther, invalid));
        out_distance[i] =
            either(interpolated, across, either(k == invalid_pair, invalid, steep_value));
        point_level[i] = level * interpolated;
        out_flags[i] = k == flagged;
    }
    undecided_levels = undecided;
    // Bytes apart: in the loop above they would make the compiler take 16 points at once, more
    // than the registers hold.
    for (int i = low; i < high; ++i) out_intensity[i] = static_cast<unsigned char>(point_level[i]);
}

// The levels too close to call, divided as the general search does.
void grid_resampler::recheck_levels(const double* x, const unsigned char* intensity,
                                    unsigned char* out_intensity) {
    const double* const grid = padded_grid.data() + 1;
    for (int i = low; i < high; ++i) {
        const int j = owner[i];
        if (kinds[j] != gentle) continue;
        const double g = grid[i];
        const double x0 = x[j];
        const double x1 = x[j + 1];
        const double level = ((x1 - g) * intensity[j] + (g - x0) * intensity[j + 1]) / (x1 - x0);
        out_intensity[i] = static_cast<unsigned char>(static_cast<float>(level));
    }
}
