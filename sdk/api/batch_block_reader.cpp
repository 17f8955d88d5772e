/*
 * Turns one batch block into per-profile outputs: read() opens the block, fills the response and
 * info records, then submits each profile to a profile_stream whose workers unpack it from the
 * block. The stream's callback runs the processor chain under the processor's lock, appends
 * heights and intensities and stores word0, encoder and timestamp at a slot taken from a counter
 * of handled frames, which read() also advances for profiles it skips. The closing drain has every
 * delivery finish before read() returns.
 */
#include "sdk/api/batch_block_reader.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "corvane/trq5_result_codes.h"
#include "sdk/algo/profile_heights.h"
#include "sdk/algo/profile_processor.h"
#include "sdk/algo/profile_stream.h"
#include "sdk/net/batch_block.h"
#include "sdk/net/frame_info.h"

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

// Appends the heights of the distances z in output units, each an i32 little-endian.
void append_heights(std::vector<unsigned char>& out, const double* z, int count) {
    // Kept per thread, so a profile costs no allocation once the buffer is large enough.
    thread_local std::vector<std::int32_t> heights;
    heights.resize(static_cast<std::size_t>(count));
    heights_x100(z, count, profile_processor::invalid_output, heights.data());
    const std::size_t at = out.size();
    out.resize(at + 4 * static_cast<std::size_t>(count));
    unsigned char* bytes = out.data() + at;
    // Written byte by byte, so the order does not depend on the host: 0x01020304 gives 04 03 02
    // 01, and -1 gives FF FF FF FF.
    for (int i = 0; i < count; ++i) {
        const auto value = static_cast<std::uint32_t>(heights[i]);
        bytes[4 * i] = static_cast<unsigned char>(value);
        bytes[4 * i + 1] = static_cast<unsigned char>(value >> 8);
        bytes[4 * i + 2] = static_cast<unsigned char>(value >> 16);
        bytes[4 * i + 3] = static_cast<unsigned char>(value >> 24);
    }
}

}  // namespace

batch_block_reader::batch_block_reader(profile_processor& processor, int points_per_profile)
    : processor(processor), points_per_profile(points_per_profile) {}

// A fifth of the profiles, but never below 100: 1000 profiles give 200, 300 give 100.
int batch_block_reader::warning_threshold(int profiles) { return std::max(profiles / 5, 100); }

int batch_block_reader::read(const batch_header& header, const std::vector<unsigned char>& block,
                             std::size_t capacity, const batch_outputs& out,
                             TRQ5_PROFILE_INFO* info, TRQ5_BATCH_RESPONSE* response) {
    // Cleared on each read, so a warning reflects only this batch.
    warning = false;
    const std::size_t count = header.profile_count;
    // One predicate for the record size and the intensity copy.
    const bool with_intensity = header.has_intensity != 0;
    const auto opened =
        batch_block::open(block.data(), block.size(), count, with_intensity, capacity);
    // An empty batch is accepted whatever open() says; only a batch with profiles needs a readable
    // block.
    if (count > 0 && !opened) return TRQ5_ERR_MALFORMED;

    if (response) fill_response(header, *response);
    if (info) {
        info->profile_count = 1;
        info->intensity = with_intensity ? 1 : 0;
        info->points = header.point_count;
        info->reserved4 = 0;
    }
    if (count == 0) return 0;
    // Replaced later by each delivered profile's point count, so it ends holding the last one.
    if (info) info->points = static_cast<std::uint16_t>(points_per_profile);

    // Zero-filled to the profile count, so a rejected profile leaves zeros in its slot.
    out.word0s.assign(count, 0);
    out.encoders.assign(count, 0);
    out.timestamps.assign(count, 0);
    const int threshold = warning_threshold(static_cast<int>(count));
    std::size_t delivered = 0;
    profile_stream frames(
        [&](profile_stream::frame& frame) {
            // The slot of this frame; read() keeps this counter in step with the block's profile
            // index.
            const std::size_t i = delivered++;
            frame_info record;
            std::memcpy(&record, frame.info.data(), sizeof record);
            int points = 0;
            {
                std::lock_guard<std::mutex> hold(processor.lock);
                points = processor.finish_profile(frame.settings, frame.z.data(),
                                                  frame.levels.data(), frame.column_levels.data(),
                                                  &record, true, frame.recreate);
            }
            if (info) info->points = static_cast<std::uint16_t>(points);
            // A rejected profile adds nothing to heights or intensities, so those hold only
            // accepted profiles, back to back.
            if (points < 0 || points > profile_processor::points) return;
            out.word0s[i] = record.word0;
            out.encoders[i] = record.encoder;
            out.timestamps[i] = record.timestamp;
            // Depends only on the header, so it is set as soon as any profile is accepted.
            if (header.warning_count > threshold) warning = true;
            append_heights(out.heights, frame.z.data(), points);
            out.intensities.insert(out.intensities.end(), frame.levels.begin(),
                                   frame.levels.begin() + points);
        },
        static_cast<int>(std::min<std::size_t>(count, profile_stream::default_slots)));
    for (std::size_t i = 0; i < count; ++i) {
        profile_stream::frame& frame = frames.next();
        if (!processor.read_settings(frame.settings)) {
            // Without a register image the chain gives no profile: only the count is told.
            frames.drain();
            ++delivered;
            // Cast to 16 bits, -1 becomes 65535.
            if (info) info->points = static_cast<std::uint16_t>(-1);
            continue;
        }
        // The block's profile is unpacked by the worker that runs it.
        frame.fill_inputs = [block = &*opened, i](profile_stream::frame& filled) {
            block->copy_peaks(i, filled.peaks.data());
            // A block without intensities gives the chain zeros.
            if (const unsigned char* levels = block->intensity(i)) {
                std::copy_n(levels, batch_block::columns, filled.column_levels.begin());
            } else {
                filled.column_levels.fill(0);
            }
            frame_info record;
            decode_frame_info(record, block->info_block(i), info_block_size);
            std::memcpy(filled.info.data(), &record, sizeof record);
        };
        // Temporal filters start afresh at the batch's first profile only, so a read that
        // continues a batch carries them on.
        frame.recreate = header.top_profile_no + i == 0;
        frames.submit(frame);
    }
    // Waits for every submitted frame, so out and warning are complete when 0 is returned.
    frames.drain();
    return 0;
}
