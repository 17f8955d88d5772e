#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkPointData.h>
#include <vtkUnsignedCharArray.h>
#include <opencv2/core.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/debug_log.h"
#include "support/invalid_height.h"
#include "views/3d/height_mesh_builder.h"

namespace {

using Triangle = std::array<vtkIdType, 3>;

// What the builder made, read back from the viewer's data.
struct BuiltMesh {
    int width = 0;  // of the halved grid
    int height = 0;
    std::vector<Triangle> triangles;
    vtkSmartPointer<vtkPolyData> data;

    std::array<float, 3> position(vtkIdType v) const {
        double p[3];
        data->GetPoint(v, p);
        return {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
    }
    std::array<unsigned char, 4> colour(vtkIdType v) const {
        std::array<unsigned char, 4> rgba{};
        vtkUnsignedCharArray::SafeDownCast(data->GetPointData()->GetScalars())
            ->GetTypedTuple(v, rgba.data());
        return rgba;
    }
};

// A triangle of the cell whose top-left vertex is origin: (o, o + s, o + s W) or
// (o + s, o + s W, o + s W + s), s = 5 for a coarse cell and 1 for a fine one.
struct TriangleCell {
    bool fine;
    int row, column;
};

TriangleCell cellOf(const Triangle& triangle, int width) {
    const vtkIdType v0 = triangle[0], v1 = triangle[1], v2 = triangle[2];
    const bool upper = v1 - v0 == 1 || v1 - v0 == 5;
    const bool fine = upper ? v1 - v0 == 1 : v2 - v1 == 1;
    const int side = fine ? 1 : 5;
    const vtkIdType origin = upper ? v0 : v0 - side;
    return {fine, static_cast<int>(origin / width), static_cast<int>(origin % width)};
}

struct MeshCounts {
    std::size_t coarse = 0;
    std::size_t fine = 0;
};

MeshCounts countTriangles(const BuiltMesh& mesh) {
    MeshCounts counts;
    for (const Triangle& triangle : mesh.triangles) {
        if (cellOf(triangle, mesh.width).fine) {
            ++counts.fine;
        } else {
            ++counts.coarse;
        }
    }
    return counts;
}

struct Map {
    cv::Mat heights;
    HeightMapFrame frame;
};

Map mapOf(const cv::Mat& heights, float xPitch, float yPitch, float zmin, float zmax) {
    return {heights, {xPitch, yPitch, zmin, zmax, invalid}};
}

// The threshold is process-wide: every test starts from and returns to the default.
class HeightMeshBuilder : public testing::Test {
  protected:
    void SetUp() override { ASSERT_FLOAT_EQ(meshEdgeThreshold(), 0.05f); }
    void TearDown() override { meshEdgeThreshold() = 0.05f; }

    static BuiltMesh build(const Map& map, float scale, QStringList* logged = nullptr) {
        WorkProgress progress;
        const ImageRows rows(map.heights);
        const std::optional<MeshHeights> grid = meshHeights(rows, map.frame, scale, progress, {});
        EXPECT_TRUE(grid.has_value());
        if (!grid) return {};
        return meshOf(*grid, logged);
    }

