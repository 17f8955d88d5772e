/*
 * Checks peaks_to_distances, which turns 32-bit peak positions into distances by dividing by 256
 * and writes -1 for any peak above a signed 64-bit limit. Limits range from negative to beyond the
 * 32-bit range.
 */
#include "sdk/algo/peak_distances.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Peaks around every edge of the conversion: 0, the limit and one beyond, the halves of the
// 32-bit range, the largest peak, and random ones.
std::vector<std::uint32_t> edge_peaks(std::int64_t limit) {
    std::vector<std::uint32_t> peaks = {
        0u, 1u, 255u, 256u, 0x7FFFFFFFu, 0x80000000u, 0x80000001u, 0xFFFFFFFEu, 0xFFFFFFFFu};
    // Only neighbours of the limit that fit in 32 bits are added: none for -256 or 0x1FFFFFFFF,
    // and just the limit and the one below it for 0xFFFFFFFF.
    for (std::int64_t near : {limit - 1, limit, limit + 1}) {
        if (near >= 0 && near <= 0xFFFFFFFFll) peaks.push_back(static_cast<std::uint32_t>(near));
    }
    std::mt19937 random(3);
    std::uniform_int_distribution<std::uint32_t> any;
    for (int k = 0; k < 37; ++k) peaks.push_back(any(random));
    return peaks;
}

TEST(PeaksToDistances, MatchesTheUnsignedDivisionAndTheLimitForEveryKindOfLimit) {
    const std::int64_t limits[] = {
        -256, 0, 20480000, 0x7FFFFFFFll, 0xFFFFFFFEll, 0xFFFFFFFFll, 0x1FFFFFFFFll};
    for (std::int64_t limit : limits) {
        const std::vector<std::uint32_t> peaks = edge_peaks(limit);
        // Prefilled with 7.0 so that a skipped column fails. A negative limit must turn every peak
        // into -1, and a limit past 32 bits must turn none.
        std::vector<double> distances(peaks.size(), 7.0);
        peaks_to_distances(peaks.data(), static_cast<int>(peaks.size()), limit, distances.data());
        for (std::size_t i = 0; i < peaks.size(); ++i) {
            const double expected =
                std::int64_t{peaks[i]} > limit ? -1.0 : static_cast<double>(peaks[i]) / 256.0;
            ASSERT_EQ(distances[i], expected) << "limit " << limit << ", peak " << peaks[i];
        }
    }
}

TEST(PeaksToDistances, TouchesOnlyTheGivenColumns) {
    const std::uint32_t peaks[] = {512, 768, 1024};
    double distances[] = {9.0, 9.0, 9.0};
    // With n of 2, the peaks 512 and 768 become 2 and 3, and the third slot keeps its 9.
    peaks_to_distances(peaks, 2, 100000, distances);
    EXPECT_EQ(distances[0], 2.0);
    EXPECT_EQ(distances[1], 3.0);
    EXPECT_EQ(distances[2], 9.0);
}

}  // namespace
