// The values that are not finite numbers, for tables of edge cases.
#pragma once

#include <limits>

// Unnamed, as the C library declares a function nan() in the global namespace.
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

}  // namespace
