// The rows of one batch of profiles as the client collects them; the batch saver writes them.
#pragma once

#include <cstdint>
#include <vector>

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
    // Copies of the last batch read's response.
    std::uint32_t dwCurrentBatchNo = 0;
    std::uint32_t dwCurrentBatchProfileCount = 0;
    std::uint32_t dwOldestBatchNo = 0;
    std::uint32_t dwOldestBatchProfileCount = 0;
    std::uint32_t dwGetBatchNo = 0;
    std::uint32_t dwGetBatchProfileCount = 0;
    std::uint32_t dwGetBatchTopProfileNo = 0;
    std::uint16_t byGetProfileCount = 0;
    std::uint8_t byCurrentBatchCommited = 0;
    std::uint8_t intensityPresent = 0;  // 1 when the kit delivered intensities
    int lastFrameNumber = 0;
};
