// The sensor's IO status word (register 300) as the IO page shows it: an input is active
// while its bit is clear.
#pragma once

#include <cstdint>

#include "app/client/io_status.h"

// Sets the measure start and stop flags and pins A, B and Z; the other pins are left alone.
void applyIoWord(std::uint16_t word, IoStatus& status);
