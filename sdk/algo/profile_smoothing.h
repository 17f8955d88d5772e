// The profile smoothing steps of the kit's tools object: a running median and a running mean
// across the points of one profile, and a running median along time over recent profiles.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

class profile_smoothing {
  public:
    using profile_history = std::deque<std::vector<double>>;

    // Running median over `count` values in place; window 0 or 1 does nothing, an even window
    // is raised by 1. The values are written only once the filter has run.
    static void median_smooth(double* values, int count, std::uint16_t window);

    // Running mean of the valid (>= 0) values over `count` values in place; window 0 or 1 does
    // nothing, an odd window is raised by 1. Invalid points and zeros are left as they are.
    static void mean_smooth(double* values, int count, std::uint16_t window);

    // Filters every column of the history (oldest first) along time with a median of
    // `depth` entries (raised by 1 when even), stores the filtered values back in the history
    // and copies its middle entry into `output`. Does nothing when depth is 0 or 1 or the
    // history holds fewer than depth profiles. Every entry must hold at least as many values
    // as the oldest, and the output must have room for that many.
    static void temporal_median(profile_history& history, double* output, std::uint16_t depth);
};
