#include "data/cloud_fill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace kv {
namespace common {

namespace {

// Index of a coordinate already scaled to cells and shifted by half a cell; the conversion
// truncates toward zero, so anything above -1 still lands in cell 0.
bool toGridIndex(double scaled, int limit, int& index) {
    if (!(scaled > -1.0 && scaled < limit)) return false;
    index = static_cast<int>(scaled);
    return true;
}

// Calls store(row, col, point) for every point of source that lands inside target's grid.
// Returns -1 for an organised source shorter than its layout and for an unorganised one
// whose pitches cannot place it.
template <typename Point, typename Store>
int storeInCells(const pcl::PointCloud<Point>& source, const kvCloud& target, Store store) {
    const int rows = target.z.rows;
    const int cols = target.z.cols;
    if (source.height > 1) {
        const std::size_t width = source.width;
        if (source.size() < width * source.height) return -1;
        for (std::size_t j = 0; j < source.height && j < static_cast<std::size_t>(rows); ++j)
            for (std::size_t k = 0; k < width && k < static_cast<std::size_t>(cols); ++k)
                store(static_cast<int>(j), static_cast<int>(k), source[j * width + k]);
        return 0;
    }
    if (!(target.xpitch > 0.0f) || !(target.ypitch > 0.0f)) return -1;
    const float xScale = 1.0f / target.xpitch;
    const float yScale = 1.0f / target.ypitch;
    const std::size_t count = std::min<std::size_t>(source.width, source.size());
    for (std::size_t i = 0; i < count; ++i) {
        const Point& point = source[i];
        int row = 0;
        int col = 0;
        if (toGridIndex(static_cast<double>(point.y * yScale) + 0.5, rows, row) &&
            toGridIndex(static_cast<double>(point.x * xScale) + 0.5, cols, col))
            store(row, col, point);
    }
    return 0;
}

// The common step between successive coordinates; false when a step differs from the first
// by more than the float epsilon.
template <typename Coordinate>
bool inferPitch(std::size_t count, Coordinate coordinate, float& pitch) {
    for (std::size_t i = 1; i < count; ++i) {
        const float step = coordinate(i) - coordinate(i - 1);
        if (i == 1)
            pitch = step;
        else if (std::fabs(pitch - step) > std::numeric_limits<float>::epsilon())
            return false;
    }
    return true;
}

template <typename Point>
bool inferMissingPitches(const pcl::PointCloud<Point>& source, kvCloud& target) {
    if (source.size() < static_cast<std::size_t>(source.width) * source.height) return true;
    const std::size_t width = source.width;
    bool ok = true;
    if (target.xpitch <= 0.0f)
        ok = inferPitch(
            width, [&](std::size_t i) { return source[i].x; }, target.xpitch);
    if (target.ypitch <= 0.0f)
        ok =
            inferPitch(
                source.height, [&](std::size_t i) { return source[i * width].y; }, target.ypitch) &&
            ok;
    return ok;
}

// The low 8 bits of the value truncated toward zero; 0 for values no integer holds.
std::uint8_t lowByte(float value) {
    if (!(std::fabs(value) < 9.0e18f)) return 0;
    return static_cast<std::uint8_t>(static_cast<long long>(value));
}

}  // namespace

template <typename Point>
int fillZFromCloud(const pcl::PointCloud<Point>& source, kvCloud& target) {
    if (source.height > 1 && !inferMissingPitches(source, target)) {
        target.xpitch = 0.0f;
        target.ypitch = 0.0f;
        return -1;
    }
    // Equal bounds mean "unknown": take them from the stored values.
    const bool trackRange = target.zmin == target.zmax;
    float lowest = std::numeric_limits<float>::max();
    float highest = -std::numeric_limits<float>::max();
    const int result = storeInCells(source, target, [&](int row, int col, const Point& point) {
        target.z.ptr<float>(row)[col] = point.z;
        if (point.z > highest) highest = point.z;
        if (point.z < lowest) lowest = point.z;
    });
    if (result == 0 && trackRange) {
        target.zmin = lowest;
        target.zmax = highest;
    }
    return result;
}

template int fillZFromCloud(const pcl::PointCloud<pcl::PointXYZ>&, kvCloud&);
template int fillZFromCloud(const pcl::PointCloud<pcl::PointXYZI>&, kvCloud&);
template int fillZFromCloud(const pcl::PointCloud<pcl::PointXYZRGBA>&, kvCloud&);

int fillIntensityFromCloud(const pcl::PointCloud<pcl::PointXYZI>& source, kvCloud& target) {
    target.a = cv::Mat::zeros(target.z.size(), CV_8UC1);
    return storeInCells(source, target, [&](int row, int col, const pcl::PointXYZI& point) {
        target.a.ptr<std::uint8_t>(row)[col] = lowByte(point.intensity);
    });
}

int fillRgbFromCloud(const pcl::PointCloud<pcl::PointXYZRGBA>& source, kvCloud& target) {
    target.rgb = cv::Mat::zeros(target.z.size(), CV_8UC3);
    target.a = cv::Mat::zeros(target.z.size(), CV_8UC1);
    return storeInCells(source, target, [&](int row, int col, const pcl::PointXYZRGBA& point) {
        target.rgb.ptr<cv::Vec3b>(row)[col] = cv::Vec3b(point.r, point.g, point.b);
        target.a.ptr<std::uint8_t>(row)[col] = point.a;
    });
}

}  // namespace common
}  // namespace kv
