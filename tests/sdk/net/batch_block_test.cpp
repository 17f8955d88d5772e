/*
 * Exercises batch_block, which accepts a raw batch block only if its length matches the profile
 * count and intensity flag and the profiles fit the caller's capacity. It then gives each
 * profile's peaks, intensity and info block. The wire bytes come from batch_wire, built from
 * numbered profiles whose fields all differ, so a profile or field read from the wrong offset
 * shows up as a mismatch.
 */
#include "sdk/net/batch_block.h"

#include <gtest/gtest.h>

#include <vector>

#include "sdk/net/frame_info.h"
#include "support/batch_wire.h"

namespace {

batch_wire::profile numbered_profile(std::uint32_t n) {
    batch_wire::profile p;
    for (std::size_t c = 0; c < batch_wire::columns; ++c) {
        // Peaks carry the profile number in the top byte and c*3+1 below it. For example, n=2 and
        // c=1 give 0x02000004.
        p.peaks[c] = (n << 24) | static_cast<std::uint32_t>(c * 3 + 1);
        p.intensity[c] = static_cast<unsigned char>(n * 16 + c);
    }
    p.word0 = 100 + n;
    p.encoder = 10 * n;
    // The profile number goes into the high 32 bits, as the batch receive reads batch numbers back
    // from timestamps.
    p.timestamp = (std::uint64_t{n} << 32) | 5;
    return p;
}

std::vector<batch_wire::profile> numbered_profiles(std::uint32_t count) {
    std::vector<batch_wire::profile> profiles;
    for (std::uint32_t n = 0; n < count; ++n) profiles.push_back(numbered_profile(n));
    return profiles;
}

TEST(BatchBlock, ExpectsThirtyBytesAroundTheProfileRecords) {
    // Subtracting the 30 bytes leaves 11280 per profile with intensity and 9232 without, a
    // difference of 2048 per profile.
    EXPECT_EQ(batch_block::expected_length(3, true), 33870u);
    EXPECT_EQ(batch_block::expected_length(3, false), 27726u);
    EXPECT_EQ(batch_block::expected_length(0, true), 30u);
}

TEST(BatchBlock, OpensOnlyAnExactBlockThatFitsTheCaller) {
    struct open_case {
        const char* name;
        std::size_t profiles;
        bool intensity;
        long length_change;
        std::size_t capacity;
        bool opens;
    };
    // Capacity is the number of profiles the caller can hold: 3 profiles open with capacity 3 but
    // not 2. The "other record" case is a no-intensity block padded by 3*2048 to the intensity
    // size, and it is refused.
    const open_case cases[] = {
        {"exact with intensity", 3, true, 0, 1000, true},
        {"exact without intensity", 3, false, 0, 1000, true},
        {"one byte short", 3, true, -1, 1000, false},
        {"one byte long", 3, false, +1, 1000, false},
        {"sized for the other record", 3, false, 3 * 2048, 1000, false},
        {"capacity just enough", 3, true, 0, 3, true},
        {"capacity one short", 3, true, 0, 2, false},
        {"no profiles", 0, false, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto wire = batch_wire::block(numbered_profiles(static_cast<std::uint32_t>(c.profiles)),
                                      c.intensity);
        // Resizing either cuts the last byte or appends zero bytes, so only the length differs
        // from the exact block.
        wire.resize(static_cast<std::size_t>(static_cast<long>(wire.size()) + c.length_change));
        const auto block =
            batch_block::open(wire.data(), wire.size(), c.profiles, c.intensity, c.capacity);
        EXPECT_EQ(block.has_value(), c.opens);
    }
}

TEST(BatchBlock, FindsEachProfilesPeaksIntensityAndInformation) {
    for (bool intensity : {true, false}) {
        SCOPED_TRACE(intensity ? "with intensity" : "without intensity");
        const auto profiles = numbered_profiles(3);
        const auto wire = batch_wire::block(profiles, intensity);
        const auto block = batch_block::open(wire.data(), wire.size(), 3, intensity, 3);
        ASSERT_TRUE(block.has_value());
        EXPECT_EQ(block->profiles(), 3u);

        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            std::vector<std::uint32_t> peaks(batch_block::columns);
            block->copy_peaks(i, peaks.data());
            EXPECT_EQ(peaks, profiles[i].peaks);

            if (intensity) {
                ASSERT_NE(block->intensity(i), nullptr);
                EXPECT_EQ(std::vector<unsigned char>(block->intensity(i),
                                                     block->intensity(i) + batch_block::columns),
                          profiles[i].intensity);
            } else {
                // Without intensity in the block, no intensity pointer is given.
                EXPECT_EQ(block->intensity(i), nullptr);
            }

            frame_info info;
            decode_frame_info(info, block->info_block(i), info_block_size);
            // Unary + makes a prvalue, so EXPECT_EQ never binds a reference to a possibly packed
            // field.
            EXPECT_EQ(+info.word0, profiles[i].word0);
            EXPECT_EQ(+info.encoder, profiles[i].encoder);
            EXPECT_EQ(+info.timestamp, profiles[i].timestamp);
        }
    }
}

}  // namespace
