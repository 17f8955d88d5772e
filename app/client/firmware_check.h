// Whether the application works with the sensor's firmware, judged from registers 134, 135
// and 166 as the kit's open left them in its register image.
#pragma once

#include <cstdint>

#include "app/client/connect_result.h"

// firmwareTooOld, firmwareIncompatible or connectOk; the values compare unsigned.
ConnectResult firmwareVerdict(std::uint32_t register134, std::uint32_t register135,
                              std::uint32_t register166);
