/*
 * Turns a kvCloud height map (a CV_32F z grid with optional 8-bit intensity and 3-channel colour
 * grids) into PCL clouds. Each public converter validates the matrices, then hands appendCells two
 * lambdas, one deciding which cells to keep and one building the PCL point, so the coordinate and
 * layout rules live in one place. Cells lower than zmin are dropped only on request. When no cell
 * can be dropped the output keeps the grid layout; otherwise it is one unordered row. Each
 * converter returns -1 on unusable input and 0 otherwise.
 */
#include "corvane/cloud_conversion.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace kv {
namespace common {

namespace {

// The step that thins a grid below maxPoints cells; the division is integral on purpose, so
// that a grid of exactly maxPoints cells is thinned too.
int thinningStep(int rows, int cols, int maxPoints) {
    // A zero or negative limit means no thinning.
    if (maxPoints <= 0) return 1;
    // Computed in 64 bits so that large grids do not overflow. For example, 1000 × 1000 with
    // maxPoints 250000 gives ratio 4 and step 3, visiting 334 × 334 = 111556 cells, while 100 ×
    // 100 with 20000 gives ratio 0 and step 1.
    const long long ratio = static_cast<long long>(rows) * cols / maxPoints;
    return static_cast<int>(std::sqrt(static_cast<double>(ratio)) + 1.0);
}

bool presentWithWrongShape(const cv::Mat& grid, const cv::Mat& z, int type) {
    // An absent channel is accepted; a present one must match z's size and the given type.
    return !grid.empty() && (grid.size() != z.size() || grid.type() != type);
}

// An empty z passes here. The XYZ converters reject it separately, while the intensity and colour
// converters turn it into an empty cloud.
bool zIsUsable(const kvCloud& cloud) { return cloud.z.empty() || cloud.z.type() == CV_32FC1; }

// Visits every step-th row and column in row-major order and appends makePoint(x, y, z, r, c)
// for each cell that keepCell(r, c, z) accepts. The coordinates of the columns and rows are
// computed once; room for every visited cell is reserved up front, so the points never move.
template <typename Point, typename KeepCell, typename MakePoint>
void appendCells(const kvCloud& cloud, int step, float originX, float originY, bool keepLayout,
                 KeepCell keepCell, MakePoint makePoint, pcl::PointCloud<Point>& out) {
    const int rows = cloud.z.rows;
    const int cols = cloud.z.cols;
    std::vector<float> x(cols);
    std::vector<float> y(rows);
    for (int c = 0; c < cols; ++c) x[c] = (static_cast<float>(c) - originX) * cloud.xpitch;
    for (int r = 0; r < rows; ++r) y[r] = (static_cast<float>(r) - originY) * cloud.ypitch;

    // Ceiling division: 10 rows at step 3 visit rows 0, 3, 6 and 9, which is 4 rows.
    const int visitedRows = (rows + step - 1) / step;
    const int visitedCols = (cols + step - 1) / step;
    out.clear();
    out.points.reserve(static_cast<std::size_t>(visitedRows) * visitedCols);
    for (int r = 0; r < rows; r += step) {
        const float* zRow = cloud.z.ptr<float>(r);
        for (int c = 0; c < cols; c += step) {
            if (keepCell(r, c, zRow[c])) out.points.push_back(makePoint(x[c], y[r], zRow[c], r, c));
        }
    }
    // Callers ask for the layout only when keepCell accepts every visited cell, so width × height
    // equals the number of points.
    if (keepLayout) {
        out.width = visitedCols;
        out.height = visitedRows;
    } else {
        out.width = static_cast<std::uint32_t>(out.points.size());
        out.height = 1;
    }
}

}  // namespace

int kvCloudToPointCloud(const kvCloud& cloud, pcl::PointCloud<pcl::PointXYZ>& out,
                        const bool& dropInvalid, const int& maxPoints) {
    if (cloud.z.empty() || !zIsUsable(cloud)) return -1;
    const float zmin = cloud.zmin;
    const bool drop = dropInvalid;
    appendCells(
        cloud, thinningStep(cloud.z.rows, cloud.z.cols, maxPoints), cloud.x0, cloud.y0, !drop,
        [=](int, int, float z) { return !(drop && zmin > z); },
        [](float x, float y, float z, int, int) { return pcl::PointXYZ(x, y, z); }, out);
    return 0;
}

int kvCloudToPointCloud(const kvCloud& cloud, const cv::Mat& mask,
                        pcl::PointCloud<pcl::PointXYZ>& out, const bool& dropInvalid,
                        const int& maxPoints) {
    if (cloud.z.empty() || !zIsUsable(cloud)) return -1;
    // The mask may be larger than z, and only its top-left part is read. The layout is never kept,
    // because masked cells are left out.
    if (mask.type() != CV_8UC1 || mask.rows < cloud.z.rows || mask.cols < cloud.z.cols) return -1;
    const float zmin = cloud.zmin;
    const bool drop = dropInvalid;
    appendCells(
        cloud, thinningStep(cloud.z.rows, cloud.z.cols, maxPoints), cloud.x0, cloud.y0, false,
        [&](int r, int c, float z) {
            return mask.ptr<std::uint8_t>(r)[c] != 0 && !(drop && zmin > z);
        },
        [](float x, float y, float z, int, int) { return pcl::PointXYZ(x, y, z); }, out);
    return 0;
}

int kvCloudToPointCloudI(const kvCloud& cloud, pcl::PointCloud<pcl::PointXYZI>& out,
                         const bool& dropInvalid) {
    if (!zIsUsable(cloud) || presentWithWrongShape(cloud.a, cloud.z, CV_8UC1)) return -1;
    const float zmin = cloud.zmin;
    const bool drop = dropInvalid;
    const cv::Mat& a = cloud.a;
    // The intensity and colour converters never thin: every cell is visited.
    appendCells(
        cloud, 1, cloud.x0, cloud.y0, !drop, [=](int, int, float z) { return !(drop && zmin > z); },
        [&](float x, float y, float z, int r, int c) {
            // Intensity is 0 for every point when the cloud has no intensity grid.
            const float intensity = a.empty() ? 0.0f : a.ptr<std::uint8_t>(r)[c];
            return pcl::PointXYZI(x, y, z, intensity);
        },
        out);
    return 0;
}

int kvCloudToPointCloudRGBA(const kvCloud& cloud, pcl::PointCloud<pcl::PointXYZRGBA>& out,
                            const bool& dropInvalid) {
    if (!zIsUsable(cloud) || presentWithWrongShape(cloud.a, cloud.z, CV_8UC1) ||
        presentWithWrongShape(cloud.rgb, cloud.z, CV_8UC3))
        return -1;
    const float zmin = cloud.zmin;
    const bool drop = dropInvalid;
    const cv::Mat& a = cloud.a;
    const cv::Mat& rgb = cloud.rgb;
    // The origin is fixed at 0 here, unlike the other converters, so coordinates start at zero at
    // the first row and column whatever x0 and y0 hold.
    appendCells(
        cloud, 1, 0.0f, 0.0f, !drop, [=](int, int, float z) { return !(drop && zmin > z); },
        [&](float x, float y, float z, int r, int c) {
            const cv::Vec3b colour = rgb.empty() ? cv::Vec3b() : rgb.ptr<cv::Vec3b>(r)[c];
            const std::uint8_t alpha = a.empty() ? 0 : a.ptr<std::uint8_t>(r)[c];
            // The three colour bytes are passed in the order the matrix stores them, and alpha
            // comes from the intensity grid or is 0.
            return pcl::PointXYZRGBA(x, y, z, colour[0], colour[1], colour[2], alpha);
        },
        out);
    return 0;
}

}  // namespace common
}  // namespace kv
