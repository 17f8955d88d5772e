/*
 * Builds and copies kvCloud, a height map held as a float z grid with optional 8-bit a and
 * three-channel rgb grids, plus pitches, a z range and an invalid value. Constructors come in
 * three families: raw buffers, which are copied; cv::Mat grids, mostly shared by reference; and
 * constant values, which fill new grids. Each delegates to a simpler one for the scalars before
 * adding its own grid. Copy construction and assignment share grid data with the source, while
 * copyTo copies grid contents into the target.
 */
#include "corvane/kv_cloud.h"

#include <cstring>
#include <utility>

namespace kv {
namespace common {

namespace {

// Copies exactly rows*cols elements in row-major order, so a 2x3 CV_32F grid reads 24 bytes; a
// zero size gives an empty grid and reads nothing.
cv::Mat copiedGrid(const void* data, int rows, int cols, int type) {
    cv::Mat grid(rows, cols, type);
    if (!grid.empty()) std::memcpy(grid.data, data, grid.total() * grid.elemSize());
    return grid;
}

// A grid whose every cell holds value: 32-bit float for CV_32F, one 8-bit channel otherwise.
void fillGrid(cv::Mat& grid, int rows, int cols, float value, int type) {
    // cv::Scalar(value) sets the single channel, saturated into 0..255 for the 8-bit grid.
    if (type == CV_32F)
        grid = cv::Mat(rows, cols, CV_32F, cv::Scalar(value));
    else
        grid = cv::Mat(rows, cols, CV_8UC1, cv::Scalar(value));
}

cv::Mat rgbFromPlanes(const std::uint8_t* r, const std::uint8_t* g, const std::uint8_t* b, int rows,
                      int cols) {
    // One running index k walks all three planes, so each must hold rows*cols bytes; r goes to
    // channel 0.
    cv::Mat rgb(rows, cols, CV_8UC3);
    std::size_t k = 0;
    for (int row = 0; row < rows; ++row) {
        cv::Vec3b* cell = rgb.ptr<cv::Vec3b>(row);
        for (int col = 0; col < cols; ++col, ++k) cell[col] = cv::Vec3b(r[k], g[k], b[k]);
    }
    return rgb;
}

// An absent source grid empties the target's: a masked copy of an empty matrix would
// otherwise fail on the mask's size.
void copyGrid(const cv::Mat& source, cv::Mat& target, const cv::Mat& mask) {
    if (source.empty())
        target.release();
    else
        source.copyTo(target, mask);
}

}  // namespace

// zmin equal to zmax here is a range setZFromImage rejects.
kvCloud::kvCloud()
    : xpitch(0.0f),
      ypitch(0.0f),
      zmin(0.0f),
      zmax(0.0f),
      invalid(-9999.0f),
      x0(0.0f),
      y0(0.0f),
      userInt(0) {}

kvCloud::kvCloud(const float* z, float xpitch, float ypitch, float zmin, float zmax, int rows,
                 int cols, float invalid)
    : kvCloud(cv::Mat(), xpitch, ypitch, zmin, zmax, invalid) {
    this->z = copiedGrid(z, rows, cols, CV_32F);
}

kvCloud::kvCloud(const cv::Mat& z, float xpitch, float ypitch, float zmin, float zmax,
                 float invalid)
    : z(z),
      xpitch(xpitch),
      ypitch(ypitch),
      zmin(zmin),
      zmax(zmax),
      invalid(invalid),
      x0(0.0f),
      y0(0.0f),
      userInt(0) {}

kvCloud::kvCloud(float zValue, float xpitch, float ypitch, float zmin, float zmax, int rows,
                 int cols, float invalid)
    : kvCloud(cv::Mat(), xpitch, ypitch, zmin, zmax, invalid) {
    fillGrid(z, rows, cols, zValue, CV_32F);
}

kvCloud::kvCloud(const float* z, const std::uint8_t* a, float xpitch, float ypitch, float zmin,
                 float zmax, int rows, int cols, float invalid)
    : kvCloud(z, xpitch, ypitch, zmin, zmax, rows, cols, invalid) {
    this->a = copiedGrid(a, rows, cols, CV_8UC1);
}

kvCloud::kvCloud(const cv::Mat& z, const cv::Mat& a, float xpitch, float ypitch, float zmin,
                 float zmax, float invalid)
    : kvCloud(z, xpitch, ypitch, zmin, zmax, invalid) {
    // a is shared with the caller's matrix like z.
    this->a = a;
}

kvCloud::kvCloud(float zValue, std::uint8_t aValue, float xpitch, float ypitch, float zmin,
                 float zmax, int rows, int cols, float invalid)
    : kvCloud(zValue, xpitch, ypitch, zmin, zmax, rows, cols, invalid) {
    fillGrid(a, rows, cols, aValue, CV_8UC1);
}

kvCloud::kvCloud(const float* z, const std::uint8_t* r, const std::uint8_t* g,
                 const std::uint8_t* b, const std::uint8_t* a, float xpitch, float ypitch,
                 float zmin, float zmax, int rows, int cols, float invalid)
    : kvCloud(z, a, xpitch, ypitch, zmin, zmax, rows, cols, invalid) {
    rgb = rgbFromPlanes(r, g, b, rows, cols);
}

kvCloud::kvCloud(const float* z, const std::uint8_t* rgb, const std::uint8_t* a, float xpitch,
                 float ypitch, float zmin, float zmax, int rows, int cols, float invalid)
    : kvCloud(z, a, xpitch, ypitch, zmin, zmax, rows, cols, invalid) {
    this->rgb = copiedGrid(rgb, rows, cols, CV_8UC3);
}

kvCloud::kvCloud(const cv::Mat& z, const cv::Mat& r, const cv::Mat& g, const cv::Mat& b,
                 const cv::Mat& a, float xpitch, float ypitch, float zmin, float zmax,
                 float invalid)
    : kvCloud(z, a, xpitch, ypitch, zmin, zmax, invalid) {
    // merge builds a new grid from planes that must share size and depth, with r in channel 0.
    cv::merge(std::vector<cv::Mat>{r, g, b}, rgb);
}

kvCloud::kvCloud(const cv::Mat& z, const cv::Mat& rgb, const cv::Mat& a, float xpitch, float ypitch,
                 float zmin, float zmax, float invalid)
    : kvCloud(z, a, xpitch, ypitch, zmin, zmax, invalid) {
    // Unlike z and a, the colour grid is deep-copied.
    rgb.copyTo(this->rgb);
}

kvCloud::kvCloud(float zValue, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t aValue,
                 float xpitch, float ypitch, float zmin, float zmax, int rows, int cols,
                 float invalid)
    : kvCloud(zValue, aValue, xpitch, ypitch, zmin, zmax, rows, cols, invalid) {
    // Channels 0, 1 and 2 get r, g and b.
    rgb = cv::Mat(rows, cols, CV_8UC3, cv::Scalar(r, g, b));
}

// The views share the source's data, and the rectangle must lie inside each present grid. x0, y0,
// name and userInt are not taken from the source.
kvCloud::kvCloud(const kvCloud& source, const cv::Rect& roi)
    : kvCloud(cv::Mat(), source.xpitch, source.ypitch, source.zmin, source.zmax, source.invalid) {
    if (!source.z.empty()) z = source.z(roi);
    if (!source.rgb.empty()) rgb = source.rgb(roi);
    if (!source.a.empty()) a = source.a(roi);
}

// The grids are copied as Mat headers, so they share pixel data with other.
kvCloud::kvCloud(const kvCloud& other)
    : name(other.name),
      z(other.z),
      a(other.a),
      rgb(other.rgb),
      xpitch(other.xpitch),
      ypitch(other.ypitch),
      zmin(other.zmin),
      zmax(other.zmax),
      invalid(other.invalid),
      x0(other.x0),
      y0(other.y0),
      userInt(other.userInt) {}

kvCloud& kvCloud::operator=(kvCloud&&) = default;

kvCloud& kvCloud::operator=(const kvCloud&) = default;

kvCloud::~kvCloud() = default;

// Mat::copyTo writes in place into a target grid that already has the same size and type, and an
// empty source grid empties the target's; name, x0, y0 and userInt stay as they were.
void kvCloud::copyTo(kvCloud& target) const {
    z.copyTo(target.z);
    rgb.copyTo(target.rgb);
    a.copyTo(target.a);
    target.xpitch = xpitch;
    target.ypitch = ypitch;
    target.zmin = zmin;
    target.zmax = zmax;
    target.invalid = invalid;
}

void kvCloud::copyTo(kvCloud& target, const cv::Mat& mask) const {
    // The target's range only widens: a target of 0..5 with a source of -1..3 becomes -1..5.
    if (zmax > target.zmax) target.zmax = zmax;
    if (target.zmin > zmin) target.zmin = zmin;
    // A pitch is taken only when the target's is not above 1e-7, NaN included; an already set
    // pitch is kept.
    if (!(static_cast<double>(target.xpitch) > 1e-7)) target.xpitch = xpitch;
    if (!(static_cast<double>(target.ypitch) > 1e-7)) target.ypitch = ypitch;
    target.invalid = invalid;
    // An empty mask copies every cell; otherwise, where the mask is zero, a freshly allocated
    // target grid holds zeros.
    copyGrid(z, target.z, mask);
    copyGrid(rgb, target.rgb, mask);
    copyGrid(a, target.a, mask);
}

void kvCloud::copyTo(kvCloud& target, const std::uint8_t* mask) const {
    // Wraps the raw mask without copying it as a z-sized 8-bit grid, so it must hold z.rows*z.cols
    // bytes; null gives an empty mask, which copies every cell.
    copyTo(target,
           mask ? cv::Mat(z.rows, z.cols, CV_8UC1, const_cast<std::uint8_t*>(mask)) : cv::Mat());
}

}  // namespace common
}  // namespace kv
