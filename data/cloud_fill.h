// Fills a height map's grids back from a PCL cloud read from a file. The target's scalars hold
// the reader's arguments and its z is a grid of `invalid`. An organised source (height above
// 1) maps point j * width + k to cell (j, k); an unorganised one places each point by its x and
// y over the pitches. Points outside the grid are skipped. Each returns 0, or -1 when the
// source cannot be placed.
#pragma once

#include <pcl/point_cloud.h>
#include <pcl/point_types.h>

#include "corvane/kv_cloud.h"

namespace kv {
namespace common {

// Also infers missing pitches from an organised source's first row and column (-1 and both
// pitches 0 when its steps are not uniform), and takes the z range from the data when zmin
// equals zmax. For pcl::PointXYZ, PointXYZI and PointXYZRGBA.
template <typename Point>
int fillZFromCloud(const pcl::PointCloud<Point>& source, kvCloud& target);

// Replaces a with the intensities' low 8 bits.
int fillIntensityFromCloud(const pcl::PointCloud<pcl::PointXYZI>& source, kvCloud& target);

// Replaces rgb with the points' colours and a with their alpha.
int fillRgbFromCloud(const pcl::PointCloud<pcl::PointXYZRGBA>& source, kvCloud& target);

}  // namespace common
}  // namespace kv
