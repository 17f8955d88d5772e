// One raw camera image with its laser line, as the sensor sees the scene.
#pragma once

#include <cstdint>
#include <vector>

#include "emulator/calibration_table.h"
#include "emulator/wire_bytes.h"

namespace emulator {

constexpr std::uint8_t camera_background = 10;
constexpr std::uint8_t camera_line = 250;
constexpr std::int32_t no_centre = -65536;  // one row above the image: no peak

struct camera_frame {
    int rows = 0;
    bytes image;                        // rows x 2048 gray bytes, row after row
    std::vector<std::int32_t> centres;  // peak row per column in 1/65536 row
};

// Each column's peak distance (raw peak / 256) becomes a row through the calibration; the line
// is drawn bright on that row and half as bright on its neighbours.
camera_frame render_camera_frame(const std::vector<std::uint32_t>& peaks,
                                 const calibration_table& calibration, int rows);

}  // namespace emulator
