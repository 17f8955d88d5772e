// Messages of the high-speed data connection; each ends in "end\r\n".
#pragma once

#include <cstdint>
#include <string_view>

#include "emulator/data_blocks.h"

namespace emulator {

// "MESSTA,end\r\n" or "MESSTP,end\r\n": 12 bytes.
bytes stream_marker(std::string_view token);
// "info," then announced frames, info value and third value, big-endian, then ",end\r\n".
bytes stream_info(std::uint32_t announced, std::uint32_t info_value, std::uint32_t third);
// Token and comma, peaks, optional intensity, info block, ",end\r\n": 9230 or 11278 bytes
// for a seven-letter token.
bytes stream_frame(std::string_view token, const profile_frame& frame);

}  // namespace emulator
