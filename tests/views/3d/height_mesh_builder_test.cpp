#include <gtest/gtest.h>

#include <pcl/PolygonMesh.h>
#include <pcl/conversions.h>
#include <pcl/point_cloud.h>
#include <pcl/point_types.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "support/debug_log.h"
#include "views/3d/height_mesh_builder.h"

namespace {

using kv::common::kvCloud;

constexpr float invalid = -9999.0f;

// A triangle of the cell whose top-left vertex is origin: (o, o + s, o + s W) or
// (o + s, o + s W, o + s W + s), s = 5 for a coarse cell and 1 for a fine one.
struct TriangleCell {
    bool fine;
    int row, column;
};

TriangleCell cellOf(const pcl::Vertices& triangle, int width) {
    const pcl::index_t v0 = triangle.vertices[0], v1 = triangle.vertices[1],
                       v2 = triangle.vertices[2];
    const bool upper = v1 - v0 == 1 || v1 - v0 == 5;
    const bool fine = upper ? v1 - v0 == 1 : v2 - v1 == 1;
    const int side = fine ? 1 : 5;
    const int origin = upper ? v0 : v0 - side;
    return {fine, origin / width, origin % width};
}

struct MeshCounts {
    std::size_t coarse = 0;
    std::size_t fine = 0;
};

MeshCounts countTriangles(const pcl::PolygonMesh& mesh) {
    MeshCounts counts;
    for (const pcl::Vertices& triangle : mesh.polygons) {
        if (cellOf(triangle, static_cast<int>(mesh.cloud.width)).fine) {
            ++counts.fine;
        } else {
            ++counts.coarse;
        }
    }
    return counts;
}

pcl::PointCloud<pcl::PointXYZRGB> vertices(const pcl::PolygonMesh& mesh) {
    pcl::PointCloud<pcl::PointXYZRGB> points;
    pcl::fromPCLPointCloud2(mesh.cloud, points);
    return points;
}

// The threshold is process-wide: every test starts from and returns to the default.
class HeightMeshBuilder : public testing::Test {
  protected:
    void SetUp() override { ASSERT_FLOAT_EQ(meshEdgeThreshold(), 0.05f); }
    void TearDown() override { meshEdgeThreshold() = 0.05f; }

    static pcl::PolygonMesh build(const kvCloud& map, float scale, QStringList* logged = nullptr) {
        pcl::PolygonMesh mesh;
        debug_log log;
        EXPECT_EQ(buildHeightMesh(map, mesh, scale), 0);
        if (logged != nullptr) *logged = log.messages();
        return mesh;
    }
};

TEST_F(HeightMeshBuilder, FlatMapIsCoarseExceptTheLastFiveRowsAndColumns) {
    // 100 x 4096 at 1 mm, scale 0.5: 50 x 2048 at 2 mm, halved in X to W = 1024, R = 50.
    // Coarse cells start at rows 0, 5 ... 40 (9) and columns 0, 5 ... 1015 (204): 3672
    // triangles. Fine cells: rows 45 ... 48 across 1023 columns plus rows 0 ... 44 across
    // columns 1019 ... 1022, 4272 cells: 8544 triangles.
    const kvCloud flat(cv::Mat(100, 4096, CV_32F, cv::Scalar(0.0f)), 1.0f, 1.0f, -6.0f, 6.0f,
                       invalid);
    QStringList logged;
    const pcl::PolygonMesh mesh = build(flat, 0.5f, &logged);
    EXPECT_EQ(mesh.cloud.width, 1024u);
    EXPECT_EQ(mesh.cloud.height, 50u);
    const MeshCounts counts = countTriangles(mesh);
    EXPECT_EQ(counts.coarse, 3672u);
    EXPECT_EQ(counts.fine, 8544u);
    EXPECT_EQ(mesh.polygons.size(), 12216u);
    EXPECT_EQ(logged, QStringList{QStringLiteral("size:12216")});

    const auto points = vertices(mesh);
    ASSERT_EQ(points.size(), 1024u * 50u);
    // X step = 2 x the copy's 2 mm pitch, Y step = its 2 mm pitch.
    const auto& last = points[points.size() - 1];
    EXPECT_FLOAT_EQ(last.x, 1023 * 4.0f);
    EXPECT_FLOAT_EQ(last.y, -49 * 2.0f);
    EXPECT_EQ(last.z, 0.0f);
}

TEST_F(HeightMeshBuilder, StepPutsFineCellsAlongItOnly) {
    // Scale 0: the map keeps its 60 rows and is halved to 200 columns; the step lies between
    // columns 99 and 100 of the halved map.
    cv::Mat heights(60, 400, CV_32F, cv::Scalar(0.0f));
    heights.colRange(200, 400).setTo(1.0f);
    const pcl::PolygonMesh mesh = build(kvCloud(heights, 0.05f, 0.1f, -6, 6, invalid), 0.0f);
    constexpr int width = 200, rows = 60, step = 100;
    // The edge reaches half a 31-pixel box and the two dilations (1 + 4) beyond the kernel.
    constexpr int reach = 3 + 15 + 1 + 4 + 1;
    std::vector<int> fineAtStep(rows, 0);
    std::size_t coarseFarLeft = 0;
    for (const pcl::Vertices& triangle : mesh.polygons) {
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
            const pcl::PolygonMesh mesh =
                build(kvCloud(heights, 0.1f, 0.1f, zmin, 3.0f, invalid), scale);
            const auto points = vertices(mesh);
            EXPECT_FALSE(mesh.polygons.empty());
            for (const pcl::Vertices& triangle : mesh.polygons) {
                ASSERT_EQ(triangle.vertices.size(), 3u);
                for (pcl::index_t v : triangle.vertices) ASSERT_GT(points[v].z, zmin);
            }
        }
    }
}

