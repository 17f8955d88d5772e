// The height-map filter's settings as the 3D render-mode dialog keeps them ([d3dy] of
// settings.ini) and hands them to the 3D window.
#pragma once

#include <cstdint>

struct D3dyParams {
    std::uint8_t open = 0;     // non-zero runs the filter
    double win_size = 32.0;    // moving-average window (points)
    double k = 1.0;            // standard deviations of the outlier test
    double dz = 1.0;           // height tolerance of the outlier test, mm
    double remove_r = 0.0;     // rows cleared on each side of an outlier
    double n_outlier = 5.0;    // longest valid run that still counts as stray
    double n_interp = 0.0;     // longest gap that is filled
    double slope_limit = 5.0;  // steepest gap filled by interpolation, mm per mm
};
