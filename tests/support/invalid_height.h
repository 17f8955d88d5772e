// The height the sensor and the views give a point without a measurement.
#pragma once

constexpr float invalid = -9999.0f;
// The same, short for tables of heights.
constexpr float I = invalid;
