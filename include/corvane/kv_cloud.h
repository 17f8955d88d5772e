// The height map: one row per profile, one cell per point, with optional intensity and colour
// grids and the scalars that place a cell in space. Copies share the grids as cv::Mat does;
// copyTo makes independent ones.
//
// The virtual table holds the move assignment, the copy assignment and the destructor in this
// order; under the Itanium C++ ABI the destructor takes two entries (complete and deleting).
#pragma once

#include <opencv2/core.hpp>

#include <cstdint>
#include <string>

#include "corvane/export.h"

namespace kv {
namespace common {

// Fixed underlying types: callers may pass any int, and the functions refuse unknown values.
enum cloudFileType : int {
    fileNone = 0,
    fileTiff = 1,
    fileCsv = 2,
    filePcdBinary = 3,
    filePcdAscii = 4,
    filePlyBinary = 5,
    filePlyAscii = 6,
};

enum cloudChannelType : int {
    channelZ = 0,
    channelZIntensity = 1,
    channelZRgba = 2,
};

enum cloudOrganizeType : int {
    organizeGrid = 0,
    organizeDropInvalid = 1,
};

class TRQ5_EXPORT kvCloud {
  public:
    kvCloud();
    // Raw buffers hold rows x cols cells (3 bytes per cell for interleaved rgb) and are copied;
    // matrices are shared unless noted.
    kvCloud(const float* z, float xpitch, float ypitch, float zmin, float zmax, int rows, int cols,
            float invalid);
    kvCloud(const cv::Mat& z, float xpitch, float ypitch, float zmin, float zmax, float invalid);
    kvCloud(float zValue, float xpitch, float ypitch, float zmin, float zmax, int rows, int cols,
            float invalid);
    kvCloud(const float* z, const std::uint8_t* a, float xpitch, float ypitch, float zmin,
            float zmax, int rows, int cols, float invalid);
    kvCloud(const cv::Mat& z, const cv::Mat& a, float xpitch, float ypitch, float zmin, float zmax,
            float invalid);
    kvCloud(float zValue, std::uint8_t aValue, float xpitch, float ypitch, float zmin, float zmax,
            int rows, int cols, float invalid);
    kvCloud(const float* z, const std::uint8_t* r, const std::uint8_t* g, const std::uint8_t* b,
            const std::uint8_t* a, float xpitch, float ypitch, float zmin, float zmax, int rows,
            int cols, float invalid);
    kvCloud(const float* z, const std::uint8_t* rgb, const std::uint8_t* a, float xpitch,
            float ypitch, float zmin, float zmax, int rows, int cols, float invalid);
    // rgb is merged from the three planes into a new grid.
    kvCloud(const cv::Mat& z, const cv::Mat& r, const cv::Mat& g, const cv::Mat& b,
            const cv::Mat& a, float xpitch, float ypitch, float zmin, float zmax, float invalid);
    // rgb is copied.
    kvCloud(const cv::Mat& z, const cv::Mat& rgb, const cv::Mat& a, float xpitch, float ypitch,
            float zmin, float zmax, float invalid);
    kvCloud(float zValue, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t aValue,
            float xpitch, float ypitch, float zmin, float zmax, int rows, int cols, float invalid);
    // Views of source's grids inside roi; the view's first cell is cell (0, 0).
    kvCloud(const kvCloud& source, const cv::Rect& roi);
    kvCloud(const kvCloud& other);

    virtual kvCloud& operator=(kvCloud&& other);
    virtual kvCloud& operator=(const kvCloud& other);
    virtual ~kvCloud();

    // Independent copies of the grids and the five grid scalars (xpitch to invalid).
    void copyTo(kvCloud& target) const;
    // Merges this cloud into target where mask is not 0, widening target's z range and taking
    // this cloud's pitches where target has none.
    void copyTo(kvCloud& target, const cv::Mat& mask) const;
    // mask, when not null, is a byte grid of z's size used in place; null copies every cell.
    void copyTo(kvCloud& target, const std::uint8_t* mask) const;

    std::string name;
    cv::Mat z;    // CV_32F heights
    cv::Mat a;    // CV_8U intensity, or alpha in coloured clouds
    cv::Mat rgb;  // CV_8UC3, channel 0 red, 1 green, 2 blue
    float xpitch;
    float ypitch;
    float zmin;  // cells below it are invalid
    float zmax;
    float invalid;
    float x0;  // column and row where x and y are 0
    float y0;
    std::int32_t userInt;
};

}  // namespace common
}  // namespace kv
