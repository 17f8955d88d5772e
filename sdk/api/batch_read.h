// The batch read that the application's client uses: the room of its arrays is known.
#pragma once

#include <cstddef>

#include "corvane/trq5_records.h"

// As TRQ5_GetBatchSimpleArray_v2, with the arrays' room in profiles: a read of more profiles
// fails with 4099 and writes nothing.
int trq5_pri_get_batch_simple_array_v2(int id, const TRQ5_BATCH_REQUEST* request,
                                       TRQ5_BATCH_RESPONSE* response, TRQ5_PROFILE_INFO* info,
                                       TRQ5_PROFILE_HEADER* headers, int32_t* heights,
                                       uint8_t* intensities, std::size_t capacity);
