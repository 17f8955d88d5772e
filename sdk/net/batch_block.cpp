/*
 * Gives offset-based access to a received batch data block without copying it. open() accepts the
 * caller's buffer only when its length matches the profile count exactly and that count fits the
 * caller's capacity. record() then finds each profile by fixed stride, and copy_peaks, intensity
 * and info_block step inside that record. The accessors do not check the profile index, so callers
 * keep it below profiles().
 */
#include "sdk/net/batch_block.h"

#include "sdk/net/frame_info.h"

namespace {
// Each record: 8 bytes, the peaks, the intensities when present, the info block, 8 bytes.
constexpr std::size_t peaks_offset = 8;
// 2048 columns of four bytes each: 8192 bytes of peaks per record.
constexpr std::size_t peaks_size = batch_block::columns * 4;
constexpr std::size_t intensity_size = batch_block::columns;

// With plain_record_size 9232, this forces info_block_size to be 9232 - 8 - 8192 - 8 = 1024. The
// second assert adds exactly one intensity byte per column (11280 = 9232 + 2048).
static_assert(batch_block::plain_record_size == peaks_offset + peaks_size + info_block_size + 8);
static_assert(batch_block::intensity_record_size ==
              batch_block::plain_record_size + intensity_size);
}  // namespace

std::size_t batch_block::record_size(bool has_intensity) {
    return has_intensity ? intensity_record_size : plain_record_size;
}

// Example: 10 profiles with intensities give 10 * 11280 + 15 + 15 = 112830 bytes.
std::size_t batch_block::expected_length(std::size_t profiles, bool has_intensity) {
    return profiles * record_size(has_intensity) + lead_in_size + terminator_size;
}

std::optional<batch_block> batch_block::open(const unsigned char* data, std::size_t length,
                                             std::size_t profiles, bool has_intensity,
                                             std::size_t capacity) {
    if (data == nullptr || profiles > capacity) return std::nullopt;
    if (length != expected_length(profiles, has_intensity)) return std::nullopt;
    return batch_block(data, profiles, has_intensity);
}

batch_block::batch_block(const unsigned char* data, std::size_t profiles, bool has_intensity)
    : bytes(data), profile_count(profiles), with_intensity(has_intensity) {}

// Records follow the lead-in back to back. Example: profile 2 without intensities starts at 15 + 2
// * 9232 = 18479.
const unsigned char* batch_block::record(std::size_t profile) const {
    return bytes + lead_in_size + profile * record_size(with_intensity);
}

void batch_block::copy_peaks(std::size_t profile, std::uint32_t* out) const {
    const unsigned char* in = record(profile) + peaks_offset;
    for (std::size_t column = 0; column < columns; ++column, in += 4) {
        out[column] = std::uint32_t{in[0]} | std::uint32_t{in[1]} << 8 |
                      std::uint32_t{in[2]} << 16 | std::uint32_t{in[3]} << 24;
    }
}

const unsigned char* batch_block::intensity(std::size_t profile) const {
    return with_intensity ? record(profile) + peaks_offset + peaks_size : nullptr;
}

const unsigned char* batch_block::info_block(std::size_t profile) const {
    // The info block moves back by 2048 bytes when the block carries no intensities.
    return record(profile) + peaks_offset + peaks_size + (with_intensity ? intensity_size : 0);
}
