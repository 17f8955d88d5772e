#include "views/3d/height_mesh_builder.h"

#include <pcl/PolygonMesh.h>
#include <pcl/conversions.h>
#include <pcl/point_cloud.h>
#include <pcl/point_types.h>
#include <opencv2/imgproc.hpp>

#include <cstdint>
#include <cstring>
#include <vector>

#include "app/log_helper.h"
#include "views/3d/gradient_edges.h"
#include "views/3d/grid_coordinates.h"
#include "views/3d/height_color_ramp.h"
#include "views/3d/height_map_scaling.h"

namespace {

constexpr int rampSize = 512;
constexpr int coarseCell = 5;
constexpr int edgeBox = 31;
constexpr int derivativeAperture = 7;

// The ramp column of a height. An empty or inverted range (zmax <= zmin) and a NaN height take
// column 0; the clamp comes before the conversion, so no float-to-int conversion overflows.
class RampIndex {
  public:
    RampIndex(float zmin, float zmax)
        : zmin_(zmin),
          scale_(zmax > zmin ? static_cast<float>(rampSize - 1) / (zmax - zmin) : 0.0f) {}

    int operator()(float height) const {
        const float index = (height - zmin_) * scale_;
        if (!(index > 0.0f)) return 0;
        if (index >= static_cast<float>(rampSize - 1)) return rampSize - 1;
        return static_cast<int>(index);
    }

  private:
    float zmin_;
    float scale_;
};

// 255 where either gradient leaves the band [-t, +t].
cv::Mat edgeMask(const cv::Mat& heights, float threshold) {
    const cv::Mat ones = cv::Mat::ones(heights.size(), heights.type());
    const cv::Mat zeros = cv::Mat::zeros(heights.size(), CV_8UC1);
    cv::Mat gx, gy, ex, ey;
    derivativeFilter(heights, gx, 1, 0, derivativeAperture, true, cv::NORM_INF);
    derivativeFilter(heights, gy, 0, 1, derivativeAperture, true, cv::NORM_INF);
    gradientEdgeMask(gx, ones, zeros, ex, 0, edgeBox, edgeBox, -threshold, threshold);
    gradientEdgeMask(gy, ones, zeros, ey, 0, edgeBox, edgeBox, -threshold, threshold);
    cv::Mat narrow;
    cv::add(ex, ey, narrow);
    return narrow;
}

cv::Mat dilated(const cv::Mat& mask, int size) {
    cv::Mat result;
    cv::dilate(mask, result, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(size, size)),
               cv::Point(-1, -1), 1, cv::BORDER_CONSTANT, cv::morphologyDefaultBorderValue());
    return result;
}

// Writes the vertices straight into the mesh's point blob, laid out as PCL lays out a cloud of
// PointXYZRGB, without an intermediate cloud: at full batch size each copy costs gigabytes.
void writeColoredVertices(const cv::Mat& heights, float xStep, float yPitch, float zmin, float zmax,
                          pcl::PCLPointCloud2& blob) {
    pcl::toPCLPointCloud2(pcl::PointCloud<pcl::PointXYZRGB>(), blob);
    blob.width = static_cast<std::uint32_t>(heights.cols);
    blob.height = static_cast<std::uint32_t>(heights.rows);
    blob.row_step = blob.point_step * blob.width;
    blob.data.resize(static_cast<std::size_t>(blob.row_step) * blob.height);

    cv::Mat ramp;
    heightColorRamp(rampSize, ramp);
    const RampIndex rampIndex(zmin, zmax);
    const std::vector<float> x = columnCoordinates(heights.cols, xStep);
    const std::vector<float> y = rowCoordinates(heights.rows, yPitch);
    std::uint8_t* out = blob.data.data();
    for (int r = 0; r < heights.rows; ++r) {
        const float* row = heights.ptr<float>(r);
        for (int c = 0; c < heights.cols; ++c) {
            const int index = rampIndex(row[c]);
            const pcl::PointXYZRGB vertex(x[c], y[r], row[c], ramp.at<std::uint8_t>(0, index),
                                          ramp.at<std::uint8_t>(1, index),
                                          ramp.at<std::uint8_t>(2, index));
            std::memcpy(out, &vertex, sizeof vertex);
            out += blob.point_step;
        }
    }
}

