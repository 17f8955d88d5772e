// A height map as a coloured triangle mesh: coarse 5 x 5 cells where the surface is smooth,
// 1 x 1 cells near its edges and along the last rows and columns. Built on worker threads.
#pragma once

#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <opencv2/core/mat.hpp>

#include <cstdint>
#include <optional>

#include "views/3d/height_rows.h"
#include "views/3d/work_progress.h"

// The edge threshold t of the mesh builder: a pixel whose high-passed gradient leaves [-t, +t]
// is meshed finely. 0.05 until a caller changes it; read on the GUI thread when a mesh is asked
// for.
float& meshEdgeThreshold();

// The grid the mesh is made of: the map scaled by `scale` (see ScaledHeightMap) and then halved
// in X, one vertex per pixel; xPitch is the vertices' X step (twice the scaled map's pitch).
struct MeshHeights {
    cv::Mat heights;  // CV_32F
    HeightMapFrame frame;
};

// Reads the map once, in blocks of rows on the machine's cores. Nothing when the scaled map has
// no cell or the work was cancelled.
std::optional<MeshHeights> meshHeights(const HeightRows& map, const HeightMapFrame& frame,
                                       float scale, WorkProgress& progress,
                                       WorkProgress::Range range);

// The viewer's data of the mesh: every pixel becomes a vertex with the ramp colour of its height
// between zmin and zmax (RGBA); a triangle uses only vertices above zmin. The edge masks are
// made in strips of rows, vertices and triangles in blocks of rows, all on the machine's cores.
// Writes "size:" and the triangle count to the standard output. Null when cancelled.
vtkSmartPointer<vtkPolyData> meshOfHeights(const MeshHeights& grid, float edgeThreshold,
                                           WorkProgress& progress, WorkProgress::Range range);

// Both steps; null when the scaled map has no cell or the work was cancelled.
vtkSmartPointer<vtkPolyData> buildHeightMesh(const HeightRows& map, const HeightMapFrame& frame,
                                             float scale, float edgeThreshold,
                                             WorkProgress& progress,
                                             WorkProgress::Range range = {});

// Writes "Time use: ", the seconds since `startTicks` (cv::getTickCount) and "s " to the
// standard output, as every mesh display does.
void reportMeshTime(std::int64_t startTicks);
