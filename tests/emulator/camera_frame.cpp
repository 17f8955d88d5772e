/*
 * Turns one raw peak per column into a synthetic camera image: each peak distance is mapped back
 * to a camera row through the calibration, kept as a fixed-point centre and painted as a three-row
 * line.
 */
#include "emulator/camera_frame.h"

#include <cmath>

#include "emulator/scene.h"

namespace emulator {

camera_frame render_camera_frame(const std::vector<std::uint32_t>& peaks,
                                 const calibration_table& calibration, int rows) {
    camera_frame frame;
    frame.rows = rows;
    frame.image.assign(static_cast<std::size_t>(rows) * sensor_columns, camera_background);
    frame.centres.assign(sensor_columns, no_centre);
    for (int column = 0; column < sensor_columns; ++column) {
        if (peaks[column] == no_peak) continue;
        const auto row = calibration.row_for_distance(column, peaks[column] / 256.0, rows - 1);
        if (!row) continue;
        // Centre in 1/65536 row: row 12.5 gives 819200.
        frame.centres[column] = static_cast<std::int32_t>(std::lround(*row * 65536.0));
        const int centre = static_cast<int>(std::lround(*row));
        for (int r = centre - 1; r <= centre + 1; ++r) {
            // Rows of a line at the top or bottom edge are clipped.
            if (r < 0 || r >= rows) continue;
            frame.image[static_cast<std::size_t>(r) * sensor_columns + column] =
                r == centre ? camera_line : camera_line / 2;
        }
    }
    return frame;
}

}  // namespace emulator
