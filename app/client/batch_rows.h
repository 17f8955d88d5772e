// Storing the profiles of one batch read as rows of the client's batch store.
#pragma once

#include <cstdint>

#include "corvane/trq5_records.h"
#include "data/batch_store.h"

// What one batch read delivered: `count` profiles, profile i at points i × width to
// i × width + width - 1 of the heights (0.00001 mm) and intensities, with header i.
struct BatchRead {
    const std::int32_t* heights;
    const std::uint8_t* intensities;
    const TRQ5_PROFILE_HEADER* headers;
    int count;
    int width;
};

// Appends the read's profiles behind store.storedRows as rows of `width` heights in mm and
// intensities, with their frame number, encoder value and time stamp's low 32 bits, and
// moves lastFrameNumber along. False when the store filled up before the last profile: the
// rest of the read is dropped.
bool appendBatchRows(BatchStore& store, const BatchRead& read);
