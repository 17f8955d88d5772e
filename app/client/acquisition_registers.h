// The sensor's registers that decide what the acquisition threads read.
#pragma once

#include <cstdint>

namespace acquisitionRegisters {

inline constexpr std::int32_t cameraRows = 11;       // rows of a camera image
inline constexpr std::int32_t outlineBlocked = 149;  // non-zero: nothing is read
inline constexpr std::int32_t encoderValue = 196;
inline constexpr std::int32_t batchMode = 287;         // 1: batch mode
inline constexpr std::int32_t multipleExposure = 289;  // camera images: 1 merged, 0 single
inline constexpr std::int32_t ioTriggerCount = 294;
inline constexpr std::int32_t cameraImageMode = 296;  // non-zero: camera images, not profiles
inline constexpr std::int32_t batchTimeout = 309;     // ms without profiles; 0: none

}  // namespace acquisitionRegisters
