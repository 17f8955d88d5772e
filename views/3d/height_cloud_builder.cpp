#include "views/3d/height_cloud_builder.h"

#include <vector>

#include "views/3d/grid_coordinates.h"
#include "views/3d/height_map_scaling.h"

int buildHeightCloud(const kv::common::kvCloud& source, pcl::PointCloud<pcl::PointXYZ>& cloud,
                     float scale) {
    if (source.z.empty()) return -1;
    const kv::common::kvCloud copy = scaledHeightMap(source, scale);
    if (copy.z.empty()) return -1;

    const cv::Mat& heights = copy.z;
    cloud.clear();
    cloud.reserve(heights.total());
    const std::vector<float> x = columnCoordinates(heights.cols, copy.xpitch);
    const std::vector<float> y = rowCoordinates(heights.rows, copy.ypitch);
    for (int r = 0; r < heights.rows; ++r) {
        const float* row = heights.ptr<float>(r);
        for (int c = 0; c < heights.cols; ++c) {
            const float v = row[c];
            // NaN fails both range tests.
            if (v != copy.invalid && v > copy.zmin && v <= copy.zmax) {
                cloud.push_back(pcl::PointXYZ(x[c], y[r], v));
            }
        }
    }
    return 0;
}
