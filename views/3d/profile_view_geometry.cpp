#include "views/3d/profile_view_geometry.h"

#include <QColor>
#include <algorithm>
#include <initializer_list>

namespace {

void appendVertex(std::vector<float>& vertices, std::initializer_list<float> values) {
    vertices.insert(vertices.end(), values);
}

// A grid whose floor lies at z = -floorDepth and spans x, y within +-halfX and +-halfY; its
// back wall stands at y = halfY and its right wall at x = halfX, both lined every unit of
// height from -halfY to halfY, and the edge between them runs up to z = floorDepth.
std::vector<float> wireGrid(float halfX, float halfY, float floorDepth) {
    std::vector<float> vertices;
    for (int i = static_cast<int>(-halfX); i <= halfX; ++i) {
        const auto at = static_cast<float>(i);
        appendVertex(vertices, {-halfX, at, -floorDepth, halfX, at, -floorDepth});
        appendVertex(vertices, {at, -halfY, -floorDepth, at, halfY, -floorDepth});
    }
    for (int k = static_cast<int>(-halfY); k <= halfY; ++k) {
        const auto height = static_cast<float>(k);
        appendVertex(vertices, {-halfX, halfY, height, halfX, halfY, height});
        appendVertex(vertices, {halfX, -halfY, height, halfX, halfY, height});
    }
    appendVertex(vertices, {halfX, halfY, -floorDepth, halfX, halfY, floorDepth});
    return vertices;
}

// Column of the bar that holds the colours.
constexpr int barColumn = 10;
constexpr float missingBarGrey = 0.5f;

}  // namespace

std::vector<float> cubeGridVertices(int size) {
    const float half = size / 2.0f;
    return wireGrid(half, half, half);
}

std::vector<float> boxGridVertices(int sizeX, int sizeZ, int sizeY) {
    return wireGrid(sizeX / 2.0f, sizeY / 2.0f, sizeZ / 2.0f);
}

std::vector<float> axisVertices(float length) {
    return {0, 0, 0, 1, 0, 0, length, 0,      0,      1, 0, 0,  //
            0, 0, 0, 0, 1, 0, 0,      length, 0,      0, 1, 0,  //
            0, 0, 0, 0, 0, 1, 0,      0,      length, 0, 0, 1};
}

std::vector<float> labelQuad(QVector3D topLeft) {
    const float x = topLeft.x();
    const float y = topLeft.y();
    const float z = topLeft.z();
    return {x,     y, z,     0, 0,   // top left
            x,     y, z - 1, 0, 1,   // bottom left
            x + 2, y, z - 1, 1, 1,   // bottom right
            x,     y, z,     0, 0,   // top left
            x + 2, y, z - 1, 1, 1,   // bottom right
            x + 2, y, z,     1, 0};  // top right
}

QVector3D multiplyMatrixVector(const QMatrix4x4& matrix, QVector3D point) {
    return matrix.map(point);
}

void appendBarColour(std::vector<float>& points, const QImage& bar, float value, float min,
                     float max) {
    const int rows = bar.height();
    if (rows == 0 || bar.width() == 0) {
        points.insert(points.end(), {missingBarGrey, missingBarGrey, missingBarGrey});
        return;
    }
    int row = rows - 1;
    if (max > min && value <= max) {
        const float position = rows * (max - value) / (max - min);
        if (position < rows) row = static_cast<int>(position);
    }
    const QColor colour = bar.pixelColor(std::min(barColumn, bar.width() - 1), row);
    points.insert(points.end(),
                  {static_cast<float>(colour.redF()), static_cast<float>(colour.greenF()),
                   static_cast<float>(colour.blueF())});
}
