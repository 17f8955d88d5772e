#include "sdk/algo/profile_geometry.h"

#include <algorithm>
#include <cmath>

#include "sdk/algo/column_runs.h"
#include "sdk/algo/saturating_cast.h"
#include "sdk/algo/wide_vectors.h"

namespace {

// The chain's steps and tolerance are single-precision constants widened to double; keeping
// them so keeps its X and invalid tests bit for bit.
constexpr double gap_x_step = static_cast<double>(0.1f);
constexpr double fold_x_step = static_cast<double>(0.001f);
constexpr double invalid_tolerance = static_cast<double>(1e-6f);

constexpr double centre_column = 1024.0;

// Distance that a steep (or flagged) stretch gets in each gap mode.
double steep_distance(int mode, double interpolated, double left, double right, double invalid) {
    switch (mode) {
        case 1:
            return interpolated;
        case 2:
            return std::max(left, right);
        default:
            return invalid;
    }
}

VECTOR_LOOP inline void x_of_columns(double a, double b, double c, const double* distance,
                                     double* x, int covered) {
#pragma omp simd
    for (int k = 0; k < covered; ++k) {
        const double d = distance[k];
        x[k] = (a * d * d + b * d + c) * (k - centre_column);
    }
}

}  // namespace

void profile_geometry::columns_to_x(double a, double b, double c, const double* distance, double* x,
                                    int n) {
    run_vectorised([&]() VECTOR_LOOP { x_of_columns(a, b, c, distance, x, n / 2 * 2); });
}

void profile_geometry::fill_gaps(double* x, double* distance, double* second,
                                 unsigned char* intensity, int* flags, int n, int largest_gap,
                                 float slope_limit, int mode) {
    std::fill(flags, flags + std::max(n, 0), 0);
    int j = 0;
    while (j < n) {
        if (!(distance[j] < 0)) {
            ++j;
            continue;
        }
        const int s = j;
        const int e = invalid_run_end(distance, s, n);
        const int l = s - 1;
        j = e + 1;

        if (l < 0 && e <= n - 1) {
            for (int k = e - 1; k >= 0; --k) x[k] = x[k + 1] - gap_x_step;
        } else if (l >= 0 && e > n - 1) {
            for (int k = s; k < n; ++k) x[k] = x[k - 1] + gap_x_step;
        } else if (l >= 0) {  // both neighbours; a gap over the whole line keeps its X
            for (int k = s; k < e; ++k) x[k] = across_run(x[l], x[e], l, e, k);
        }

        // Only a gap between two valid columns can be filled, and only a short one.
        if (s == 0 || e == n || e - s > largest_gap) continue;

        // A zero X difference gives an infinite or NaN slope, which counts as steep.
        const double slope = std::fabs((distance[e] - distance[l]) / (x[e] - x[l]));
        const bool gentle = static_cast<double>(slope_limit) > slope;
        for (int k = s; k < e; ++k) {
            if (!gentle) flags[k] = 1;
            if (gentle || mode == 1) {
                distance[k] = across_run(distance[l], distance[e], l, e, k);
                second[k] = across_run(second[l], second[e], l, e, k);
                intensity[k] = static_cast<unsigned char>(
                    across_run<int>(intensity[l], intensity[e], l, e, k));
            } else if (mode == 2) {
                distance[k] = std::max(distance[l], distance[e]);
                second[k] = std::max(second[l], second[e]);
                intensity[k] = std::max(intensity[l], intensity[e]);
            }
        }
    }
}

void profile_geometry::repair_x_order(double* x, double* distance, int n, double invalid) {
    const auto is_valid = [&](int k) {
        return std::fabs(distance[k] - invalid) > invalid_tolerance;
    };
    int start = -1;  // first pair of the open fold
    for (int j = 0; j <= n - 2; ++j) {
        if (x[j] >= x[j + 1] && start < 0) start = j;
        if (start < 0) continue;
        const bool closes = (x[j + 1] > x[j] && is_valid(j)) || j == n - 2;
        if (!closes) continue;

        // Re-space from the nearer end; the fold's columns take the farther end's distance.
        const int end = j;
        if (distance[start] > distance[end]) {
            const double farther = distance[start];
            respace_leftwards(x, end, fold_x_step, [&](int k) {
                if (is_valid(k)) distance[k] = farther;
            });
        } else if (distance[end] > distance[start]) {
            const double farther = distance[end];
            respace_rightwards(x, start, n, fold_x_step, [&](int k) {
                if (is_valid(k)) distance[k] = farther;
            });
        }
        start = -1;
    }
}