TEST_F(HeightMeshBuilder, SingleRowOrColumnGivesVerticesButNoTriangle) {
    for (const cv::Size& size : {cv::Size(40, 1), cv::Size(1, 40), cv::Size(5, 5)}) {
        SCOPED_TRACE(testing::Message() << size);
        const kvCloud map(cv::Mat(size, CV_32F, cv::Scalar(1.0f)), 1, 1, -6, 6, invalid);
        const pcl::PolygonMesh mesh = build(map, 0.0f);
        EXPECT_GT(mesh.cloud.width * mesh.cloud.height, 0u);
        if (size.width == 1 || size.height == 1) {
            EXPECT_TRUE(mesh.polygons.empty());
        }
        // A map too small for a coarse cell is meshed finely only.
        EXPECT_EQ(countTriangles(mesh).coarse, 0u);
    }
}

TEST_F(HeightMeshBuilder, EmptyMapFailsAndLeavesTheMesh) {
    pcl::PolygonMesh mesh;
    mesh.polygons.resize(2);
    EXPECT_EQ(buildHeightMesh(kvCloud(), mesh, 0.5f), -1);
    // 2 rows at scale 0.2 keep no cell.
    const kvCloud tiny(cv::Mat(2, 100, CV_32F, cv::Scalar(0.0f)), 1, 1, -6, 6, invalid);
    EXPECT_EQ(buildHeightMesh(tiny, mesh, 0.2f), -1);
    EXPECT_EQ(mesh.polygons.size(), 2u);
}

TEST_F(HeightMeshBuilder, ThresholdZeroMakesEveryBentPixelFine) {
    cv::Mat wavy(60, 120, CV_32F);
    for (int r = 0; r < wavy.rows; ++r)
        for (int c = 0; c < wavy.cols; ++c)
            wavy.at<float>(r, c) = static_cast<float>(0.01 * std::sin(c * 0.3) * std::cos(r * 0.2));
    const kvCloud map(wavy, 0.1f, 0.1f, -6, 6, invalid);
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
        const kvCloud map(cv::Mat(3, 4, CV_32F, cv::Scalar(e.height)), 1, 1, e.zmin, e.zmax,
                          invalid);
        const auto points = vertices(build(map, 0.0f));
        ASSERT_EQ(points.size(), 6u);
        for (const pcl::PointXYZRGB& p : points) {
            EXPECT_EQ(p.r, e.red);
            EXPECT_EQ(p.g, e.green);
            EXPECT_EQ(p.b, e.blue);
            EXPECT_EQ(p.a, 255);
        }
    }
}

}  // namespace
