// Shows a height map in a PCL visualizer, as points coloured by height or as a coloured mesh.
// Each show replaces what the viewer showed before; the caller renders.
#pragma once

#include <pcl/visualization/pcl_visualizer.h>

#include "corvane/kv_cloud.h"
#include "views/3d/height_display.h"

// Clears the viewer to black and adds the display's data under the id PCL's own adds would use:
// points as "main cloud", drawn one pixel each in their own colours, a mesh as "mesh", a flat
// shaded surface in its vertex colours. A mesh without triangles and a display without data
// leave the viewer cleared.
void showHeightDisplay(pcl::visualization::PCLVisualizer& viewer, const HeightDisplay& display);

// The valid heights of the map scaled by `scale` as points, built on the calling thread (see
// buildHeightCloud). Returns 0; an empty map leaves the viewer cleared.
int showHeightCloud(const kv::common::kvCloud& source,
                    pcl::visualization::PCLVisualizer::Ptr viewer, float scale);

// The mesh of the map scaled by `scale` with the current meshEdgeThreshold, built on the calling
// thread (see buildHeightMesh); writes the time used ("Time use: ") to the standard output.
// Returns 0; an empty map leaves the viewer cleared.
int showHeightMesh(const kv::common::kvCloud& source, pcl::visualization::PCLVisualizer::Ptr viewer,
                   float scale);