bool profile_geometry::calib_poly(const calibration_table& table, int column, double value,
                                  double* out) {
    if (value <= 0 || column < 0 || static_cast<size_t>(column) >= table.size()) {
        *out = -1.0;
        return false;
    }
    const calibration_row& c = table[column];
    double sum = 0.0;
    for (int power = 9; power >= 1; --power) sum += c[9 - power] * std::pow(value, power);
    *out = sum + c[9];
    return true;
}

void profile_geometry::calib_line(const calibration_table& table, const double* rows, int n,
                                  double* out) {
    const int covered = n / 2 * 2;
    for (int k = 0; k < covered; ++k) {
        const double row = static_cast<float>(rows[k]);
        calib_poly(table, k, row, &out[k]);
    }
}

void profile_geometry::resample_to_grid(const double* source_x, const double* source_distance,
                                        const unsigned char* source_intensity,
                                        const int* source_flags, int source_count,
                                        const double* grid_x, double* out_distance,
                                        unsigned char* out_intensity, int* out_flags, int out_count,
                                        double slope_limit, int mode, int invalid) {
    const double invalid_distance = invalid;
    const auto is_invalid = [&](double d) { return d - invalid_distance < invalid_tolerance; };
    // A pair whose X folds back brackets nothing; a later pair may. One branch on all three
    // tests rather than one each: the search takes it for every grid point.
    const auto brackets = [&](int j, double g) {
        const double x0 = source_x[j];
        const double x1 = source_x[j + 1];
        return (x0 <= g) & (g <= x1) & !(x0 >= x1);
    };
    // Between two finite columns an interpolated intensity lies within the pair's own two, so
    // it converts without the checks that an infinite X (a NaN level) needs.
    enum class pair_kind { flagged, invalid, gentle, gentle_unbounded, steep };
    // Neighbouring grid points mostly share a pair: its kind is worked out once.
    int classified = -1;
    pair_kind kind = pair_kind::invalid;
    const auto classify = [&](int j) {
        const double d0 = source_distance[j];
        const double d1 = source_distance[j + 1];
        if (source_flags[j] == 1 || source_flags[j + 1] == 1) return pair_kind::flagged;
        if (is_invalid(d0) || is_invalid(d1)) return pair_kind::invalid;
        const double width = source_x[j + 1] - source_x[j];
        if (!(slope_limit > std::fabs((d1 - d0) / width))) return pair_kind::steep;
        return std::isfinite(width) ? pair_kind::gentle : pair_kind::gentle_unbounded;
    };

    const int last_pair = source_count - 2;
    const double first_x = source_count < 1 ? 0.0 : source_x[0];
    const double last_x = source_count < 1 ? 0.0 : source_x[source_count - 1];
    int p = 0;
    for (int i = 0; i < out_count; ++i) {
        const double g = grid_x[i];
        out_flags[i] = 0;
        // Invalid until a bracket says otherwise, so that no point keeps a stale value.
        out_distance[i] = invalid_distance;
        out_intensity[i] = 0;
        if (source_count < 1 || g < first_x || g > last_x) continue;

        int j = p;
        while (j <= last_pair && !brackets(j, g)) ++j;
        if (j > last_pair) continue;
        p = j;
        if (j != classified) {
            kind = classify(j);
            classified = j;
        }
        if (kind == pair_kind::invalid) continue;

        const double x0 = source_x[j];
        const double x1 = source_x[j + 1];
        const double d0 = source_distance[j];
        const double d1 = source_distance[j + 1];
        const double interpolated = ((x1 - g) * d0 + (g - x0) * d1) / (x1 - x0);
        if (kind == pair_kind::gentle || kind == pair_kind::gentle_unbounded) {
            out_distance[i] = interpolated;
            const float level = static_cast<float>(
                ((x1 - g) * source_intensity[j] + (g - x0) * source_intensity[j + 1]) / (x1 - x0));
            out_intensity[i] = kind == pair_kind::gentle ? static_cast<unsigned char>(level)
                                                         : saturating_cast<unsigned char>(level, 0);
        } else {
            if (kind == pair_kind::flagged) out_flags[i] = 1;
            out_distance[i] = steep_distance(mode, interpolated, d0, d1, invalid_distance);
        }
    }
}
