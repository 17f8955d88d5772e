// A height map as a point cloud of its valid heights, for the 3D viewer.
#pragma once

#include <pcl/point_cloud.h>
#include <pcl/point_types.h>

#include "corvane/kv_cloud.h"

// Replaces the cloud's points by one point (c * X pitch, -r * Y pitch, height) per cell of the
// map scaled by scale (see scaledHeightMap) whose height differs from the invalid value and
// lies in (zmin, zmax]. Returns -1, leaving the cloud as it was, when there is no cell.
int buildHeightCloud(const kv::common::kvCloud& source, pcl::PointCloud<pcl::PointXYZ>& cloud,
                     float scale);
