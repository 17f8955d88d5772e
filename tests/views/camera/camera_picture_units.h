// How the camera pictures of these tests are drawn: scene units per image pixel, and the
// centre of a column where the sensor found no peak.
#pragma once

constexpr double units = 50.0;
constexpr float no_peak = -9999.0f;
