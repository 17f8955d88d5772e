/*
 * Resizes the map and its pitches together, or keeps both as given.
 */
#include "views/3d/height_map_scaling.h"

#include <limits>

ScaledHeightMap::ScaledHeightMap(const HeightRows& map, const HeightMapFrame& frame, float scale)
    : map_(map), frame_(frame) {
    // Zero, negative and NaN scales fail this test and leave both unscaled.
    if (scale > std::numeric_limits<float>::epsilon()) {
        resized_.emplace(map, scale, scale);
        frame_.xPitch = frame.xPitch / scale;
        frame_.yPitch = frame.yPitch / scale;
    }
}
