// Scaled copies of a height map, the first step of building a cloud or a mesh from it.
#pragma once

#include "corvane/kv_cloud.h"

// Resizes the height map and, when they hold data, the 8-bit and colour maps by factor in both
// directions (bilinear; invalid heights are interpolated like any other). The pitches are
// divided by factor; zmin, zmax and the invalid value are copied. Returns -1, leaving the
// destination as it was, when the source's height map is empty or the factor would leave it
// without a row or a column; else 0.
int resizeHeightMap(const kv::common::kvCloud& source, kv::common::kvCloud& destination,
                    float factor);

// The working copy of the builders: resized by scale when it is above the float epsilon, else
// sharing the source's maps at their own resolution. Its height map is empty when the source's
// is or when the scale leaves no cell.
kv::common::kvCloud scaledHeightMap(const kv::common::kvCloud& source, float scale);
