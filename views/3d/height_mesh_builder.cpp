// Before Qt's headers, whose emit macro would rename a member of TBB's.
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "views/3d/height_mesh_builder.h"

#include <vtkCellArray.h>
#include <vtkFloatArray.h>
#include <vtkPoints.h>
#include <vtkTypeInt32Array.h>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <numeric>
#include <vector>

#include "app/log_helper.h"
#include "views/3d/gradient_edges.h"
#include "views/3d/grid_coordinates.h"
#include "views/3d/height_color_ramp.h"
#include "views/3d/height_display.h"
#include "views/3d/height_map_scaling.h"
#include "views/3d/parallel_blocks.h"
#include "views/3d/vtk_buffers.h"

namespace {

constexpr int rampSize = 512;
constexpr int coarseCell = 5;
constexpr int edgeBox = 31;
constexpr int derivativeAperture = 7;
constexpr int rowBlock = 32;
// The edge masks are made a strip of rows at a time. A strip's masks depend on the rows around
// it: the derivative's half aperture, the box's half, one row for each half of the two
// dilations (3 x 3 and 9 x 9).
constexpr int stripRows = 128;
constexpr int maskReach = derivativeAperture / 2 + edgeBox / 2 + 1 + 4;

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

// 255 where either gradient leaves the band [-t, +t]. On a strip that is a part of a larger
// map, the derivatives see the map's rows around it.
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

// The edge mask dilated 3 x 3 (narrow: where coarse cells stop) and that dilated 9 x 9 (wide:
// where fine cells go), made strip by strip with enough rows around each strip that every
// strip's rows come out as from the whole map.
struct EdgeMasks {
    cv::Mat narrow;
    cv::Mat wide;
};

EdgeMasks edgeMasks(const cv::Mat& heights, float threshold, WorkProgress::Stage& stage) {
    EdgeMasks masks{cv::Mat(heights.size(), CV_8UC1), cv::Mat(heights.size(), CV_8UC1)};
    forEachBlock(heights.rows, stripRows, stage, [&](long long begin, long long end) {
        const int top = std::max(static_cast<int>(begin) - maskReach, 0);
        const int bottom = std::min(static_cast<int>(end) + maskReach, heights.rows);
        const cv::Mat narrow = dilated(edgeMask(heights.rowRange(top, bottom), threshold), 3);
        const cv::Mat wide = dilated(narrow, 9);
        const cv::Range inStrip(static_cast<int>(begin) - top, static_cast<int>(end) - top);
        const cv::Range inMap(static_cast<int>(begin), static_cast<int>(end));
        narrow.rowRange(inStrip).copyTo(masks.narrow.rowRange(inMap));
        wide.rowRange(inStrip).copyTo(masks.wide.rowRange(inMap));
    });
    return masks;
}

// Positions and RGBA colours of all pixels, row by row.
vtkSmartPointer<vtkPoints> vertexPositions(const MeshHeights& grid, WorkProgress::Stage& stage,
                                           VtkBuffer<unsigned char>& rgba) {
    const cv::Mat& heights = grid.heights;
    const std::size_t count = heights.total();
    VtkBuffer<float> xyz = allocateVtkBuffer<float>(3 * count);
    rgba = allocateVtkBuffer<unsigned char>(4 * count);
    cv::Mat ramp;
    heightColorRamp(rampSize, ramp);
    const RampIndex rampIndex(grid.frame.zmin, grid.frame.zmax);
    const std::vector<float> x = columnCoordinates(heights.cols, grid.frame.xPitch);
    const std::vector<float> y = rowCoordinates(heights.rows, grid.frame.yPitch);
    forEachBlock(heights.rows, rowBlock, stage, [&](long long begin, long long end) {
        for (long long r = begin; r < end; ++r) {
            const float* row = heights.ptr<float>(static_cast<int>(r));
            const std::size_t first = static_cast<std::size_t>(r) * heights.cols;
            float* position = xyz.get() + 3 * first;
            unsigned char* colour = rgba.get() + 4 * first;
            for (int c = 0; c < heights.cols; ++c, position += 3, colour += 4) {
                position[0] = x[static_cast<std::size_t>(c)];
                position[1] = y[static_cast<std::size_t>(r)];
                position[2] = row[c];
                const int index = rampIndex(row[c]);
                colour[0] = ramp.at<std::uint8_t>(0, index);
                colour[1] = ramp.at<std::uint8_t>(1, index);
                colour[2] = ramp.at<std::uint8_t>(2, index);
                colour[3] = 255;
            }
        }
    });
    vtkSmartPointer<vtkPoints> points = vtkSmartPointer<vtkPoints>::New();
    points->SetData(arrayTaking<vtkFloatArray>(std::move(xyz), static_cast<vtkIdType>(count), 3));
    return points;
}

// The triangles in the order they are added: the coarse cells row by row (lines 0 to
// coarseLines - 1, cell rows 0, 5, 10 ...), then the fine cells row by row. Each cell gives the
// triangles (p00, p01, p10) and (p01, p10, p11) whose three vertices lie above the lowest height.
class MeshCells {
  public:
    MeshCells(const cv::Mat& heights, const EdgeMasks& masks, float lowest)
        : heights_(heights.ptr<float>(0)),
          masks_(masks),
          lowest_(lowest),
          rows_(heights.rows),
          width_(heights.cols),
          coarseLines_(rows_ > coarseCell ? (rows_ - coarseCell + coarseCell - 1) / coarseCell : 0),
          lines_(coarseLines_ + std::max(rows_ - 1, 0)) {}