// Halves the columns; a single column cannot be halved and stays as it is.
cv::Mat halvedColumns(const cv::Mat& heights) {
    if (heights.cols < 2) return heights;
    cv::Mat halved;
    cv::resize(heights, halved, cv::Size(), 0.5, 1.0, cv::INTER_LINEAR);
    return halved;
}

// Calls visit(row, column, side) for the top-left pixel of every cell to mesh: coarse cells
// (side 5) whose top-left pixel is off the narrow edge mask, then fine cells (side 1) on the wide
// mask or in the last five rows and columns.
template <typename Visit>
void forEachMeshCell(const cv::Mat& narrow, const cv::Mat& wide, Visit visit) {
    const int rows = narrow.rows;
    const int width = narrow.cols;
    for (int r0 = 0; r0 < rows - coarseCell; r0 += coarseCell) {
        const std::uint8_t* edges = narrow.ptr<std::uint8_t>(r0);
        for (int c0 = 0; c0 < width - coarseCell; c0 += coarseCell) {
            if (edges[c0] == 0) visit(r0, c0, coarseCell);
        }
    }
    for (int r = 0; r < rows - 1; ++r) {
        const std::uint8_t* edges = wide.ptr<std::uint8_t>(r);
        for (int c = 0; c < width - 1; ++c) {
            if (edges[c] != 0 || r >= rows - coarseCell || c >= width - coarseCell) visit(r, c, 1);
        }
    }
}

class TriangleList {
  public:
    // heights is continuous: a vertex index is its offset in the map.
    TriangleList(const cv::Mat& heights, float lowest, std::vector<pcl::Vertices>& polygons)
        : heights_(heights.ptr<float>(0)), lowest_(lowest), polygons_(polygons) {}

    // Adds the triangle when its three vertices lie above the lowest height.
    void add(pcl::index_t a, pcl::index_t b, pcl::index_t c) {
        if (usable(a) && usable(b) && usable(c)) {
            pcl::Vertices triangle;
            triangle.vertices = {a, b, c};
            polygons_.push_back(std::move(triangle));
        }
    }

  private:
    bool usable(pcl::index_t vertex) const { return heights_[vertex] > lowest_; }

    const float* heights_;
    float lowest_;
    std::vector<pcl::Vertices>& polygons_;
};

}  // namespace

float& meshEdgeThreshold() {
    static float threshold = 0.05f;
    return threshold;
}

int buildHeightMesh(const kv::common::kvCloud& source, pcl::PolygonMesh& mesh, float scale) {
    if (source.z.empty()) return -1;
    const kv::common::kvCloud copy = scaledHeightMap(source, scale);
    if (copy.z.empty()) return -1;

    const cv::Mat heights = halvedColumns(copy.z);
    const cv::Mat narrow = dilated(edgeMask(heights, meshEdgeThreshold()), 3);
    const cv::Mat wide = dilated(narrow, 9);

    writeColoredVertices(heights, 2.0f * copy.xpitch, copy.ypitch, source.zmin, source.zmax,
                         mesh.cloud);
    // Room for both triangles of every cell, so that a list of tens of millions never regrows.
    std::size_t cells = 0;
    forEachMeshCell(narrow, wide, [&cells](int, int, int) { ++cells; });
    mesh.polygons.clear();
    mesh.polygons.reserve(2 * cells);
    TriangleList triangles(heights, copy.zmin, mesh.polygons);
    const pcl::index_t w = heights.cols;
    forEachMeshCell(narrow, wide, [&](int r, int c, int side) {
        const pcl::index_t p00 = r * w + c;
        const pcl::index_t p01 = p00 + side;
        const pcl::index_t p10 = p00 + side * w;
        const pcl::index_t p11 = p10 + side;
        triangles.add(p00, p01, p10);
        triangles.add(p01, p10, p11);
    });
    LogHelper::logPrintf(CLOG_LEVEL::DEBUG, __FILE__, __func__, __LINE__, "size:%zu",
                         mesh.polygons.size());
    return 0;
}
