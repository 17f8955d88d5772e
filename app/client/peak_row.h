// The peak row of one camera column as the camera view draws it.
#pragma once

#include <cstdint>

// `value` / `unitsPerRow` in rows. A peak at exactly 0 or at `rows` and beyond is drawn on the
// last row (rows - 1); a negative one means no peak and stays as it is.
float peakRow(std::int32_t value, double unitsPerRow, int rows);
