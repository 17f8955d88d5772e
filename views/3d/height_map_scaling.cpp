#include "views/3d/height_map_scaling.h"

#include <opencv2/imgproc.hpp>

#include <limits>

namespace {

void resizeIfPresent(const cv::Mat& source, cv::Mat& destination, double factor) {
    if (source.empty()) return;
    cv::resize(source, destination, cv::Size(), factor, factor, cv::INTER_LINEAR);
}

// The size OpenCV derives from a factor (rounded); a tiny factor on a small map rounds to 0,
// which OpenCV refuses with an exception.
bool leavesACell(const cv::Mat& map, double factor) {
    return cvRound(map.cols * factor) >= 1 && cvRound(map.rows * factor) >= 1;
}

}  // namespace

int resizeHeightMap(const kv::common::kvCloud& source, kv::common::kvCloud& destination,
                    float factor) {
    if (source.z.empty() || !leavesACell(source.z, factor)) return -1;
    resizeIfPresent(source.z, destination.z, factor);
    resizeIfPresent(source.a, destination.a, factor);
    resizeIfPresent(source.rgb, destination.rgb, factor);
    destination.xpitch = source.xpitch / factor;
    destination.ypitch = source.ypitch / factor;
    destination.zmin = source.zmin;
    destination.zmax = source.zmax;
    destination.invalid = source.invalid;
    return 0;
}

kv::common::kvCloud scaledHeightMap(const kv::common::kvCloud& source, float scale) {
    kv::common::kvCloud copy;
    if (scale > std::numeric_limits<float>::epsilon()) {
        resizeHeightMap(source, copy, scale);
    } else {
        copy = source;
    }
    return copy;
}
