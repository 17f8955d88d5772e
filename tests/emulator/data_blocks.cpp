/*
 * Serializes emulated sensor output into the byte blocks of the command connection. Every block
 * embeds an info block built by info_block, and the camera and multi-exposure blocks repeat the
 * profile block's section layout with camera centres in place of peaks. batch_block builds one
 * record once and copies it per profile, patching only each copy's info record.
 */
#include "emulator/data_blocks.h"

#include <algorithm>

#include "emulator/scene.h"

namespace emulator {

namespace {

constexpr std::string_view section_token = "algdat3";
constexpr std::string_view image_header = "imgdat,";
constexpr std::string_view image_end = ",eoi\r\n";
constexpr std::string_view frame_end = ",eof\r\n";
constexpr std::string_view frame_trailer = "MESSTP,OK,frame\r\n";
constexpr std::string_view next_image = "img,";
constexpr std::string_view multi_lead_in = "MESSTA,OK,multi,beg\r\n";
// The 21-character lead-in is padded with spaces to 24 bytes.
constexpr std::size_t multi_lead_in_size = 24;
constexpr std::size_t record_filler = 8;
constexpr std::size_t info_record_size = 20;  // the info block's leading bytes that are not 0

void put_peaks(bytes& out, const std::vector<std::uint32_t>& values) {
    for (std::uint32_t value : values) put_u32_le(out, value);
}

void put_centres(bytes& out, const std::vector<std::int32_t>& values) {
    for (std::int32_t value : values) put_u32_le(out, static_cast<std::uint32_t>(value));
}

void put_bytes(bytes& out, const bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

}  // namespace

bytes info_block(const frame_info& info) {
    bytes out;
    out.reserve(info_block_size);
    put_u32_le(out, info.word0);
    put_u32_le(out, info.word1);
    put_u32_le(out, info.encoder);
    // The time stamp's high 32 bits go before its low 32 bits; the rest of the 1024 bytes is zero.
    put_u32_le(out, static_cast<std::uint32_t>(info.timestamp >> 32));
    put_u32_le(out, static_cast<std::uint32_t>(info.timestamp));
    out.resize(info_block_size, 0);
    return out;
}

bytes profile_block(const profile_frame& frame, std::string_view token) {
    bytes out;
    put_text(out, block_lead_in);
    // The token is padded with spaces to the seven characters of the default token, so every
    // profile block keeps the same offsets.
    put_padded(out, token, section_token.size(), ' ');
    put_text(out, ",");
    put_peaks(out, frame.peaks);
    put_bytes(out, info_block(frame.info));
    put_bytes(out, frame.intensity);
    put_text(out, block_terminator);
    return out;
}

bytes camera_block(const camera_frame& frame, const frame_info& info, const bytes& intensity) {
    bytes out;
    put_text(out, image_header);
    put_bytes(out, frame.image);
    put_text(out, image_end);
    put_text(out, block_lead_in);
    put_text(out, section_token);
    put_text(out, ",");
    put_centres(out, frame.centres);
    put_bytes(out, info_block(info));
    put_bytes(out, intensity);
    put_text(out, block_terminator);
    return out;
}

bytes multi_exposure_block(const std::vector<camera_frame>& frames, const frame_info& info,
                           const bytes& intensity) {
    bytes out;
    put_padded(out, multi_lead_in, multi_lead_in_size, ' ');
    for (std::size_t f = 0; f < frames.size(); ++f) {
        if (f > 0) put_text(out, next_image);
        put_bytes(out, frames[f].image);
        put_text(out, image_end);
        put_text(out, block_lead_in);
        put_text(out, section_token);
        put_text(out, ",");
        put_centres(out, frames[f].centres);
        frame_info numbered = info;
        // Each frame gets its own first word: frame 0 keeps info.word0, frame 2 carries word0 + 2.
        numbered.word0 += static_cast<std::uint32_t>(f);
        put_bytes(out, info_block(numbered));
        put_bytes(out, intensity);
        // The last frame's trailer carries the block's terminator at its end.
        if (f + 1 < frames.size()) {
            // Frames before the last end in ",eof" and the frame trailer, and the next frame opens
            // with "img,".
            put_text(out, frame_end);
            put_text(out, frame_trailer);
        } else {
            put_text(out, frame_trailer);
            put_text(out, multi_exposure_terminator);
        }
    }
    return out;
}

bytes batch_block(const profile_frame& measured, const std::vector<frame_info>& profiles,
                  bool has_intensity) {
    // One record, written once; each profile's copy gets its own information record.
    bytes record;
    put_text(record, section_token);
    put_text(record, ",");
    put_peaks(record, measured.peaks);
    if (has_intensity) put_bytes(record, measured.intensity);
    const std::size_t info_at = record.size();
    // With 2048 peaks the record is 7 + 1 + 8192 + 1024 + 8 = 9232 bytes, or 11280 with 2048
    // intensity bytes; the zeros from info_at hold the info block and filler.
    record.resize(info_at + info_block_size + record_filler, 0);

    bytes out;
    // Lead-in and terminator are both 15 bytes, so twice the terminator's size covers both.
    out.reserve(profiles.size() * record.size() + 2 * block_terminator.size());
    put_text(out, block_lead_in);
    for (const frame_info& info : profiles) {
        const std::size_t at = out.size();
        out.insert(out.end(), record.begin(), record.end());
        const bytes block = info_block(info);
        // Only the first 20 bytes of the info block are copied; the rest of that region keeps the
        // record's zeros.
        std::copy(block.begin(), block.begin() + info_record_size, out.begin() + at + info_at);
    }
    put_text(out, block_terminator);
    return out;
}

}  // namespace emulator
