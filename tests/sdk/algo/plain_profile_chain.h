// The profile chain written as plainly as it is defined, one obvious loop per step: sort a copy
// of every median window, search the columns afresh for every grid point, keep the temporal
// history as a queue of profiles. The differential tests hold the kit's fast chain against it
// bit for bit, and the processor benchmark runs it beside the fast one.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include "corvane/laser_model.h"
#include "corvane/trq5_settings.h"
#include "sdk/algo/kv_rotate_2d.h"
#include "sdk/algo/saturating_cast.h"

namespace plain {

// The chain's X steps and invalid tolerance are single-precision constants.
constexpr double gap_x_step = static_cast<double>(0.1f);
constexpr double fold_x_step = static_cast<double>(0.001f);
constexpr double invalid_tolerance = static_cast<double>(1e-6f);

// X is a quadratic in distance scaled by the column's offset from 1024, so column 1024 always maps
// to 0. The bound n / 2 * 2 drops an odd last column, which keeps its previous X.
inline void columns_to_x(double a, double b, double c, const double* distance, double* x, int n) {
    for (int k = 0; k < n / 2 * 2; ++k) {
        const double d = distance[k];
        x[k] = (a * d * d + b * d + c) * (k - 1024.0);
    }
}

// Runs of invalid columns: X always, distances only between two valid columns and when short.
inline void fill_gaps(double* x, double* distance, double* second, unsigned char* intensity,
                      int* flags, int n, int largest_gap, float slope_limit, int mode) {
    for (int k = 0; k < n; ++k) flags[k] = 0;
    // A run starts only at a negative distance and then takes in zeros as well as negatives up to
    // the next positive column e. l is the column before the run, -1 for a leading run.
    int j = 0;
    while (j < n) {
        if (!(distance[j] < 0)) {
            ++j;
            continue;
        }
        const int s = j;
        int e = s + 1;
        while (e < n && !(distance[e] > 0)) ++e;
        const int l = s - 1;
        // A leading run extends X backward from x[e], and a trailing run forward from x[l], in
        // gap_x_step steps. An interior run interpolates X linearly. A run covering the whole
        // array leaves X as it is.
        if (l < 0 && e <= n - 1) {
            for (int k = e - 1; k >= 0; --k) x[k] = x[k + 1] - gap_x_step;
        } else if (l >= 0 && e > n - 1) {
            for (int k = s; k < n; ++k) x[k] = x[k - 1] + gap_x_step;
        } else if (l >= 0) {
            for (int k = s; k < e; ++k) x[k] = (x[l] * (e - k) + x[e] * (k - l)) / (e - l);
        }
        j = e + 1;
        // Runs touching either end, or longer than largest_gap, keep their distances, second
        // values and intensities, with flags of 0.
        if (s == 0 || e == n || e - s > largest_gap) continue;
        const double slope = std::fabs((distance[e] - distance[l]) / (x[e] - x[l]));
        // A gap is gentle when the slope across it is below slope_limit: l = 4 at 10 and e = 7 at
        // 16 give distance 12 at column 5, flag 0. Otherwise mode 1 interpolates with flag 1, mode
        // 2 takes the larger neighbour with flag 1, and any other mode only sets flag 1.
        // Intensities use integer division.
        const bool gentle = static_cast<double>(slope_limit) > slope;
        for (int k = s; k < e; ++k) {
            if (gentle || mode == 1) {
                flags[k] = gentle ? 0 : 1;
                distance[k] = (distance[l] * (e - k) + distance[e] * (k - l)) / (e - l);
                second[k] = (second[l] * (e - k) + second[e] * (k - l)) / (e - l);
                intensity[k] = static_cast<unsigned char>(
                    (intensity[l] * (e - k) + intensity[e] * (k - l)) / (e - l));
            } else if (mode == 2) {
                flags[k] = 1;
                distance[k] = std::max(distance[l], distance[e]);
                second[k] = std::max(second[l], second[e]);
                intensity[k] = std::max(intensity[l], intensity[e]);
            } else {
                flags[k] = 1;
            }
        }
    }
}

// Median of the centred window of every point, by sorting a copy; near the ends the window
// shrinks to the centred one that fits, and the end points keep their values.
template <typename Scalar>
std::vector<Scalar> sorted_window_medians(const std::vector<Scalar>& values, int window) {
    const int n = static_cast<int>(values.size());
    // Windows of 0 or 1, and arrays shorter than the window, come back unchanged.
    if (window <= 1 || n < window) return values;
    const int half = window / 2;
    std::vector<Scalar> result = values;
    for (int i = 1; i < n - 1; ++i) {
        // reach is how far the window may extend on each side, and part[reach] is the middle of
        // the sorted part. With window 5 and n = 10, point 1 gets the median of values 0 to 2 and
        // point 4 that of values 2 to 6.
        const int reach = std::min({i, n - 1 - i, half});
        const int size = reach == half ? window : 2 * reach + 1;
        std::vector<Scalar> part(values.begin() + i - reach, values.begin() + i - reach + size);
        std::sort(part.begin(), part.end());
        result[i] = part[reach];
    }
    return result;
}

// The running mean, reading each window's oldest and newest samples straight from the values
// before the pass: the window of point j starts `before` positions ahead of it, ends read the
// end values, samples are floats, the newest counts only when > 0. The kit's form writes only
// positive points, the line_laser form every point.
template <typename Scalar>
std::vector<Scalar> running_mean(const std::vector<Scalar>& v, int window, int before,
                                 bool every_point) {
    const int n = static_cast<int>(v.size());
    if (n < window) return v;
    const auto sample = [&](int position) {
        return static_cast<float>(v[std::clamp(position, 0, n - 1)]);
    };
    float sum = 0.0f;
    int count = 0;
    for (int position = -before; position < window - 1 - before; ++position) {
        if (sample(position) >= 0) {
            sum += sample(position);
            ++count;
        }
    }
    std::vector<Scalar> result = v;
    for (int j = 0; j < n; ++j) {
        const float s = sample(j - before + window - 1);
        float mean;
        // A positive newest sample is added, and the sum is divided by the count plus one, capped
        // at window. Otherwise the mean is what the sum already holds, or the sample itself when
        // the count is 0.
        if (s > 0) {
            sum += s;
            mean = sum / std::min(count + 1, window);
        } else {
            mean = count > 0 ? sum / count : s;
        }
        const float oldest = sample(j - before);
        // count moves only when the leaving and entering samples fall on opposite sides of zero,
        // negative against non-negative. A zero newest sample adds nothing to the sum.
        if (oldest >= 0) sum -= oldest;
        if (oldest < 0 && s >= 0) ++count;
        if (oldest >= 0 && s < 0) --count;
        if (every_point || v[j] > 0) result[j] = mean;
    }
    return result;
}

// The processor's smoothing steps on an array: odd median windows, even mean windows.
inline void median_smooth(double* values, int count, int window) {
    // window | 1 turns an even window into the next odd one, e.g. 4 into 5.
    if (window <= 1) return;
    const std::vector<double> smoothed =
        sorted_window_medians(std::vector<double>(values, values + count), window | 1);
    std::copy(smoothed.begin(), smoothed.end(), values);
}

inline void mean_smooth(double* values, int count, int window) {
    if (window <= 1) return;
    // An odd window rounds up to even, and the window starts half of it back: window 3 becomes 4,
    // covering j - 2 to j + 1.
    const int even = window % 2 == 0 ? window : window + 1;
    const std::vector<double> smoothed =
        running_mean(std::vector<double>(values, values + count), even, even / 2, false);
    std::copy(smoothed.begin(), smoothed.end(), values);
}

// Finds runs where X stops increasing. start is the run's first non-increasing step, and end is
// the next step that rises at a valid column, or step n - 2. X is rebuilt in fold_x_step steps
// from the side with the smaller distance, and the larger distance is copied onto valid columns
// until X rises again. Equal distances leave the run as is. A column is invalid when its distance
// lies within invalid_tolerance of invalid.
inline void repair_x_order(double* x, double* distance, int n, double invalid) {
    const auto valid = [&](int k) { return std::fabs(distance[k] - invalid) > invalid_tolerance; };
    int count = 0;
    int start = -1;
    for (int j = 0; j <= n - 2; ++j) {
        if (x[j] >= x[j + 1]) {
            if (count == 0) start = j;
            ++count;
        }
        if (start < 0) continue;
        if (!((x[j + 1] > x[j] && valid(j)) || j == n - 2)) continue;
        const int end = j;
        if (distance[start] > distance[end]) {
            for (int k = end; k >= 1; --k) {
                x[k - 1] = x[k] - fold_x_step;
                if (valid(k - 1)) distance[k - 1] = distance[start];
                if (k >= 2 && x[k - 1] > x[k - 2]) break;
            }
        } else if (distance[end] > distance[start]) {
            for (int k = start; k < n - 2; ++k) {
                x[k + 1] = x[k] + fold_x_step;
                if (valid(k + 1)) distance[k + 1] = distance[end];
                if (k <= n - 3 && x[k + 2] > x[k + 1]) break;
            }
        }
        count = 0;
        start = -1;
    }
}

// Every grid point searches forward from the last bracket.
inline void resample_to_grid(const double* sx, const double* sd, const unsigned char* si,
                             const int* sf, int n, const double* grid, double* out_distance,
                             unsigned char* out_intensity, int* out_flags, int points,
                             double slope_limit, int mode, int invalid) {
    // Invalid here is one-sided: any distance below invalid plus the tolerance.
    const auto is_invalid = [&](double d) { return d - invalid < invalid_tolerance; };
    int p = 0;
    for (int i = 0; i < points; ++i) {
        const double g = grid[i];
        out_flags[i] = 0;
        out_distance[i] = invalid;
        out_intensity[i] = 0;
        // A point stays invalid, with intensity 0 and flag 0, when it lies outside the source X
        // range or no increasing pair from p brackets it.
        if (n < 1 || g < sx[0] || g > sx[n - 1]) continue;
        for (int j = p; j <= n - 2; ++j) {
            const double x0 = sx[j], x1 = sx[j + 1], d0 = sd[j], d1 = sd[j + 1];
            if (x0 >= x1 || !(x0 <= g && g <= x1)) continue;
            const double across = ((x1 - g) * d0 + (g - x0) * d1) / (x1 - x0);
            const double steep = mode == 1 ? across : mode == 2 ? std::max(d0, d1) : invalid;
            // A flagged neighbour gives flag 1 and the mode's steep value (invalid for mode 0). An
            // invalid neighbour gives invalid. A gentle slope gives the interpolated distance and
            // intensity. A steep slope gives the steep value with intensity 0.
            if (sf[j] == 1 || sf[j + 1] == 1) {
                out_flags[i] = 1;
                out_distance[i] = steep;
            } else if (is_invalid(d0) || is_invalid(d1)) {
                out_distance[i] = invalid;
            } else if (slope_limit > std::fabs((d1 - d0) / (x1 - x0))) {
                out_distance[i] = across;
                const double level = ((x1 - g) * si[j] + (g - x0) * si[j + 1]) / (x1 - x0);
                out_intensity[i] = saturating_cast<unsigned char>(static_cast<float>(level), 0);
            } else {
                out_distance[i] = steep;
            }
            // p stays at the bracket, so the grid must ascend, as the chain's grid does, for later
            // points to find their brackets.
            p = j;
            break;
        }
    }
}

using profile_history = std::deque<std::vector<double>>;

// Every column of the history filtered along time in single precision, written back, and the
// middle entry copied out.
inline void temporal_median(profile_history& history, double* output, int depth) {
    const int size = static_cast<int>(history.size());
    // A depth of 0 or 1, or fewer profiles than depth, leaves output untouched.
    if (depth <= 1 || depth > size) return;
    const std::size_t length = history.front().size();
    for (std::size_t c = 0; c < length; ++c) {
        std::vector<float> column(size);
        for (int k = 0; k < size; ++k) column[k] = static_cast<float>(history[k][c]);
        // Filtered values are written back into the history, so later calls filter already
        // smoothed entries. With depth 3 and four profiles, entries 1 and 2 are smoothed and entry
        // 2 is copied out.
        column = sorted_window_medians(column, depth | 1);
        for (int k = 0; k < size; ++k) history[k][c] = column[k];
    }
    std::copy_n(history[size / 2].begin(), length, output);
}

// Moving average along time over the valid (> 0) samples of the last frames profiles.
class moving_average_t {
  public:
    // The ring starts at -1, so unfilled slots count as invalid, and nothing leaves the sums
    // during the first frames - 1 calls.
    moving_average_t(int width, int frames)
        : width(width),
          frames(frames),
          sums(width, 0.0f),
          counts(width, 0),
          ring(frames, std::vector<float>(width, -1.0f)) {}

