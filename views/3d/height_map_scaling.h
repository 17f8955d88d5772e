// The grid the builders work on: the height map resized by the window's xy scale, the first step
// of building a cloud or a mesh from it.
#pragma once

#include <optional>

#include "views/3d/height_rows.h"
#include "views/3d/resampled_rows.h"

class ScaledHeightMap {
  public:
    // Resized by scale in both directions (bilinear, see ResampledRows) when it is above the
    // float epsilon, the pitches divided by it; else the map as it is. `map` must outlive this.
    ScaledHeightMap(const HeightRows& map, const HeightMapFrame& frame, float scale);
    ScaledHeightMap(const ScaledHeightMap&) = delete;
    ScaledHeightMap& operator=(const ScaledHeightMap&) = delete;

    const HeightRows& grid() const { return resized_ ? *resized_ : map_; }
    const HeightMapFrame& frame() const { return frame_; }
    // No cell: the map has none, or the scale rounds a side to nothing.
    bool empty() const { return grid().rows() < 1 || grid().cols() < 1; }

  private:
    const HeightRows& map_;
    std::optional<ResampledRows> resized_;
    HeightMapFrame frame_;
};
