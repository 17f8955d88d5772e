/*
 * Builds the X and Y coordinate vectors of a height map's columns and rows from a count and a
 * pitch.
 */
#include "views/3d/grid_coordinates.h"

std::vector<float> columnCoordinates(int count, float pitch) {
    std::vector<float> coordinates(static_cast<std::size_t>(count));
    for (int c = 0; c < count; ++c) coordinates[c] = static_cast<float>(c) * pitch;
    return coordinates;
}

std::vector<float> rowCoordinates(int count, float pitch) {
    std::vector<float> coordinates(static_cast<std::size_t>(count));
    // For example, a count of 3 and a pitch of 0.5 give 0, -0.5 and -1.
    for (int r = 0; r < count; ++r) coordinates[r] = -(static_cast<float>(r) * pitch);
    return coordinates;
}
