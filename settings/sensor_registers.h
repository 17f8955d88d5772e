// The sensor registers that the settings pages read and write directly, outside the setting
// items.
#pragma once

#include <cstdint>

namespace sensorRegisters {

// Image sharpening (0 on, anything else off) and the window size code 0 to 3 share this
// register; switching transparent-object detection on through its item writes 1 here too.
constexpr int sharpeningWindowSize = 303;
constexpr int tiltCorrectionOn = 324;
// Signed, in 0.00001 degree; the tilt correction form writes it.
constexpr int tiltAngle = 325;
constexpr int heightCorrectionOn = 330;
// Unsigned, in 0.00001.
constexpr int heightFactor = 331;
// The edge of the batch start and stop inputs: 0 falling, 1 rising.
constexpr int batchStartEdge = 311;
constexpr int batchStopEdge = 312;
// Writing 0 clears the encoder value and the batch count.
constexpr int ioCountersReset = 207;
// What the settings dialog's status line shows: batch mode (1 on), the trigger mode and the
// sampling period in µs.
constexpr int batchMode = 287;
constexpr int triggerMode = 292;
constexpr int samplingPeriod = 144;

constexpr double angleUnitsPerDegree = 100000.0;
constexpr double factorUnitsPerOne = 100000.0;

}  // namespace sensorRegisters