    void process(double* values) {
        // A profile narrower than the window, or a window under 2, passes through unchanged and
        // nothing is recorded.
        if (width < frames || frames < 2) return;
        std::vector<float>& newest = ring[processed % frames];
        // leaving is the slot the next call overwrites, so the sums cover the last frames - 1
        // samples and the output adds the current one. Frames 3 with 10, -1, 40 outputs 10, 10 and
        // (10 + 40) / 2 = 25.
        const std::vector<float>& leaving = ring[(processed + 1) % frames];
        for (int i = 0; i < width; ++i) {
            const float v = static_cast<float>(values[i]);
            float output;
            float sum = sums[i];
            if (v > 0) {
                sum += v;
                output = sum / std::min(counts[i] + 1, frames);
            } else {
                output = counts[i] > 0 ? sums[i] / counts[i] : v;
            }
            if (leaving[i] > 0) sum -= leaving[i];
            sums[i] = sum;
            counts[i] += (v > 0 ? 1 : 0) - (leaving[i] > 0 ? 1 : 0);
            // The raw sample is stored, not the output, so filled values never feed later means.
            newest[i] = v;
            values[i] = output;
        }
        ++processed;
    }

  private:
    int width, frames;
    std::vector<float> sums;
    std::vector<int> counts;
    std::vector<std::vector<float>> ring;
    long long processed = 0;
};

// The whole processor, step by step, on its own state; reads the same register image and
// laser-model record. The extension block is not part of it.
class profile_chain {
  public:
    static constexpr int columns = 2048;
    static constexpr int points = 4096;
    static constexpr int first = 8;
    static constexpr int count = 2032;

