// A height map as the points the 3D viewer draws: one point per valid cell, coloured by height
// as PCL colours a cloud by its z field. Built on worker threads, without copies of the map.
#pragma once

#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <cstddef>
#include <optional>

#include "views/3d/height_rows.h"
#include "views/3d/vtk_buffers.h"
#include "views/3d/work_progress.h"

// The valid cells' points before their colours: x, y, z per point, row by row.
struct HeightPoints {
    VtkBuffer<float> xyz;
    std::size_t count = 0;
    float lowest = 0.0f;  // the range of z over the points; lowest > highest without points
    float highest = 0.0f;
};

// One pass over the map scaled by `scale` (see ScaledHeightMap): the point (c * X pitch,
// -r * Y pitch, height) of every cell of the scaled grid whose height differs from the invalid
// value and lies in (zmin, zmax]. Blocks of rows run on the machine's cores. Nothing when the
// scaled map has no cell or the work was cancelled.
std::optional<HeightPoints> collectHeightPoints(const HeightRows& map, const HeightMapFrame& frame,
                                                float scale, WorkProgress& progress,
                                                WorkProgress::Range range);

// The points as the viewer's data, taken over without a copy: each gets the RGBA colour of its
// z through PCL's inverse jet table spread over the points' own z range. Null when cancelled.
vtkSmartPointer<vtkPolyData> coloredHeightPoints(HeightPoints points, WorkProgress& progress,
                                                 WorkProgress::Range range);

// Both steps; null when the scaled map has no cell or the work was cancelled.
vtkSmartPointer<vtkPolyData> buildHeightCloud(const HeightRows& map, const HeightMapFrame& frame,
                                              float scale, WorkProgress& progress,
                                              WorkProgress::Range range = {});
