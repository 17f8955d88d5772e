// Rounds x to n decimals, halves away from zero. The nudge of 1e-7 (in units of the last
// decimal) catches halves that binary fractions leave just short (1.0005 is 1.000499...).
#pragma once

#include <cstdint>

double roundTo(double x, std::int16_t n);