    profile_chain(trq5_settings& settings, const tr_laser_reg::laser_model& model)
        : settings(settings), model(model) {
        const double pitch = settings.get_vals(285) / 100.0;
        // grid[k] works out to (k - 2047) * pitch for every k, with pitch being register 285 /
        // 100. i = 2048 sets grid[2048] = pitch and grid[2047] = 0.
        for (int i = columns; i < points; ++i) {
            grid[i] = (i - 2047) * pitch;
            grid[points - 1 - i] = pitch - grid[i];
        }
    }

    // As profile_processor::process_profile.
    int process(const std::uint32_t* peaks, const unsigned char* levels, int n, bool temporal,
                bool raw, bool recreate) {
        // Up to 2048 columns are read. Columns past n keep the previous call's distances and
        // intensities.
        const int given = std::clamp(n, 0, columns);
        if (levels != nullptr) std::copy_n(levels, given, intensity_in.begin());
        const double x_a = model.x_a, x_b = model.x_b, x_c = model.x_c, slope = model.gap_slope;
        const std::int32_t z_ref = model.z_ref, z_max = model.z_max;
        // The limit is formed in 64 bits, so (z_ref + z_max) * 256 cannot overflow. Peaks above it
        // become -1.
        const std::int64_t limit = (std::int64_t{z_ref} + z_max) * 256;
        for (int i = 0; i < given; ++i) {
            distance[i] = std::int64_t{peaks[i]} > limit ? -1.0 : peaks[i] / 256.0;
        }
        const int angle = reg(325);
        // Levelling needs register 324 at 1 and an angle from -1000000 to 10000000. Out-of-range
        // tuning registers fall back to their defaults.
        const bool level = reg(324) == 1 && angle >= -1000000 && angle <= 10000000;
        const int largest_gap = ranged(183, 0, 255, 0);
        const int mode = ranged(185, 0, 2, 0);
        const int median = ranged(186, 1, 512, 1);
        const int mean = ranged(187, 1, 512, 1);

        columns_to_x(x_a, x_b, x_c, distance.data(), x.data(), columns);
        // The raw path only fills gaps across all 2048 columns and returns 0 without building
        // heights.
        if (raw) {
            fill_gaps(x.data(), distance.data(), peak_rows.data(), intensity_in.data(),
                      flags.data(), columns, largest_gap, static_cast<float>(slope), mode);
            return 0;
        }
        // The full chain works only on columns 8 to 2039, then resamples onto 4096 grid points
        // with -1 as invalid.
        fill_gaps(x.data() + first, distance.data() + first, peak_rows.data() + first,
                  intensity_in.data() + first, flags.data() + first, count, largest_gap,
                  static_cast<float>(slope), mode);
        median_smooth(distance.data() + first, count, median);
        // Half the mean register is used, so a value of 8 gives a window of 4.
        mean_smooth(distance.data() + first, count, std::max(mean / 2, 1));
        repair_x_order(x.data() + first, distance.data() + first, count, -1.0);
        std::vector<int> out_flags(points);
        resample_to_grid(x.data() + first, distance.data() + first, intensity_in.data() + first,
                         flags.data() + first, count, grid.data(), z.data(), intensity_out.data(),
                         out_flags.data(), points, slope, mode, -1);

        if (temporal) {
            const int frames = ranged(193, 1, 512, 1);
            const int depth = ranged(192, 1, 512, 1);
            // The moving average exists only after a call with recreate set, and a recreate drops
            // all history.
            if (recreate) {
                history.clear();
                average = std::make_unique<moving_average_t>(points, frames);
            }
            history.push_back(z);
            if (history.size() > static_cast<std::size_t>(depth) + 1) history.pop_front();
            temporal_median(history, z.data(), depth);
            if (average) average->process(z.data());
        }

        const double reference = static_cast<std::uint32_t>(z_ref);
        // Heights are z_ref minus distance, with -9999000 marking invalid points.
        for (double& value : z) value = value < 0 ? -9999000.0 : reference - value;
        const unsigned bits = settings.get_vals(291) & 0xFFu;
        // Bit 0 of register 291 reverses heights and intensities but not the grid. Bit 1 inverts
        // non-zero intensities and negates every height except the marker.
        if (bits & 1u) {
            std::reverse(z.begin(), z.end());
            std::reverse(intensity_out.begin(), intensity_out.end());
        }
        if (bits & 2u) {
            for (unsigned char& v : intensity_out) {
                if (v > 0) v = static_cast<unsigned char>(255 - v);
            }
            for (double& value : z) value = value > -9999000.0 ? -value : value;
        }
        if (level && angle != 0) {
            kv_rotate_2d rotation;
            // The angle register is in units of 1e-5 degrees: 1500000 gives 15 degrees.
            rotation.angle_degrees = angle / 100000.0;
            rotation.angle_radians = rotation.angle_degrees / 57.29577951308232;
            rotation.rotate(grid.data(), z.data(), points);
        }
        return points;
    }

