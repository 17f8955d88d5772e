#include "sdk/api/batch_block_reader.h"

#include <algorithm>

#include "corvane/trq5_result_codes.h"
#include "sdk/algo/profile_processor.h"
#include "sdk/net/batch_block.h"
#include "sdk/net/frame_info.h"
#include "sdk/net/processed_profile.h"

namespace {

void fill_response(const batch_header& header, TRQ5_BATCH_RESPONSE& response) {
    response.dwCurrentBatchNo = header.current_batch_no;
    response.dwCurrentBatchProfileCount = header.current_batch_profiles;
    response.dwOldestBatchNo = header.oldest_batch_no;
    response.dwOldestBatchProfileCount = header.oldest_batch_profiles;
    response.dwGetBatchNo = header.batch_no;
    response.dwGetBatchProfileCount = header.batch_profiles;
    response.dwGetBatchTopProfileNo = header.top_profile_no;
    response.byGetProfileCount = header.profile_count;
    response.byCurrentBatchCommited = header.committed;
}

void append_le(std::vector<unsigned char>& out, const std::int32_t* values, int count) {
    std::size_t at = out.size();
    out.resize(at + 4 * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i, at += 4) {
        const auto value = static_cast<std::uint32_t>(values[i]);
        out[at] = static_cast<unsigned char>(value);
        out[at + 1] = static_cast<unsigned char>(value >> 8);
        out[at + 2] = static_cast<unsigned char>(value >> 16);
        out[at + 3] = static_cast<unsigned char>(value >> 24);
    }
}

}  // namespace

batch_block_reader::batch_block_reader(profile_processor& processor, int points_per_profile)
    : processor(processor), points_per_profile(points_per_profile), peaks(batch_block::columns) {}

int batch_block_reader::warning_threshold(int profiles) { return std::max(profiles / 5, 100); }

int batch_block_reader::read(const batch_header& header, const std::vector<unsigned char>& block,
                             std::size_t capacity, const batch_outputs& out,
                             TRQ5_PROFILE_INFO* info, TRQ5_BATCH_RESPONSE* response) {
    warning = false;
    const std::size_t count = header.profile_count;
    // One predicate for the record size and the intensity copy.
    const bool with_intensity = header.has_intensity != 0;
    const auto opened =
        batch_block::open(block.data(), block.size(), count, with_intensity, capacity);
    if (count > 0 && !opened) return TRQ5_ERR_MALFORMED;

    if (response) fill_response(header, *response);
    if (info) {
        info->profile_count = 1;
        info->intensity = with_intensity ? 1 : 0;
        info->points = header.point_count;
        info->reserved4 = 0;
    }
    if (count == 0) return 0;
    if (info) info->points = static_cast<std::uint16_t>(points_per_profile);

    out.word0s.assign(count, 0);
    out.encoders.assign(count, 0);
    out.timestamps.assign(count, 0);
    const int threshold = warning_threshold(static_cast<int>(count));
    for (std::size_t i = 0; i < count; ++i) {
        opened->copy_peaks(i, peaks.data());
        frame_info record;
        decode_frame_info(record, opened->info_block(i), info_block_size);
        // Temporal filters start afresh at the batch's first profile only, so a read that
        // continues a batch carries them on.
        const bool batch_start = header.top_profile_no + i == 0;
        profile.process(processor, peaks.data(), opened->intensity(i), &record, true, batch_start);
        const int points = profile.points;
        if (info) info->points = static_cast<std::uint16_t>(points);
        if (points < 0 || points > profile_processor::points) continue;

        out.word0s[i] = record.word0;
        out.encoders[i] = record.encoder;
        out.timestamps[i] = record.timestamp;
        if (header.warning_count > threshold) warning = true;
        append_le(out.heights, profile.heights.data(), points);
        out.intensities.insert(out.intensities.end(), profile.intensities.begin(),
                               profile.intensities.begin() + points);
    }
    return 0;
}
