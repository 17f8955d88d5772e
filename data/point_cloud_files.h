// Height maps as PCD and PLY point clouds, through PCL. The point type follows the channel
// type: 0 PointXYZ, 1 PointXYZI, 2 PointXYZRGBA. Each returns 0 or -1.
#pragma once

#include <string>

#include <pcl/point_cloud.h>

#include "corvane/kv_cloud.h"

namespace kv {
namespace common {

// organizeDropInvalid leaves out the cells below zmin; a cloud that leaves no point is
// refused rather than written as a header alone.
int writePcdCloud(const kvCloud& cloud, const std::string& path, cloudFileType type,
                  cloudChannelType channel, cloudOrganizeType organize);
int writePlyCloud(const kvCloud& cloud, const std::string& path, cloudFileType type,
                  cloudChannelType channel, cloudOrganizeType organize);

// Fill a rows x cols grid of `invalid` from the file. An organised PCD file supplies its own
// size when cols or rows is below 1; an unorganised file needs the size and positive pitches
// (a PLY file whose vertex count is cols x rows may leave the pitches to be inferred).
int readPcdCloud(const std::string& path, kvCloud& cloud, int cols, int rows, float xpitch,
                 float ypitch, float zmin, float zmax, float invalid, cloudChannelType channel);
int readPlyCloud(const std::string& path, kvCloud& cloud, int cols, int rows, float xpitch,
                 float ypitch, float zmin, float zmax, float invalid, cloudChannelType channel);

// Height and width from a PCD header, or 1 and the vertex count from a PLY header; -1 for
// what was not found. Returns -1 for another extension or a file that cannot be opened.
int probeCloudSize(const std::string& path, int& height, int& width);

// Binary unless type is filePcdAscii (respectively filePlyAscii); ASCII numbers carry eight
// significant digits. An empty cloud is refused.
template <typename Point>
int savePcdFile(const pcl::PointCloud<Point>& points, const std::string& path, cloudFileType type);
template <typename Point>
int savePlyFile(const pcl::PointCloud<Point>& points, const std::string& path, cloudFileType type);

}  // namespace common
}  // namespace kv
