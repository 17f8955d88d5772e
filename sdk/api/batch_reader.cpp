#include "sdk/api/batch_reader.h"

#include <cstring>
#include <vector>

#include "corvane/trq5_result_codes.h"
#include "sdk/api/device_ops.h"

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
    if (const int code = position(request)) return code;

    std::vector<unsigned char> height_bytes;
    std::vector<unsigned char> intensity_bytes;
    std::vector<std::uint32_t> frame_numbers;
    std::vector<std::uint32_t> encoders;
    std::vector<std::uint64_t> timestamps;
    // The intensity flag decides the copy below even for a caller that skips the record.
    TRQ5_PROFILE_INFO own_info{};
    TRQ5_PROFILE_INFO& shape = info ? *info : own_info;
    if (const int code = ops.read_batch(height_bytes, intensity_bytes, frame_numbers, encoders,
                                        timestamps, &shape, response, capacity))
        return code;

    // Heights arrive as little-endian i32, the machine's own order.
    if (heights && !height_bytes.empty())
        std::memcpy(heights, height_bytes.data(), height_bytes.size());
    if (intensities && shape.intensity == 1 && !intensity_bytes.empty())
        std::memcpy(intensities, intensity_bytes.data(), intensity_bytes.size());
    if (headers) {
        for (std::size_t i = 0; i < frame_numbers.size(); ++i) {
            TRQ5_PROFILE_HEADER& header = headers[i];
            header.reserved1 = 0;
            header.frame_no = frame_numbers[i];
            header.encoder = encoders[i];
            header.timestamp = timestamps[i];
            std::memset(header.reserved3, 0, sizeof header.reserved3);
        }
    }
    return 0;
}
