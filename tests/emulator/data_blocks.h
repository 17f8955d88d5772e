// The data blocks the sensor sends on the command connection: profile, camera image,
// multiple exposure and batch block, with the 1024-byte info block they carry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/camera_frame.h"
#include "emulator/wire_bytes.h"

namespace emulator {

constexpr std::string_view block_lead_in = "MESSTA,OK,beg\r\n";
constexpr std::string_view block_terminator = "MESSTP,OK,end\r\n";
constexpr std::string_view multi_exposure_terminator = ",end\r\n";
constexpr std::size_t info_block_size = 1024;
constexpr std::size_t batch_record_size = 9232;
constexpr std::size_t batch_record_size_with_intensity = 11280;

// The profile info record: the first 20 bytes of an info block, little-endian, with the
// time stamp's high half before its low half.
struct frame_info {
    std::uint32_t word0 = 0;
    std::uint32_t word1 = 0;
    std::uint32_t encoder = 0;
    std::uint64_t timestamp = 0;
};
bytes info_block(const frame_info& info);

struct profile_frame {
    std::vector<std::uint32_t> peaks;  // 2048 raw peaks
    bytes intensity;                   // 2048 bytes, or empty for none
    frame_info info;
};

// Lead-in, token and comma, peaks, info block, optional intensity, terminator.
bytes profile_block(const profile_frame& frame, std::string_view token);
// Header ending in the first comma, the image, a 6-byte gap, then a centre section laid out
// like a profile block's with the centre values in place of the peaks.
bytes camera_block(const camera_frame& frame, const frame_info& info, const bytes& intensity);
// A 24-byte lead-in, then per frame: image, 29-byte gap, 2048 centre values, info block,
// optional intensity, 23-byte trailer (4 more bytes before the next image); ends in ",end\r\n".
bytes multi_exposure_block(const std::vector<camera_frame>& frames, const frame_info& info,
                           const bytes& intensity);
// Lead-in, one record of 9232 or 11280 bytes per profile, terminator: n x record + 30 bytes.
// Every profile has the measured frame's peaks and intensities (when has_intensity) and the
// information record of its own.
bytes batch_block(const profile_frame& measured, const std::vector<frame_info>& profiles,
                  bool has_intensity);

}  // namespace emulator
