// Shows a height map in a PCL visualizer, as points coloured by height or as a coloured mesh.
// Each show replaces what the viewer showed before and requests one render of its window; it
// never waits for the window.
#pragma once

#include <pcl/visualization/pcl_visualizer.h>

#include "corvane/kv_cloud.h"

// Clears the viewer to black and adds the valid heights as "main cloud", coloured by z through
// the inverse jet lookup table over the data's range. Returns 0; an empty map leaves the viewer
// cleared.
int showHeightCloud(const kv::common::kvCloud& source,
                    pcl::visualization::PCLVisualizer::Ptr viewer, float scale);

// Clears the viewer to black and adds the mesh as "mesh"; writes the time used ("Time use: ")
// to the standard output. Returns 0; an empty map leaves the viewer cleared.
int showHeightMesh(const kv::common::kvCloud& source, pcl::visualization::PCLVisualizer::Ptr viewer,
                   float scale);