    std::vector<std::int32_t> heights_x100() const {
        std::vector<std::int32_t> out(points);
        for (int i = 0; i < points; ++i) {
            // The invalid marker -9999000 scales to exactly -999900000.
            out[i] = saturating_cast<std::int32_t>(z[i] * 100.0, -999900000);
        }
        return out;
    }

    std::vector<double> z = std::vector<double>(points, 0.0);
    std::vector<unsigned char> intensity_out = std::vector<unsigned char>(points, 0);
    std::vector<double> peak_rows = std::vector<double>(columns, 0.0);

  private:
    int reg(std::uint32_t number) { return static_cast<std::int32_t>(settings.get_vals(number)); }
    int ranged(std::uint32_t number, int low, int high, int fallback) {
        const int value = reg(number);
        // ranged(185, 0, 2, 0) turns a register value of 3 into 0.
        return value < low || value > high ? fallback : value;
    }

    trq5_settings& settings;
    const tr_laser_reg::laser_model& model;
    std::vector<double> grid = std::vector<double>(points, 0.0);
    std::vector<double> distance = std::vector<double>(columns, 0.0);
    std::vector<double> x = std::vector<double>(columns, 0.0);
    std::vector<unsigned char> intensity_in = std::vector<unsigned char>(columns, 0);
    std::vector<int> flags = std::vector<int>(columns, 0);
    profile_history history;
    std::unique_ptr<moving_average_t> average;
};

}  // namespace plain
