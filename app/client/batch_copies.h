// What the client hands out of its batch store: copies, so that a view never reads rows the
// batch thread is writing.
#pragma once

#include <cstdint>
#include <vector>

#include "data/batch_store.h"

// The batch's progress, taken in one look so that the pair never mixes two batches.
struct BatchCounts {
    int storedRows = 0;
    int lastFrameNumber = 0;  // frame number of the last stored row
};

// Stored rows of the current batch from firstRow on: heights[i] is batch row firstRow + i.
struct BatchRows {
    int firstRow = 0;
    int storedRows = 0;  // the batch's stored rows when the copy was taken
    std::uint8_t intensityPresent = 0;
    std::vector<std::vector<double>> heights;
    // The same rows' intensities; empty rows when the batch has none.
    std::vector<std::vector<std::uint8_t>> intensities;
    std::vector<BatchRowInfo> rowInfo;

    int count() const { return static_cast<int>(heights.size()); }
};