    static BuiltMesh meshOf(const MeshHeights& grid, QStringList* logged = nullptr) {
        WorkProgress progress;
        debug_log log;
        BuiltMesh mesh{grid.heights.cols,
                       grid.heights.rows,
                       {},
                       meshOfHeights(grid, meshEdgeThreshold(), progress, {})};
        if (logged != nullptr) *logged = log.messages();
        EXPECT_NE(mesh.data, nullptr);
        if (!mesh.data) return mesh;
        vtkCellArray* polys = mesh.data->GetPolys();
        vtkSmartPointer<vtkIdList> ids = vtkSmartPointer<vtkIdList>::New();
        for (vtkIdType cell = 0; cell < polys->GetNumberOfCells(); ++cell) {
            polys->GetCellAtId(cell, ids);
            EXPECT_EQ(ids->GetNumberOfIds(), 3);
            mesh.triangles.push_back({ids->GetId(0), ids->GetId(1), ids->GetId(2)});
        }
        return mesh;
    }
};

TEST_F(HeightMeshBuilder, FlatMapIsCoarseExceptTheLastFiveRowsAndColumns) {
    // 100 x 4096 at 1 mm, scale 0.5: 50 x 2048 at 2 mm, halved in X to W = 1024, R = 50.
    // Coarse cells start at rows 0, 5 ... 40 (9) and columns 0, 5 ... 1015 (204): 3672
    // triangles. Fine cells: rows 45 ... 48 across 1023 columns plus rows 0 ... 44 across
    // columns 1019 ... 1022, 4272 cells: 8544 triangles.
    const Map flat = mapOf(cv::Mat(100, 4096, CV_32F, cv::Scalar(0.0f)), 1.0f, 1.0f, -6.0f, 6.0f);
    QStringList logged;
    const BuiltMesh mesh = build(flat, 0.5f, &logged);
    EXPECT_EQ(mesh.width, 1024);
    EXPECT_EQ(mesh.height, 50);
    const MeshCounts counts = countTriangles(mesh);
    EXPECT_EQ(counts.coarse, 3672u);
    EXPECT_EQ(counts.fine, 8544u);
    EXPECT_EQ(mesh.triangles.size(), 12216u);
    EXPECT_EQ(logged, QStringList{QStringLiteral("size:12216")});

    ASSERT_EQ(mesh.data->GetNumberOfPoints(), 1024 * 50);
    // X step = 2 x the copy's 2 mm pitch, Y step = its 2 mm pitch.
    const std::array<float, 3> last = mesh.position(1024 * 50 - 1);
    EXPECT_FLOAT_EQ(last[0], 1023 * 4.0f);
    EXPECT_FLOAT_EQ(last[1], -49 * 2.0f);
    EXPECT_EQ(last[2], 0.0f);
}

TEST_F(HeightMeshBuilder, StepPutsFineCellsAlongItOnly) {
    // Scale 0: the map keeps its 60 rows and is halved to 200 columns; the step lies between
    // columns 99 and 100 of the halved map.
    cv::Mat heights(60, 400, CV_32F, cv::Scalar(0.0f));
    heights.colRange(200, 400).setTo(1.0f);
    const BuiltMesh mesh = build(mapOf(heights, 0.05f, 0.1f, -6, 6), 0.0f);
    constexpr int width = 200, rows = 60, step = 100;
    // The edge reaches half a 31-pixel box and the two dilations (1 + 4) beyond the kernel.
    constexpr int reach = 3 + 15 + 1 + 4 + 1;
    std::vector<int> fineAtStep(rows, 0);
    std::size_t coarseFarLeft = 0;
    for (const Triangle& triangle : mesh.triangles) {
        const TriangleCell cell = cellOf(triangle, width);
        const int r = cell.row, c = cell.column;
        if (cell.fine) {
            const bool border = r >= rows - 5 || c >= width - 5;
            if (!border) {
                EXPECT_LE(std::abs(c - step), reach) << "fine cell at " << r << ", " << c;
            }
            if (c >= step - 1 && c <= step) ++fineAtStep[r];
        } else if (c + 5 < step - reach) {
            ++coarseFarLeft;
        }
    }
    for (int r = 0; r < rows - 1; ++r) EXPECT_EQ(fineAtStep[r], 4) << "row " << r;
    EXPECT_GT(coarseFarLeft, 0u);
}

TEST_F(HeightMeshBuilder, TrianglesNeverUseVerticesAtOrBelowZmin) {
    constexpr float zmin = -1.0f;
    std::mt19937 random(41);
    std::uniform_real_distribution<float> height(-3.0f, 3.0f);
    std::bernoulli_distribution hole(0.05);
    cv::Mat noisy(80, 120, CV_32F);
    for (int r = 0; r < noisy.rows; ++r)
        for (int c = 0; c < noisy.cols; ++c)
            noisy.at<float>(r, c) = hole(random) ? invalid : height(random);
    cv::Mat stepped(80, 120, CV_32F, cv::Scalar(0.5f));
    stepped.rowRange(0, 30).setTo(zmin);
    stepped.rowRange(50, 52).setTo(invalid);
    stepped.at<float>(70, 70) = std::numeric_limits<float>::quiet_NaN();

    for (const cv::Mat& heights : {noisy, stepped}) {
        for (float scale : {0.0f, 0.5f}) {
            const BuiltMesh mesh = build(mapOf(heights, 0.1f, 0.1f, zmin, 3.0f), scale);
            EXPECT_FALSE(mesh.triangles.empty());
            for (const Triangle& triangle : mesh.triangles)
                for (vtkIdType v : triangle) ASSERT_GT(mesh.position(v)[2], zmin);
        }
    }
}

TEST_F(HeightMeshBuilder, SingleRowOrColumnGivesVerticesButNoTriangle) {
    for (const cv::Size& size : {cv::Size(40, 1), cv::Size(1, 40), cv::Size(5, 5)}) {
        SCOPED_TRACE(testing::Message() << size);
        const BuiltMesh mesh =
            build(mapOf(cv::Mat(size, CV_32F, cv::Scalar(1.0f)), 1, 1, -6, 6), 0.0f);
        EXPECT_GT(mesh.data->GetNumberOfPoints(), 0);
        if (size.width == 1 || size.height == 1) {
            EXPECT_TRUE(mesh.triangles.empty());
        }
        // A map too small for a coarse cell is meshed finely only.
        EXPECT_EQ(countTriangles(mesh).coarse, 0u);
    }
}

TEST_F(HeightMeshBuilder, MapsWithoutACellGiveNothing) {
    WorkProgress progress;
    const HeightMapFrame frame{1, 1, -6, 6, invalid};
    const cv::Mat none(0, 5, CV_32F);
    EXPECT_EQ(buildHeightMesh(ImageRows(none), frame, 0.5f, 0.05f, progress), nullptr);
    // 2 rows at scale 0.2 keep no cell.
    const cv::Mat tiny(2, 100, CV_32F, cv::Scalar(0.0f));
    EXPECT_EQ(buildHeightMesh(ImageRows(tiny), frame, 0.2f, 0.05f, progress), nullptr);
}

TEST_F(HeightMeshBuilder, CancelledBuildGivesNothing) {
    WorkProgress progress;
    progress.cancel();
    const cv::Mat flat(60, 80, CV_32F, cv::Scalar(0.0f));
    const HeightMapFrame frame{1, 1, -6, 6, invalid};
    debug_log log;
    EXPECT_EQ(buildHeightMesh(ImageRows(flat), frame, 0.0f, 0.05f, progress), nullptr);
    EXPECT_TRUE(log.messages().isEmpty());
}

TEST_F(HeightMeshBuilder, ThresholdZeroMakesEveryBentPixelFine) {
    cv::Mat wavy(60, 120, CV_32F);
    for (int r = 0; r < wavy.rows; ++r)
        for (int c = 0; c < wavy.cols; ++c)
            wavy.at<float>(r, c) = static_cast<float>(0.01 * std::sin(c * 0.3) * std::cos(r * 0.2));
    const Map map = mapOf(wavy, 0.1f, 0.1f, -6, 6);
    const MeshCounts usual = countTriangles(build(map, 0.0f));
    meshEdgeThreshold() = 0.0f;
    const MeshCounts everywhere = countTriangles(build(map, 0.0f));
    // Every cell of the 59 x 59 halved grid is fine.
    EXPECT_EQ(everywhere.fine, 2u * 59u * 59u);
    EXPECT_EQ(everywhere.coarse, 0u);
    // The gentle waves stay inside the default band: the usual mesh is mostly coarse.
    EXPECT_GT(usual.coarse, 0u);
    EXPECT_LT(usual.fine, everywhere.fine);
}

struct ColourCase {
    const char* what;
    float zmin, zmax, height;
    std::uint8_t red, green, blue;
};

TEST_F(HeightMeshBuilder, VertexColoursFollowTheRampAndDegenerateRangesTakeColumnZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const ColourCase cases[] = {
        {"at zmin", 0, 511, 0, 0, 0, 255},
        {"middle: column 256", 0, 511, 256, 0, 255, 0},
        {"column 320", 0, 511, 320.5f, 85, 255, 0},
        {"above zmax: column 511", 0, 511, 900, 255, 1, 0},
        {"below zmin", 0, 511, -900, 0, 0, 255},
        {"invalid", 0, 511, invalid, 0, 0, 255},
        {"not a number", 0, 511, nan, 0, 0, 255},
        {"zmax equals zmin", 2, 2, 3, 0, 0, 255},
        {"zmax below zmin", 2, -2, 0, 0, 0, 255},
        {"zmax below zmin, not a number", 2, -2, nan, 0, 0, 255},
    };
    for (const ColourCase& e : cases) {
        SCOPED_TRACE(e.what);
        // Equal column pairs survive the halving in X unchanged.
        const BuiltMesh mesh =
            build(mapOf(cv::Mat(3, 4, CV_32F, cv::Scalar(e.height)), 1, 1, e.zmin, e.zmax), 0.0f);
        ASSERT_EQ(mesh.data->GetNumberOfPoints(), 6);
        for (vtkIdType v = 0; v < 6; ++v) {
            const std::array<unsigned char, 4> rgba = mesh.colour(v);
            EXPECT_EQ(rgba[0], e.red);
            EXPECT_EQ(rgba[1], e.green);
            EXPECT_EQ(rgba[2], e.blue);
            EXPECT_EQ(rgba[3], 255);
        }
    }
}

// The builder makes its edge masks in strips of at most 128 rows, each with the rows its filters
// reach around it: the derivative's 3, the box's 15 and the two dilations' 1 + 4. TBB halves
// the rows of a map until a strip has 128 or fewer: a map of 512 rows has strips meeting at some
// of rows 128, 256 and 384, at least at 256.
constexpr int meshStripRows = 128;
constexpr int meshMaskReach = 3 + 15 + 1 + 4;
constexpr int meshStripBoundaries[] = {128, 256, 384};

// Columns of the blocks raised above and below each boundary.
constexpr int meshBlockAbove = 30, meshBlockBelow = 170, meshBlockWidth = 60;

// Flat but for two blocks 50 mm high beside each row b where strips may meet: over columns
// [30, 90) the rows [b - 52, b - 22), over columns [170, 230) the rows [b + 22, b + 52). Through
// the derivative, the box and the dilations, each block's fine cells end on the boundary: the
// upper block's at row b, the first of the strip below it, the lower block's at row b - 1, the
// last of the strip above it. Those rows see the block only through the rows that their strip
// reads across the boundary, the farthest of them included.
cv::Mat blocksBesideStripBoundaries(int rows, int cols) {
    cv::Mat heights(rows, cols, CV_32F, cv::Scalar(0.0f));
    for (int b : meshStripBoundaries) {
        heights(cv::Rect(meshBlockAbove, b - 52, meshBlockWidth, 30)).setTo(50.0f);
        heights(cv::Rect(meshBlockBelow, b + 22, meshBlockWidth, 30)).setTo(50.0f);
    }
    return heights;
}

// The triangles of the cells in rows [first, last), their vertices moved by `shift`.
std::vector<Triangle> trianglesOfRows(const BuiltMesh& mesh, int first, int last, vtkIdType shift) {
    std::vector<Triangle> result;
    for (const Triangle& triangle : mesh.triangles) {
        const int row = cellOf(triangle, mesh.width).row;
        if (row >= first && row < last)
            result.push_back({triangle[0] + shift, triangle[1] + shift, triangle[2] + shift});
    }
    return result;
}

std::string describeCell(const std::vector<Triangle>& triangles, std::size_t index, int width) {
    if (index >= triangles.size()) return "none";
    const TriangleCell cell = cellOf(triangles[index], width);
    return testing::PrintToString(cell.row) + ", " + testing::PrintToString(cell.column) +
           (cell.fine ? " fine" : " coarse");
}

// Rows [first, last) of `tall` against the same rows of `window`, the mesh of the rows of the
// tall map from `top` on: the same positions (the window's Y lying `top` rows higher), colours
// and triangles.
void expectRowsAsInWindow(const BuiltMesh& tall, const BuiltMesh& window, int top, int first,
                          int last, float yPitch) {
    SCOPED_TRACE(testing::Message()
                 << "window from row " << top << ", rows " << first << " to " << last);
    const int width = tall.width;
    ASSERT_EQ(window.width, width);
    for (int r = first; r < last; ++r)
        for (int c = 0; c < width; ++c) {
            const vtkIdType inTall = vtkIdType{r} * width + c;
            const vtkIdType inWindow = vtkIdType{r - top} * width + c;
            std::array<float, 3> expected = window.position(inWindow);
            expected[1] -= static_cast<float>(top) * yPitch;
            ASSERT_EQ(tall.position(inTall), expected) << "vertex " << r << ", " << c;
            ASSERT_EQ(tall.colour(inTall), window.colour(inWindow)) << "vertex " << r << ", " << c;
        }
    const std::vector<Triangle> tallCells = trianglesOfRows(tall, first, last, 0);
    const std::vector<Triangle> windowCells =
        trianglesOfRows(window, first - top, last - top, vtkIdType{top} * width);
    const auto difference =
        std::mismatch(tallCells.begin(), tallCells.end(), windowCells.begin(), windowCells.end());
    const auto at = static_cast<std::size_t>(difference.first - tallCells.begin());
    EXPECT_TRUE(difference.first == tallCells.end() && difference.second == windowCells.end())
        << "triangle " << at << " of " << tallCells.size() << " vs " << windowCells.size()
        << ": cell " << describeCell(tallCells, at, width) << " in the tall map, "
        << describeCell(windowCells, at, width) << " in the window";
}

// The fine cells of row `row` over columns [first, first + count).
int fineCellsIn(const BuiltMesh& mesh, int row, int first, int count) {
    int fine = 0;
    for (const Triangle& triangle : mesh.triangles) {
        const TriangleCell cell = cellOf(triangle, mesh.width);
        if (cell.fine && cell.row == row && cell.column >= first && cell.column < first + count)
            ++fine;
    }
    return fine;
}

// A map meshed strip by strip comes out as if made whole: each of its rows as in a window of the
// map no taller than one strip, which is made in one piece, away from that window's own edges.
TEST_F(HeightMeshBuilder, MapOfSeveralStripsMeshesAsItsOneStripWindows) {
    constexpr int rows = 4 * meshStripRows;
    constexpr float yPitch = 0.25f;  // a power of two: the shifted Y stays exact
    const MeshHeights tall{blocksBesideStripBoundaries(rows, 260),
                           {0.5f, yPitch, -1.0f, 64.0f, invalid}};
    const BuiltMesh tallMesh = meshOf(tall);
    ASSERT_EQ(tallMesh.height, rows);
    // Each block's fine cells end on its boundary row: none a row further.
    for (int b : meshStripBoundaries) {
        SCOPED_TRACE(testing::Message() << "boundary " << b);
        EXPECT_GT(fineCellsIn(tallMesh, b, meshBlockAbove, meshBlockWidth), 0);
        EXPECT_EQ(fineCellsIn(tallMesh, b + 1, meshBlockAbove, meshBlockWidth), 0);
        EXPECT_GT(fineCellsIn(tallMesh, b - 1, meshBlockBelow, meshBlockWidth), 0);
        EXPECT_EQ(fineCellsIn(tallMesh, b - 2, meshBlockBelow, meshBlockWidth), 0);
    }

    // 127 rows: each window's top stays on the coarse cells' 5-row grid, also for the last one,
    // which ends with the map. Their compared rows overlap and cover the map.
    constexpr int windowRows = 127;
    for (int top : {0, 80, 160, 240, 320, rows - windowRows}) {
        const MeshHeights window{tall.heights.rowRange(top, top + windowRows).clone(), tall.frame};
        const int first = top == 0 ? 0 : top + meshMaskReach;
        const int last = top + windowRows == rows ? rows : top + windowRows - meshMaskReach;
        expectRowsAsInWindow(tallMesh, meshOf(window), top, first, last, yPitch);
    }
}

}  // namespace
