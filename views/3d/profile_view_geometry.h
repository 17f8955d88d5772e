// The vertex lists that the OpenGL profile view uploads, built without a context: its wire
// grids, its axes, the quads of its labels, and the colour of a height on the colour bar.
#pragma once

#include <QImage>
#include <QMatrix4x4>
#include <QVector3D>
#include <vector>

// Floats per vertex of each list.
constexpr int gridVertexFloats = 3;    // x, y, z
constexpr int colourVertexFloats = 6;  // x, y, z, red, green, blue
constexpr int textVertexFloats = 5;    // x, y, z, u, v

// The wire grid of a cube of side `size` centred on the origin: the floor, the back wall, the
// right wall and the edge where the walls meet, as pairs of line ends.
std::vector<float> cubeGridVertices(int size);
// The same grid for a box sizeX wide (X), sizeY deep (Y) and sizeZ high (Z).
std::vector<float> boxGridVertices(int sizeX, int sizeZ, int sizeY);
// The X, Y and Z axes from the origin, red, green and blue, as pairs of line ends.
std::vector<float> axisVertices(float length);
// A label's quad, 2 units along X and 1 unit down along Z from its top-left corner, as two
// triangles with texture coordinates.
std::vector<float> labelQuad(QVector3D topLeft);
QVector3D multiplyMatrixVector(const QMatrix4x4& matrix, QVector3D point);

// Appends the colour of `value` on a vertical colour bar (top row for `max`, bottom row for
// `min`) as red, green and blue from 0 to 1. Values above max or below min take the bottom
// row, as does every value when max is not above min; a bar with no rows gives grey.
void appendBarColour(std::vector<float>& points, const QImage& bar, float value, float min,
                     float max);