    int lines() const { return lines_; }

    // Calls add(a, b, c) for each triangle of line `line`, in order.
    template <typename Add>
    void forEachTriangle(int line, Add add) const {
        if (line < coarseLines_) {
            const int r0 = line * coarseCell;
            const std::uint8_t* edges = masks_.narrow.ptr<std::uint8_t>(r0);
            for (int c0 = 0; c0 < width_ - coarseCell; c0 += coarseCell)
                if (edges[c0] == 0) cell(r0, c0, coarseCell, add);
            return;
        }
        const int r = line - coarseLines_;
        const std::uint8_t* edges = masks_.wide.ptr<std::uint8_t>(r);
        for (int c = 0; c < width_ - 1; ++c)
            if (edges[c] != 0 || r >= rows_ - coarseCell || c >= width_ - coarseCell)
                cell(r, c, 1, add);
    }

  private:
    template <typename Add>
    void cell(int r, int c, int side, Add& add) const {
        const int p00 = r * width_ + c;
        const int p01 = p00 + side;
        const int p10 = p00 + side * width_;
        const int p11 = p10 + side;
        if (usable(p00) && usable(p01) && usable(p10)) add(p00, p01, p10);
        if (usable(p01) && usable(p10) && usable(p11)) add(p01, p10, p11);
    }
    // heights is continuous: a vertex index is its offset in the map.
    bool usable(int vertex) const { return heights_[vertex] > lowest_; }

    const float* heights_;
    const EdgeMasks& masks_;
    float lowest_;
    int rows_;
    int width_;
    int coarseLines_;
    int lines_;
};

// Counts each line's triangles, then writes them where the counts place them.
vtkSmartPointer<vtkCellArray> triangleCells(const MeshCells& cells, WorkProgress& progress,
                                            WorkProgress::Range range) {
    std::vector<long long> counts(static_cast<std::size_t>(cells.lines()) + 1, 0);
    WorkProgress::Stage counting(progress, range.part(0, 400), cells.lines());
    forEachBlock(cells.lines(), rowBlock, counting, [&](long long begin, long long end) {
        for (long long line = begin; line < end; ++line) {
            long long count = 0;
            cells.forEachTriangle(static_cast<int>(line), [&count](int, int, int) { ++count; });
            counts[static_cast<std::size_t>(line) + 1] = count;
        }
    });
    if (progress.cancelled()) return nullptr;
    std::partial_sum(counts.begin(), counts.end(), counts.begin());
    const long long triangles = counts.back();

    VtkBuffer<std::int32_t> offsets = allocateVtkBuffer<std::int32_t>(triangles + 1);
    VtkBuffer<std::int32_t> connectivity = allocateVtkBuffer<std::int32_t>(3 * triangles);
    WorkProgress::Stage writing(progress, range.part(400, 1000), cells.lines());
    forEachBlock(cells.lines(), rowBlock, writing, [&](long long begin, long long end) {
        for (long long line = begin; line < end; ++line) {
            long long next = counts[static_cast<std::size_t>(line)];
            cells.forEachTriangle(static_cast<int>(line), [&](int a, int b, int c) {
                offsets[next] = static_cast<std::int32_t>(3 * next);
                std::int32_t* ids = connectivity.get() + 3 * next;
                ids[0] = a;
                ids[1] = b;
                ids[2] = c;
                ++next;
            });
        }
    });
    if (progress.cancelled()) return nullptr;
    offsets[triangles] = static_cast<std::int32_t>(3 * triangles);
    vtkSmartPointer<vtkCellArray> polygons = vtkSmartPointer<vtkCellArray>::New();
    polygons->SetData(arrayTaking<vtkTypeInt32Array>(std::move(offsets), triangles + 1, 1),
                      arrayTaking<vtkTypeInt32Array>(std::move(connectivity), 3 * triangles, 1));
    return polygons;
}

}  // namespace

