/*
 * Turns a peak value into the row the camera view draws it on.
 */
#include "app/client/peak_row.h"

float peakRow(std::int32_t value, double unitsPerRow, int rows) {
    const float row = static_cast<float>(value / unitsPerRow);
    if (row == 0.0f || row >= static_cast<float>(rows)) return static_cast<float>(rows - 1);
    return row;
}
