/*
 * Converts one kit read into rows of the batch store, spreading the rows over TBB tasks, and moves
 * the store's counters only after every row is written.
 */
#include "app/client/batch_rows.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cstddef>

#include "app/client/setting_conversions.h"

namespace {
// Rows per part of the store's work over the cores: a read of 1000 converts 4 million heights.
constexpr int rowsPerPart = 64;

// Writes profile i of the read into store row `row`; the store's heights, intensities and rowInfo
// must already hold that row, as they are indexed, not grown.
void storeRow(BatchStore& store, const BatchRead& read, int i, int row) {
    const std::size_t width = static_cast<std::size_t>(read.width);
    const std::size_t first = static_cast<std::size_t>(i) * width;
    std::vector<double>& heights = store.heights[row];
    heights.resize(width);
    std::transform(read.heights + first, read.heights + first + width, heights.begin(),
                   settingConversions::mmOfHeight);
    store.intensities[row].assign(read.intensities + first, read.intensities + first + width);

    const TRQ5_PROFILE_HEADER& header = read.headers[i];
    const auto timeStampLow = static_cast<std::uint32_t>(header.timestamp);
    store.rowInfo[row] = BatchRowInfo{static_cast<std::int32_t>(header.frame_no),
                                      static_cast<std::int32_t>(header.encoder),
                                      static_cast<std::int32_t>(timeStampLow)};
}
}  // namespace

bool appendBatchRows(BatchStore& store, const BatchRead& read) {
    const int first = store.storedRows;
    const int count = std::max(read.count, 0);
    // Example with maxRows 100: 95 stored and a read of 10 stores 5 and returns false; a negative
    // count stores nothing.
    const int stored = std::clamp(BatchStore::maxRows - first, 0, count);
    // Each row is its own; the parts may run in any order.
    tbb::parallel_for(tbb::blocked_range<int>(0, stored, rowsPerPart),
                      [&](const tbb::blocked_range<int>& part) {
                          for (int i = part.begin(); i != part.end(); ++i)
                              storeRow(store, read, i, first + i);
                      });
    // An empty read leaves storedRows and lastFrameNumber as they were.
    if (stored > 0) {
        store.lastFrameNumber = static_cast<std::int32_t>(read.headers[stored - 1].frame_no);
        store.storedRows = first + stored;
    }
    return stored == count;
}
