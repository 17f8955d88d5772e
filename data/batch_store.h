// The rows of one batch of profiles as the client collects them; the batch saver writes them.
#pragma once

#include <cstdint>
#include <vector>

#include "corvane/trq5_records.h"

// From the kit's header of one delivered profile.
struct BatchRowInfo {
    std::int32_t frameNumber = 0;
    std::int32_t encoderValue = 0;
    std::int32_t timeStamp = 0;  // low 32 bits
};

struct BatchStore {
    static constexpr int maxRows = 30000;

    // Row r: one value per point of the r-th profile (heights in mm).
    std::vector<std::vector<double>> heights = std::vector<std::vector<double>>(maxRows);
    std::vector<BatchRowInfo> rowInfo = std::vector<BatchRowInfo>(maxRows);
    std::vector<std::vector<std::uint8_t>> intensities =
        std::vector<std::vector<std::uint8_t>>(maxRows);
    int storedRows = 0;
    int batchNo = 0;
    // The counters of the last batch read that delivered profiles.
    TRQ5_BATCH_RESPONSE lastResponse{};
    std::uint8_t intensityPresent = 0;  // 1 when the kit delivered intensities
    int lastFrameNumber = 0;
};
