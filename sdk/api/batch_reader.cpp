/*
 * Moves the sensor's batch read pointer as the request's mode asks, has the device operations fill
 * the connection's kept batch lists, and copies those lists into whichever caller arrays are not
 * null. Positioning runs before any lock is taken. The lists lock is held from before the read
 * until the copies end, so another read cannot clear or refill the lists while they are copied.
 */
#include "sdk/api/batch_reader.h"

#include <cstring>
#include <mutex>

#include "corvane/trq5_result_codes.h"
#include "sdk/api/device_ops.h"
#include "sdk/net/laserclient_cmd.h"

batch_reader::batch_reader(device_ops& ops, bool accept_position_end)
    : ops(ops), accept_position_end(accept_position_end) {}

int batch_reader::position(const TRQ5_BATCH_REQUEST& request) {
    switch (request.mode) {
        case where_it_stands:
            return 0;
        case from_start:
            return ops.write_batch_control(0);
        case from_position: {
            const int code = ops.set_batch_dist(request.batch_no, request.profile_no);
            // Any other answer, a refused position included, is reported as a transfer failure.
            if (code == 0 || (accept_position_end && code == TRQ5_ERR_BATCH_POSITION_END)) return 0;
            return TRQ5_ERR_TRANSFER;
        }
        default:
            return TRQ5_ERR_MALFORMED;
    }
}

int batch_reader::read(const TRQ5_BATCH_REQUEST& request, TRQ5_BATCH_RESPONSE* response,
                       TRQ5_PROFILE_INFO* info, TRQ5_PROFILE_HEADER* headers, std::int32_t* heights,
                       std::uint8_t* intensities, std::size_t capacity) {
    // A failed positioning returns before the lists are locked or cleared, so the previous read's
    // lists stay as they were.
    if (const int code = position(request)) return code;

    batch_read_buffers& read = ops.client->batch_buffers;
    std::lock_guard<std::mutex> hold(read.lists_in_use);
    // The intensity flag decides the copy below even for a caller that skips the record.
    TRQ5_PROFILE_INFO own_info{};
    TRQ5_PROFILE_INFO& shape = info ? *info : own_info;
    if (const int code = ops.read_batch_into_kept_lists(&shape, response, capacity)) return code;

    // Heights arrive as little-endian i32, the machine's own order.
    if (heights && !read.heights.empty())
        std::memcpy(heights, read.heights.data(), read.heights.size());
    if (intensities && shape.intensity == 1 && !read.intensities.empty())
        std::memcpy(intensities, read.intensities.data(), read.intensities.size());
    if (headers) {
        // One header per profile: the lists are sized to the read's profile count, so word0s
        // decides how many headers are written.
        for (std::size_t i = 0; i < read.word0s.size(); ++i) {
            TRQ5_PROFILE_HEADER& header = headers[i];
            header.reserved1 = 0;
            header.frame_no = read.word0s[i];
            header.encoder = read.encoders[i];
            header.timestamp = read.timestamps[i];
            std::memset(header.reserved3, 0, sizeof header.reserved3);
        }
    }
    return 0;
}
