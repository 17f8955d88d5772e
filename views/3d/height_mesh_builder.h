// A height map as a coloured triangle mesh: coarse 5 x 5 cells where the surface is smooth,
// 1 x 1 cells near its edges and along the last rows and columns.
#pragma once

#include "corvane/kv_cloud.h"

// PCL's mesh header is slow to parse, and the height view only sets the threshold: whoever
// builds a mesh includes <pcl/PolygonMesh.h> itself.
namespace pcl {
struct PolygonMesh;
}

// The edge threshold t of the mesh builder: a pixel whose high-passed gradient leaves [-t, +t]
// is meshed finely. 0.05 until a caller changes it; read on every build.
float& meshEdgeThreshold();

// Fills mesh from the map scaled by scale (see scaledHeightMap) and then halved in X: every
// pixel becomes a vertex coloured by its height between zmin and zmax; a triangle uses only
// vertices above zmin. Writes "size:" and the triangle count to the standard output. Returns
// -1, leaving the mesh as it was, when there is no cell.
int buildHeightMesh(const kv::common::kvCloud& source, pcl::PolygonMesh& mesh, float scale);
