#include "app/client/batch_rows.h"

#include <algorithm>
#include <cstddef>

#include "app/client/setting_conversions.h"

bool appendBatchRows(BatchStore& store, const BatchRead& read) {
    const std::size_t width = static_cast<std::size_t>(read.width);
    for (int i = 0; i < read.count; ++i) {
        if (store.storedRows >= BatchStore::maxRows) return false;
        const int row = store.storedRows;
        const std::size_t first = static_cast<std::size_t>(i) * width;

        std::vector<double>& heights = store.heights[row];
        heights.resize(width);
        std::transform(read.heights + first, read.heights + first + width, heights.begin(),
                       settingConversions::mmOfHeight);
        std::vector<std::uint8_t>& intensities = store.intensities[row];
        intensities.assign(read.intensities + first, read.intensities + first + width);

        const TRQ5_PROFILE_HEADER& header = read.headers[i];
        const auto frameNumber = static_cast<std::int32_t>(header.frame_no);
        const auto timeStampLow = static_cast<std::uint32_t>(header.timestamp);
        store.rowInfo[row] = BatchRowInfo{frameNumber, static_cast<std::int32_t>(header.encoder),
                                          static_cast<std::int32_t>(timeStampLow)};
        store.lastFrameNumber = frameNumber;
        ++store.storedRows;
    }
    return true;
}
