// The client's batch as the float height map the 3D window builds its cloud from, apart from
// any display so that it can be checked without OpenGL.
#pragma once

#include <optional>
#include <vector>

#include "views/3d/d3dy_params.h"

class LinelaserClient;

struct CloudBuffer {
    std::vector<float> heights;  // rows x cols, row by row, mm times the Z multiple
    int rows = 0;
    int cols = 0;
    float xPitch = 0.0f;  // mm
    float yPitch = 0.0f;  // mm
    float zMin = 0.0f;    // display range times the Z multiple
    float zMax = 0.0f;
    float invalid = 0.0f;  // not multiplied: scaled invalid heights fall below zMin instead
};

// Rows [0, storedRows) of the batch, profileWidth() points each; a shorter row is padded with
// the invalid height. The filter runs first when filter.open is set. Nothing without rows.
std::optional<CloudBuffer> cloudBufferFromBatch(LinelaserClient& client, int zRate,
                                                const D3dyParams& filter);
