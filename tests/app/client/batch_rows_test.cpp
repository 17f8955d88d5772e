// One batch read stored as rows of the batch store: every row in its place with its own values,
// whatever the read's size, and the store's end respected.
#include "app/client/batch_rows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Each profile in a read has 8 points, so a read of `count` profiles carries 8 × count heights and
// as many intensities.
constexpr int width = 8;

// A read of `count` profiles whose every value tells the profile it belongs to.
struct numbered_read {
    // Height 100000·i + j tells profile i and point j apart. The intensity (i + j) % 256 stays
    // within a byte. The encoder −i wraps as unsigned, so i = 1 stores 0xFFFFFFFF. The timestamp
    // puts 7 in the high word and i in the low word.
    explicit numbered_read(int count) : headers(static_cast<std::size_t>(count)) {
        for (int i = 0; i < count; ++i) {
            for (int j = 0; j < width; ++j) {
                heights.push_back(100000 * i + j);
                intensities.push_back(static_cast<std::uint8_t>((i + j) % 256));
            }
            headers[i].frame_no = static_cast<std::uint32_t>(1000 + i);
            headers[i].encoder = static_cast<std::uint32_t>(-i);
            headers[i].timestamp = (std::uint64_t{7} << 32) | static_cast<std::uint32_t>(i);
        }
    }
    // The returned read points into these vectors, so this object must outlive it. The profile
    // count comes from the number of headers.
    BatchRead read() const {
        return {heights.data(), intensities.data(), headers.data(),
                static_cast<int>(headers.size()), width};
    }

    std::vector<std::int32_t> heights;
    std::vector<std::uint8_t> intensities;
    std::vector<TRQ5_PROFILE_HEADER> headers;
};

// Each case gives the rows stored before, the profiles read, the rows expected after, and whether
// every profile fits. For example, maxRows − 700 stored plus 1000 read keeps 700 rows and returns
// false.
TEST(BatchRows, EachProfileLandsInItsRowBehindTheStoredOnes) {
    const struct {
        int stored_before;
        int count;
        int stored_after;
        bool all_kept;
    } cases[] = {
        {0, 1, 1, true},
        {0, 1000, 1000, true},  // enough rows to be split over several threads
        {12345, 999, 13344, true},
        {BatchStore::maxRows - 700, 1000, BatchStore::maxRows, false},
        {BatchStore::maxRows - 1, 1, BatchStore::maxRows, true},
        {BatchStore::maxRows, 3, BatchStore::maxRows, false},
        {500, 0, 500, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored_before << " stored, " << c.count << " read");
        const auto store = std::make_unique<BatchStore>();
        store->storedRows = c.stored_before;
        // −5 is a marker: it must survive when nothing is kept, as when 0 profiles are read or the
        // store is already full.
        store->lastFrameNumber = -5;
        const numbered_read read(c.count);

        EXPECT_EQ(appendBatchRows(*store, read.read()), c.all_kept);
        ASSERT_EQ(store->storedRows, c.stored_after);
        const int kept = c.stored_after - c.stored_before;
        // The last frame number is that of the last kept profile, so 999 kept gives 1000 + 998 =
        // 1998.
        EXPECT_EQ(store->lastFrameNumber, kept > 0 ? 1000 + kept - 1 : -5);
        for (int i = 0; i < kept; ++i) {
            const int row = c.stored_before + i;
            ASSERT_EQ(store->heights[row].size(), std::size_t{width}) << "row " << row;
            ASSERT_EQ(store->intensities[row].size(), std::size_t{width}) << "row " << row;
            for (int j = 0; j < width; ++j) {
                // Heights come back divided by 100000, so profile 2, point 3 (200003) becomes
                // 2.00003.
                ASSERT_EQ(store->heights[row][j], (100000.0 * i + j) / 100000.0) << "row " << row;
                ASSERT_EQ(store->intensities[row][j], (i + j) % 256) << "row " << row;
            }
            EXPECT_EQ(store->rowInfo[row].frameNumber, 1000 + i);
            EXPECT_EQ(store->rowInfo[row].encoderValue, -i);
            // Only the low 32 bits of the timestamp reach the row, so the 7 in the high word is
            // dropped.
            EXPECT_EQ(store->rowInfo[row].timeStamp, i);
        }
        // Nothing written past the rows the read filled.
        if (c.stored_after < BatchStore::maxRows) {
            // The first row past the filled ones must still be empty and unnumbered.
            EXPECT_TRUE(store->heights[c.stored_after].empty());
            EXPECT_EQ(store->rowInfo[c.stored_after].frameNumber, 0);
        }
    }
}

}  // namespace
