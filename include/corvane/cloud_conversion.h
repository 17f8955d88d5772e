// Height map to PCL point clouds. A cell at row r, column c becomes one point; all return 0 on
// success.
#pragma once

#include <pcl/point_cloud.h>
#include <pcl/point_types.h>
#include <opencv2/core.hpp>

#include "corvane/export.h"
#include "corvane/kv_cloud.h"

namespace kv {
namespace common {

// x = (c - x0) * xpitch, y = (r - y0) * ypitch. dropInvalid skips cells below zmin and leaves
// one row of points; otherwise the grid's layout is kept. A positive maxPoints thins the grid
// with one step in both directions until it holds fewer cells than maxPoints.
// Returns -1 when z is empty, leaving out untouched.
TRQ5_EXPORT int kvCloudToPointCloud(const kvCloud& cloud, pcl::PointCloud<pcl::PointXYZ>& out,
                                    const bool& dropInvalid, const int& maxPoints);
// Only cells whose 8-bit mask value is not 0 become points; the result is always one row.
TRQ5_EXPORT int kvCloudToPointCloud(const kvCloud& cloud, const cv::Mat& mask,
                                    pcl::PointCloud<pcl::PointXYZ>& out, const bool& dropInvalid,
                                    const int& maxPoints);
// Intensity from a (0 when absent).
TRQ5_EXPORT int kvCloudToPointCloudI(const kvCloud& cloud, pcl::PointCloud<pcl::PointXYZI>& out,
                                     const bool& dropInvalid);
// x = c * xpitch, y = r * ypitch (x0 and y0 unused); colour from rgb, alpha from a (0 when
// absent).
TRQ5_EXPORT int kvCloudToPointCloudRGBA(const kvCloud& cloud,
                                        pcl::PointCloud<pcl::PointXYZRGBA>& out,
                                        const bool& dropInvalid);

}  // namespace common
}  // namespace kv
