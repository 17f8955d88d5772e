// The values of the tilt correction's registers (clientRegisters::tiltAngle and the two areas'
// edges): signed 32-bit values in 0.00001 degree or mm.
#pragma once

#include <cstdint>
#include <optional>

namespace correctionRegisters {

constexpr double unitsPerOne = 100000.0;

// A stored edge in mm: `fallback` for 0 and for edges at or beyond halfWidth. Edges far left
// are used as stored.
double areaEdge(std::int32_t stored, double halfWidth, double fallback);

// v in register units, truncated toward zero; none when v is not finite or does not fit a
// signed 32-bit register.
std::optional<std::int32_t> toUnits(double v);

}  // namespace correctionRegisters
