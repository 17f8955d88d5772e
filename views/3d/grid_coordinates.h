// Coordinates of a height map's grid in the 3D view: X grows with the column, Y falls with the
// row, so the first profile lies at the top of the view.
#pragma once

#include <vector>

// c * pitch for c = 0 ... count - 1.
std::vector<float> columnCoordinates(int count, float pitch);
// -(r * pitch) for r = 0 ... count - 1.
std::vector<float> rowCoordinates(int count, float pitch);