float& meshEdgeThreshold() {
    static float threshold = 0.05f;
    return threshold;
}

std::optional<MeshHeights> meshHeights(const HeightRows& map, const HeightMapFrame& frame,
                                       float scale, WorkProgress& progress,
                                       WorkProgress::Range range) {
    const ScaledHeightMap scaled(map, frame, scale);
    if (scaled.empty()) return std::nullopt;
    // A single column cannot be halved and stays as it is.
    std::optional<ResampledRows> halved;
    if (scaled.grid().cols() >= 2) halved.emplace(scaled.grid(), 0.5, 1.0);
    const HeightRows& grid = halved ? *halved : scaled.grid();

    MeshHeights result{cv::Mat(grid.rows(), grid.cols(), CV_32FC1), scaled.frame()};
    result.frame.xPitch = 2.0f * scaled.frame().xPitch;
    WorkProgress::Stage stage(progress, range, grid.rows());
    forEachBlock(grid.rows(), rowBlock, stage, [&](long long begin, long long end) {
        grid.copyRows(static_cast<int>(begin), static_cast<int>(end - begin),
                      result.heights.ptr<float>(static_cast<int>(begin)));
    });
    if (progress.cancelled()) return std::nullopt;
    return result;
}

vtkSmartPointer<vtkPolyData> meshOfHeights(const MeshHeights& grid, float edgeThreshold,
                                           WorkProgress& progress, WorkProgress::Range range) {
    WorkProgress::Stage masking(progress, range.part(0, 500), grid.heights.rows);
    const EdgeMasks masks = edgeMasks(grid.heights, edgeThreshold, masking);
    if (progress.cancelled()) return nullptr;
    WorkProgress::Stage placing(progress, range.part(500, 700), grid.heights.rows);
    VtkBuffer<unsigned char> rgba;
    vtkSmartPointer<vtkPoints> points = vertexPositions(grid, placing, rgba);
    if (progress.cancelled()) return nullptr;
    vtkSmartPointer<vtkCellArray> polygons = triangleCells(
        MeshCells(grid.heights, masks, grid.frame.zmin), progress, range.part(700, 1000));
    if (!polygons) return nullptr;
    LogHelper::logPrintf(CLOG_LEVEL::DEBUG, __FILE__, __func__, __LINE__, "size:%lld",
                         static_cast<long long>(polygons->GetNumberOfCells()));

    return coloredPolyData(points, std::move(rgba), polygons);
}

vtkSmartPointer<vtkPolyData> buildHeightMesh(const HeightRows& map, const HeightMapFrame& frame,
                                             float scale, float edgeThreshold,
                                             WorkProgress& progress, WorkProgress::Range range) {
    const std::optional<MeshHeights> grid =
        meshHeights(map, frame, scale, progress, range.part(0, 300));
    if (!grid) return nullptr;
    return meshOfHeights(*grid, edgeThreshold, progress, range.part(300, 1000));
}

void reportMeshTime(std::int64_t startTicks) {
    const double seconds =
        static_cast<double>(cv::getTickCount() - startTicks) / cv::getTickFrequency();
    LogHelper::logPrintf(CLOG_LEVEL::DEBUG, __FILE__, __func__, __LINE__, "Time use: %gs", seconds);
}
