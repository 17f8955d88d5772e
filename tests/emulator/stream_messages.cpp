/*
 * Builds the text-framed messages of the data stream, each ending in ",end\r\n". Info messages
 * carry three big-endian words, while frames carry little-endian peaks, then intensities, then the
 * encoded info block.
 */
#include "emulator/stream_messages.h"

namespace emulator {

namespace {
constexpr std::string_view message_end = ",end\r\n";
}

bytes stream_marker(std::string_view token) {
    bytes out;
    put_text(out, token);
    put_text(out, message_end);
    return out;
}

bytes stream_info(std::uint32_t announced, std::uint32_t info_value, std::uint32_t third) {
    bytes out;
    put_text(out, "info,");
    put_u32_be(out, announced);
    put_u32_be(out, info_value);
    put_u32_be(out, third);
    put_text(out, message_end);
    return out;
}

bytes stream_frame(std::string_view token, const profile_frame& frame) {
    bytes out;
    put_text(out, token);
    put_text(out, ",");
    for (std::uint32_t peak : frame.peaks) put_u32_le(out, peak);
    out.insert(out.end(), frame.intensity.begin(), frame.intensity.end());
    const bytes info = info_block(frame.info);
    out.insert(out.end(), info.begin(), info.end());
    put_text(out, message_end);
    return out;
}

}  // namespace emulator
