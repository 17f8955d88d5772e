#include "views/height/height_gray.h"

#include <algorithm>
#include <cmath>
#include <opencv2/core/mat.hpp>

namespace {
constexpr double lowestGray = 20.0;
constexpr double highestGray = 255.0;
}  // namespace

std::uint8_t heightToGray(double mm, const HeightGrayMapping& mapping) {
    if (std::isnan(mm)) return static_cast<std::uint8_t>(lowestGray);
    double gray = 0.0;
    if (mapping.fixedRange) {
        if (mm <= mapping.zMin) return static_cast<std::uint8_t>(lowestGray);
        if (mm > mapping.zMax) return static_cast<std::uint8_t>(highestGray);
        const double span = mapping.high - mapping.low;
        if (!(span > 0.0))
            return static_cast<std::uint8_t>(mm <= mapping.low ? lowestGray : highestGray);
        gray = (mm - mapping.low) / span * 236.0;
    } else {
        gray = mm / mapping.zMax * 118.0 + 138.0;
    }
    // A zero zMax makes the automatic level infinite or NaN; both end up clamped.
    if (!(gray >= lowestGray)) gray = gray > highestGray ? highestGray : lowestGray;
    return static_cast<std::uint8_t>(std::min(gray, highestGray));
}

void convertHeightRows(const std::vector<std::vector<double>>& heights, int first, int last,
                       int width, const HeightGrayMapping& mapping, cv::Mat& image) {
    const int rowEnd = std::min({last, image.rows, static_cast<int>(heights.size())});
    for (int r = std::max(first, 0); r < rowEnd; ++r) {
        const std::vector<double>& row = heights[r];
        const int columns = std::min({width, image.cols, static_cast<int>(row.size())});
        std::uint8_t* out = image.ptr<std::uint8_t>(r);
        for (int c = 0; c < columns; ++c) out[c] = heightToGray(row[c], mapping);
    }
}
