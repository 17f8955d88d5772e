/*
 * Checks the free functions that build the 3D profile view's vertex data: wire grids for a cube or
 * box, coloured axis lines, textured label quads, a matrix-vector product, and the colour a height
 * takes from a colour-bar image. Vertex data are flat float vectors whose stride is
 * gridVertexFloats or textVertexFloats, and each vertex begins with its three-float position.
 */
#include "views/3d/profile_view_geometry.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <set>
#include <tuple>
#include <vector>

namespace {

using Point = std::tuple<float, float, float>;

// Takes the first three floats of each vertex; the i + 2 bound stops before a trailing vertex too
// short to hold a position.
std::vector<Point> vertexPositions(const std::vector<float>& vertices, int floatsPerVertex) {
    std::vector<Point> positions;
    for (std::size_t i = 0; i + 2 < vertices.size(); i += static_cast<std::size_t>(floatsPerVertex))
        positions.emplace_back(vertices[i], vertices[i + 1], vertices[i + 2]);
    return positions;
}

TEST(ProfileViewGeometryTest, WireGridsHaveFourLinesPerUnitAndOneEdge) {
    struct Case {
        const char* name;
        std::vector<float> vertices;
        int floorLines, wallLines;  // unit positions along the floor and up the walls
    };
    const Case cases[] = {
        // e = 5: -5..5 is 11 positions; two floor and two wall lines each, plus the edge.
        {"cube 10", cubeGridVertices(10), 11, 11},
        // e = 2.5: -2 (truncated toward zero) .. 2 is 5 positions.
        {"cube 5", cubeGridVertices(5), 5, 5},
        {"cube 0", cubeGridVertices(0), 1, 1},
        // The floor counts along X (-4..4), the walls along Y (-1..1).
        {"box 8 x 6 x 2", boxGridVertices(8, 6, 2), 9, 3},
        {"box 7 x 4 x 9", boxGridVertices(7, 4, 9), 7, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.vertices.size() % gridVertexFloats, 0u);
        const std::size_t vertexCount = c.vertices.size() / gridVertexFloats;
        // Each unit position gives four vertices, two lines, on the floor and again on the walls,
        // plus one two-vertex edge: cube 10 gives 4 · 11 + 4 · 11 + 2 = 90.
        EXPECT_EQ(vertexCount, static_cast<std::size_t>(4 * c.floorLines + 4 * c.wallLines + 2));
    }
}

TEST(ProfileViewGeometryTest, TheBoxGridStandsOnItsFloorBetweenItsWalls) {
    // Box 8 wide (X), 6 high (Z), 2 deep (Y): floor at z = -3, walls at y = 1 and x = 4.
    const std::vector<Point> points = vertexPositions(boxGridVertices(8, 6, 2), gridVertexFloats);
    const std::size_t floorVertices = 4 * 9;
    const std::size_t wallVertices = 4 * 3;
    ASSERT_EQ(points.size(), floorVertices + wallVertices + 2);
    // Every floor vertex lies at z = -3, half the height below zero.
    for (std::size_t i = 0; i < floorVertices; ++i) EXPECT_EQ(std::get<2>(points[i]), -3.0f) << i;
    EXPECT_EQ(points[0], Point(-4, -4, -3));  // the first line along X, at y = -4
    EXPECT_EQ(points[1], Point(4, -4, -3));
    EXPECT_EQ(points[2], Point(-4, -1, -3));  // the first line along Y, at x = -4
    EXPECT_EQ(points[3], Point(-4, 1, -3));
    // Each wall height adds a line along X on the back wall y = 1 and one along Y on the right
    // wall x = 4, both ending at the corner (4, 1); the heights are read from the points, not
    // checked.
    for (std::size_t i = floorVertices; i < floorVertices + wallVertices; i += 4) {
        const float height = std::get<2>(points[i]);
        EXPECT_EQ(points[i], Point(-4, 1, height)) << "back wall";
        EXPECT_EQ(points[i + 1], Point(4, 1, height));
        EXPECT_EQ(points[i + 2], Point(4, -1, height)) << "right wall";
        EXPECT_EQ(points[i + 3], Point(4, 1, height));
    }
    // The last two vertices are the vertical edge at that corner, from the floor at -3 to the top
    // at 3.
    EXPECT_EQ(points[points.size() - 2], Point(4, 1, -3));
    EXPECT_EQ(points.back(), Point(4, 1, 3));
}

TEST(ProfileViewGeometryTest, AxesRunFromTheOriginInRedGreenBlue) {
    // Each vertex is six floats, position then RGB: three lines of length 20 from the origin along
    // X, Y and Z, coloured red, green and blue.
    const std::vector<float> axes = axisVertices(20);
    const std::vector<float> expected = {0, 0,  0, 1, 0, 0, 20, 0, 0, 1, 0, 0, 0, 0, 0,  0, 1, 0,
                                         0, 20, 0, 0, 1, 0, 0,  0, 0, 0, 0, 1, 0, 0, 20, 0, 0, 1};
    EXPECT_EQ(axes, expected);
}

TEST(ProfileViewGeometryTest, ALabelQuadIsTwoTrianglesTwoWideOneDown) {
    const std::vector<float> quad = labelQuad(QVector3D(4.5f, 4.0f, -3.75f));
    ASSERT_EQ(quad.size(), 6u * textVertexFloats);
    // Six vertices of position plus u and v; the set merges the corners the two triangles share,
    // which leaves four. The anchor is the corner at texture (0, 0), and the quad runs 2 along +X
    // and 1 down in Z.
    std::set<std::tuple<float, float, float, float, float>> corners;
    for (std::size_t i = 0; i < quad.size(); i += textVertexFloats)
        corners.emplace(quad[i], quad[i + 1], quad[i + 2], quad[i + 3], quad[i + 4]);
    const std::set<std::tuple<float, float, float, float, float>> expected = {
        {4.5f, 4.0f, -3.75f, 0, 0},
        {6.5f, 4.0f, -3.75f, 1, 0},
        {4.5f, 4.0f, -4.75f, 0, 1},
        {6.5f, 4.0f, -4.75f, 1, 1}};
    EXPECT_EQ(corners, expected);

    QMatrix4x4 shift;
    shift.translate(1, 2, 3);
    // Translating by (1, 2, 3) moves (4.5, 4, -3.75) to (5.5, 6, -0.75), so the vector is
    // multiplied as a point and takes the translation.
    EXPECT_EQ(multiplyMatrixVector(shift, QVector3D(4.5f, 4.0f, -3.75f)),
              QVector3D(5.5f, 6.0f, -0.75f));
}

// An 8-row bar, 12 columns wide, each row a colour of its own in column 10 only.
QImage eightRowBar() {
    QImage bar(12, 8, QImage::Format_RGB888);
    bar.fill(Qt::black);
    // Row r holds (30r, 255 - r, 7) in column 10, so row 4 is (120, 251, 7).
    for (int row = 0; row < 8; ++row) bar.setPixelColor(10, row, QColor(row * 30, 255 - row, 7));
    return bar;
}

std::vector<float> colourOfRow(int row) {
    // The channels are divided by 255, the form in which appendBarColour appends them.
    return {row * 30 / 255.0f, (255 - row) / 255.0f, 7 / 255.0f};
}

TEST(ProfileViewGeometryTest, HeightsTakeTheirRowOfTheColourBar) {
    struct Case {
        const char* name;
        float value, min, max;
        int row;
    };
    // The rows fit row = 8 · (max - value) / (max - min) rounded down: for 3.9 that is 8 · 0.1 / 4
    // = 0.2, row 0. Min itself gives 8, past the bar, and takes row 7, as do values outside the
    // range and max ≤ min.
    const Case cases[] = {
        {"max is the top row", 4, 0, 4, 0},
        {"min is the bottom row", 0, 0, 4, 7},
        {"halfway: row 8 x 2 / 4", 2, 0, 4, 4},
        {"just below max", 3.9f, 0, 4, 0},
        {"above max takes the last row", 5, 0, 4, 7},
        {"below min takes the last row", -1, 0, 4, 7},
        {"max = min takes the last row", 1, 1, 1, 7},
        {"max below min takes the last row", 1, 2, 1, 7},
    };
    const QImage bar = eightRowBar();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A dummy vertex in front shows that the colour is appended after the existing floats, not
        // written over them.
        std::vector<float> points = {9, 9, 9};
        appendBarColour(points, bar, c.value, c.min, c.max);
        ASSERT_EQ(points.size(), 6u);
        const std::vector<float> colour(points.begin() + 3, points.end());
        const std::vector<float> expected = colourOfRow(c.row);
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(colour[i], expected[i]) << i;
    }
}

TEST(ProfileViewGeometryTest, AMissingOrNarrowBarReadsNothingOutsideIt) {
    std::vector<float> points;
    appendBarColour(points, QImage(), 1, 0, 4);
    EXPECT_EQ(points, std::vector<float>({0.5f, 0.5f, 0.5f}));

    // Narrower than column 10: its last column.
    QImage narrow(3, 2, QImage::Format_RGB888);
    narrow.fill(Qt::black);
    narrow.setPixelColor(2, 0, QColor(255, 0, 0));
    points.clear();
    // Value 4 equals max, so the top row is read; column 10 falls back to column 2, the red pixel.
    appendBarColour(points, narrow, 4, 0, 4);
    EXPECT_EQ(points, std::vector<float>({1, 0, 0}));
}

}  // namespace
