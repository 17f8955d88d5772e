// Batch reads through the C interface.
#include "sdk/api/batch_read.h"

#include "corvane/trq5_api.h"
#include "sdk/api/batch_reader.h"
#include "sdk/api/device_lookup.h"

namespace {
// Shared body of every batch entry. It looks the device up, builds a batch_reader over the
// device's command operations and forwards the arrays. An id with no open device gives
// TRQ5_ERR_NO_DEVICE before the request is read.
int read_batch(int id, bool accept_position_end, const TRQ5_BATCH_REQUEST* request,
               TRQ5_BATCH_RESPONSE* response, TRQ5_PROFILE_INFO* info, TRQ5_PROFILE_HEADER* headers,
               int32_t* heights, uint8_t* intensities, std::size_t capacity) {
    return with_device(id, [&](mirow_tr_clients& device) {
        return batch_reader(device.cmd.ops, accept_position_end)
            .read(*request, response, info, headers, heights, intensities, capacity);
    });
}
}  // namespace

int TRQ5_GetBatchProfile(int id, const TRQ5_BATCH_REQUEST* request, TRQ5_BATCH_RESPONSE* response,
                         TRQ5_PROFILE_INFO* info, int32_t* heights) {
    // No headers and no intensities are copied, there is no room limit, and a position at the
    // batch's end fails with TRQ5_ERR_TRANSFER.
    return read_batch(id, false, request, response, info, nullptr, heights, nullptr,
                      batch_reader::unlimited);
}

int TRQ5_GetBatchSimpleArray(int id, const TRQ5_BATCH_REQUEST* request,
                             TRQ5_BATCH_RESPONSE* response, TRQ5_PROFILE_INFO* info,
                             TRQ5_PROFILE_HEADER* headers, int32_t* heights, uint8_t* intensities) {
    // Headers and intensities are copied too, still with no room limit and still refusing a
    // position at the end.
    return read_batch(id, false, request, response, info, headers, heights, intensities,
                      batch_reader::unlimited);
}

int TRQ5_GetBatchSimpleArray_v2(int id, const TRQ5_BATCH_REQUEST* request,
                                TRQ5_BATCH_RESPONSE* response, TRQ5_PROFILE_INFO* info,
                                TRQ5_PROFILE_HEADER* headers, int32_t* heights,
                                uint8_t* intensities) {
    // The only difference from TRQ5_GetBatchSimpleArray is that a position at or past the end
    // still reads.
    return read_batch(id, true, request, response, info, headers, heights, intensities,
                      batch_reader::unlimited);
}

int trq5_pri_get_batch_simple_array_v2(int id, const TRQ5_BATCH_REQUEST* request,
                                       TRQ5_BATCH_RESPONSE* response, TRQ5_PROFILE_INFO* info,
                                       TRQ5_PROFILE_HEADER* headers, int32_t* heights,
                                       uint8_t* intensities, std::size_t capacity) {
    // The only entry that passes a real capacity, so a block of more profiles than the arrays hold
    // fails with 4099.
    return read_batch(id, true, request, response, info, headers, heights, intensities, capacity);
}
