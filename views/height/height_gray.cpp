#include "views/height/height_gray.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <opencv2/core/mat.hpp>

#include "views/height_range/instruction_set_variants.h"

namespace {

constexpr double lowestGray = 20.0;
constexpr double highestGray = 255.0;
// Rows per part of a conversion over the cores: 16 rows convert 65,536 heights.
constexpr int rowsPerPart = 16;

// Each level below is written with selects only, no early return, so that the row loops
// vectorise; every lane does the same operations in the same order as one value alone.

// A computed level kept within 20..255; NaN and minus infinity give 20.
inline double keptInRange(double gray) {
    gray = gray >= lowestGray ? gray : lowestGray;
    return gray < highestGray ? gray : highestGray;
}

// The device's Z range around 0 mm. A zero zMax makes the level infinite or NaN: kept in range.
inline double automaticLevel(double mm, double zMax) {
    return keptInRange(mm / zMax * 118.0 + 138.0);
}

// The device's Z range decides before the display range.
inline double deviceBounded(double mm, double level, double zMin, double zMax) {
    level = mm > zMax ? highestGray : level;
    return mm <= zMin ? lowestGray : level;
}

inline double fixedLevel(double mm, double low, double span, double zMin, double zMax) {
    return deviceBounded(mm, keptInRange((mm - low) / span * 236.0), zMin, zMax);
}

// An empty display range (high at or below low) only tells below from above.
inline double emptyRangeLevel(double mm, double low, double zMin, double zMax) {
    const double level = deviceBounded(mm, mm <= low ? lowestGray : highestGray, zMin, zMax);
    return mm != mm ? lowestGray : level;
}

inline std::uint8_t grayOf(double level) {
    return static_cast<std::uint8_t>(static_cast<int>(level));
}

// `count` heights into gray levels. Every loop reads and writes only its own element.
[[gnu::always_inline]] inline void grayLoops(const double* mm, int count,
                                             const HeightGrayMapping& mapping, std::uint8_t* gray) {
    const double low = mapping.low;
    const double span = mapping.high - mapping.low;
    const double zMin = mapping.zMin;
    const double zMax = mapping.zMax;
    if (!mapping.fixedRange) {
#pragma omp simd
        for (int i = 0; i < count; ++i) gray[i] = grayOf(automaticLevel(mm[i], zMax));
    } else if (span > 0.0) {
#pragma omp simd
        for (int i = 0; i < count; ++i) gray[i] = grayOf(fixedLevel(mm[i], low, span, zMin, zMax));
    } else {
#pragma omp simd
        for (int i = 0; i < count; ++i) gray[i] = grayOf(emptyRangeLevel(mm[i], low, zMin, zMax));
    }
}

// The loops compiled for each instruction set; the file is built without fused multiply-adds.
InstructionSetVariants<grayLoops>& grayLoopsVariants() {
    static InstructionSetVariants<grayLoops> variants;
    return variants;
}

void heightsToGray(const double* mm, int count, const HeightGrayMapping& mapping,
                   std::uint8_t* gray) {
    grayLoopsVariants().chosen()(mm, count, mapping, gray);
}

}  // namespace

int runnableGrayLoopVariants() { return grayLoopsVariants().count(); }

void useGrayLoopVariant(int variant) { grayLoopsVariants().use(variant); }

std::uint8_t heightToGray(double mm, const HeightGrayMapping& mapping) {
    std::uint8_t gray = 0;
    heightsToGray(&mm, 1, mapping, &gray);
    return gray;
}

void convertHeightRows(const std::vector<std::vector<double>>& heights, int first, int last,
                       int width, const HeightGrayMapping& mapping, cv::Mat& image) {
    const int rowEnd = std::min({last, image.rows, static_cast<int>(heights.size())});
    const int rowBegin = std::max(first, 0);
    if (rowBegin >= rowEnd) return;
    tbb::parallel_for(tbb::blocked_range<int>(rowBegin, rowEnd, rowsPerPart),
                      [&](const tbb::blocked_range<int>& part) {
                          for (int r = part.begin(); r != part.end(); ++r) {
                              const std::vector<double>& row = heights[r];
                              const int columns =
                                  std::min({width, image.cols, static_cast<int>(row.size())});
                              heightsToGray(row.data(), columns, mapping,
                                            image.ptr<std::uint8_t>(r));
                          }
                      });
}
