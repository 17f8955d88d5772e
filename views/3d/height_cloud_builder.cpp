/*
 * Turns a height map into a coloured VTK point cloud in two stages that share one WorkProgress
 * range. collectHeightPoints scales the map and, in parallel blocks of rows, writes each row's
 * in-range points into that row's own slice of one buffer. It then packs the slices together and
 * finds the height extremes. coloredHeightPoints maps each point's z through an inverted jet
 * lookup table stretched over those extremes, one table copy per block, and wraps the buffers as
 * points and RGBA colours. A cancel in either stage yields nothing.
 */
#include "views/3d/height_cloud_builder.h"

#include <pcl/visualization/common/common.h>
#include <vtkFloatArray.h>
#include <vtkLookupTable.h>
#include <vtkPoints.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "views/3d/grid_coordinates.h"
#include "views/3d/height_display.h"
#include "views/3d/height_map_scaling.h"
#include "views/3d/parallel_blocks.h"

namespace {

// In parallel blocks, collection takes rowBlock rows per task and colouring takes pointBlock
// (65536) points per task.
constexpr int rowBlock = 16;
constexpr long long pointBlock = 1 << 16;

// Moves each row's points, written at the start of the row's own cells, behind the points of
// the rows before it.
std::size_t packRows(float* xyz, int width, const std::vector<int>& counts) {
    std::size_t packed = 0;
    for (std::size_t r = 0; r < counts.size(); ++r) {
        const std::size_t start = r * static_cast<std::size_t>(width);
        // Rows are packed in order and packed never passes start, so each move goes to the same
        // place or earlier, and memmove handles the overlap. With width 4 and counts 2 and 3, row
        // 1's three points move from cell 4 to cell 2, and 5 is returned.
        if (packed != start)
            std::memmove(xyz + 3 * packed, xyz + 3 * start, 3 * sizeof(float) * counts[r]);
        packed += static_cast<std::size_t>(counts[r]);
    }
    return packed;
}

}  // namespace

std::optional<HeightPoints> collectHeightPoints(const HeightRows& map, const HeightMapFrame& frame,
                                                float scale, WorkProgress& progress,
                                                WorkProgress::Range range) {
    const ScaledHeightMap scaled(map, frame, scale);
    // An empty scaled map yields nothing before any buffer is allocated.
    if (scaled.empty()) return std::nullopt;
    const HeightRows& grid = scaled.grid();
    const HeightMapFrame& place = scaled.frame();
    const int rows = grid.rows();
    const int width = grid.cols();
    const std::vector<float> x = columnCoordinates(width, place.xPitch);
    const std::vector<float> y = rowCoordinates(rows, place.yPitch);

    HeightPoints points;
    // The buffer is sized for every cell, so each row writes its points at its own offset without
    // knowing how many points earlier rows kept.
    points.xyz = allocateVtkBuffer<float>(3 * static_cast<std::size_t>(rows) * width);
    std::vector<int> counts(static_cast<std::size_t>(rows));
    // Each row's extremes are written only by the block that owns the row, so blocks need no lock.
    // A row without points keeps float max and lowest.
    std::vector<float> lowest(counts.size(), std::numeric_limits<float>::max());
    std::vector<float> highest(counts.size(), std::numeric_limits<float>::lowest());
    WorkProgress::Stage stage(progress, range, rows);
    forEachBlock(rows, rowBlock, stage, [&](long long begin, long long end) {
        std::vector<float> heights(static_cast<std::size_t>(end - begin) * width);
        // Each block copies its rows out of the grid once, into a buffer of its own.
        grid.copyRows(static_cast<int>(begin), static_cast<int>(end - begin), heights.data());
        for (long long r = begin; r < end; ++r) {
            const float* row = heights.data() + static_cast<std::size_t>(r - begin) * width;
            float* out = points.xyz.get() + 3 * static_cast<std::size_t>(r) * width;
            int count = 0;
            float low = lowest[r];
            float high = highest[r];
            for (int c = 0; c < width; ++c) {
                const float v = row[c];
                // NaN fails both range tests.
                if (v != place.invalid && v > place.zmin && v <= place.zmax) {
                    out[3 * count] = x[static_cast<std::size_t>(c)];
                    out[3 * count + 1] = y[static_cast<std::size_t>(r)];
                    out[3 * count + 2] = v;
                    ++count;
                    low = std::min(low, v);
                    high = std::max(high, v);
                }
            }
            counts[r] = count;
            lowest[r] = low;
            highest[r] = high;
        }
    });
    // After a cancel, blocks may not have run, so the partial buffer is dropped.
    if (progress.cancelled()) return std::nullopt;
    points.count = packRows(points.xyz.get(), width, counts);
    // Trims the buffer to the packed points.
    shrinkVtkBuffer(points.xyz, 3 * points.count);
    // When no point survives, these stay at float max and lowest, and the colouring skips setting
    // the range.
    points.lowest = *std::min_element(lowest.begin(), lowest.end());
    points.highest = *std::max_element(highest.begin(), highest.end());
    return points;
}

vtkSmartPointer<vtkPolyData> coloredHeightPoints(HeightPoints points, WorkProgress& progress,
                                                 WorkProgress::Range range) {
    vtkSmartPointer<vtkLookupTable> table;
    pcl::visualization::getColormapLUT(pcl::visualization::PCL_VISUALIZER_LUT_JET_INVERSE, table);
    if (points.count > 0) table->SetRange(points.lowest, points.highest);
    VtkBuffer<unsigned char> rgba = allocateVtkBuffer<unsigned char>(4 * points.count);
    WorkProgress::Stage stage(progress, range, static_cast<long long>(points.count));
    forEachBlock(static_cast<long long>(points.count), pointBlock, stage,
                 [&](long long begin, long long end) {
                     // A table of its own: mapping through one writes to it. A copy lacks the
                     // colours past the table's end, which the top of the range maps to.
                     vtkSmartPointer<vtkLookupTable> own = vtkSmartPointer<vtkLookupTable>::New();
                     own->DeepCopy(table);
                     own->BuildSpecialColors();
                     // Reads each z with a stride of 3 floats from the xyz buffer and writes 4
                     // bytes per point at the same index.
                     own->MapScalarsThroughTable2(points.xyz.get() + 3 * begin + 2,
                                                  rgba.get() + 4 * begin, VTK_FLOAT,
                                                  static_cast<int>(end - begin), 3, VTK_RGBA);
                 });
    // After a cancel, some points may have no colour, so nothing is returned.
    if (progress.cancelled()) return nullptr;

    vtkSmartPointer<vtkPoints> positions = vtkSmartPointer<vtkPoints>::New();
    // Moves the xyz buffer into the array as count rows of 3 floats.
    positions->SetData(
        arrayTaking<vtkFloatArray>(std::move(points.xyz), static_cast<vtkIdType>(points.count), 3));
    return coloredPolyData(positions, std::move(rgba));
}

vtkSmartPointer<vtkPolyData> buildHeightCloud(const HeightRows& map, const HeightMapFrame& frame,
                                              float scale, WorkProgress& progress,
                                              WorkProgress::Range range) {
    std::optional<HeightPoints> points =
        collectHeightPoints(map, frame, scale, progress, range.part(0, 800));
    if (!points) return nullptr;
    return coloredHeightPoints(std::move(*points), progress, range.part(800, 1000));
}
