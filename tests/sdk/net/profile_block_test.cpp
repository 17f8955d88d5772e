/*
 * Checks profile_block::decode against blocks built by emulator::profile_block. Peak values must
 * come out as little-endian 32-bit words in column order. The token is judged by only some of its
 * bytes, and a comma must follow it. Intensity is read only when the block runs past its end.
 * Truncated exact copies probe each length boundary.
 */
#include "sdk/net/profile_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emulator/data_blocks.h"

namespace {

constexpr std::uint32_t sensor_columns = 2048;

// Peaks differ per column, and column 5 holds the all-ones word to show the full 32-bit range
// passes through. The intensity byte is column*7+1 truncated, so column 37 gives 260 mod 256 = 4.
emulator::profile_frame numbered_frame(bool with_intensity) {
    emulator::profile_frame frame;
    for (std::uint32_t column = 0; column < sensor_columns; ++column)
        frame.peaks.push_back(column * 977u + 0x01020300u);
    frame.peaks[5] = 0xFFFFFFFFu;
    if (with_intensity)
        for (std::uint32_t column = 0; column < sensor_columns; ++column)
            frame.intensity.push_back(static_cast<unsigned char>(column * 7 + 1));
    frame.info.word0 = 0xAAAAAAAAu;
    return frame;
}

TEST(ProfileBlock, TakesTheColumnValuesLittleEndianInColumnOrder) {
    const emulator::profile_frame frame = numbered_frame(false);
    const emulator::bytes block = emulator::profile_block(frame, "algdat3");
    profile_block decoded;
    ASSERT_TRUE(profile_block::decode(block.data(), block.size(), decoded));
    // The values are copied into a vector of uint32_t so they compare directly with the emulator's
    // peaks.
    EXPECT_EQ(std::vector<std::uint32_t>(decoded.values.begin(), decoded.values.end()),
              frame.peaks);
    EXPECT_FALSE(decoded.has_intensity);
}

TEST(ProfileBlock, TestsOnlyTheTokenBytesThatMatter) {
    struct token_case {
        const char* token;
        bool accepted;
    };
    // Tokens pass when they start with "al" and end in 2 or 3, whatever the middle bytes. A
    // changed first or second byte, a final 4 or a final blank is refused.
    const token_case cases[] = {
        {"algdat3", true},  {"algdat2", true},  {"alXXXX3", true},  {"blgdat3", false},
        {"akgdat3", false}, {"algdat4", false}, {"algdat ", false},
    };
    const emulator::profile_frame frame = numbered_frame(false);
    for (const token_case& c : cases) {
        const emulator::bytes block = emulator::profile_block(frame, c.token);
        profile_block decoded;
        EXPECT_EQ(profile_block::decode(block.data(), block.size(), decoded), c.accepted)
            << c.token;
    }
}

TEST(ProfileBlock, RefusesAMissingCommaAfterTheToken) {
    emulator::bytes block = emulator::profile_block(numbered_frame(false), "algdat3");
    // Byte 22 is the comma the emulator writes after the token. A ';' there is refused.
    block[22] = ';';
    profile_block decoded;
    EXPECT_FALSE(profile_block::decode(block.data(), block.size(), decoded));
}

TEST(ProfileBlock, ReadsIntensityOnlyWhenTheBlockRunsPastIt) {
    const emulator::profile_frame frame = numbered_frame(true);
    const emulator::bytes full = emulator::profile_block(frame, "algdat3");
    // The full block is 9239 bytes of sections, 2048 intensity bytes and 15 bytes of trailer.
    ASSERT_EQ(full.size(), 9239u + 2048u + 15u);
    struct length_case {
        std::size_t size;
        bool accepted;
        bool intensity;
    };
    const length_case cases[] = {
        {full.size(), true, true},
        {9239 + 2048 + 1, true, true},  // the intensity ends just inside the block
        {9239 + 2048, true, false},     // not longer than the intensity's end
        {9239 + 15, true, false},       // sections up to the info block and a terminator
        {9239 + 14, false, false},      // shorter than its fields
        {8215, false, false},
        {23, false, false},
        {0, false, false},
    };
    // has_intensity is checked for refused blocks too, and must stay false there.
    for (const length_case& c : cases) {
        // An exact copy, so that a read past the end shows under the address sanitizer.
        const emulator::bytes cut(full.begin(), full.begin() + c.size);
        profile_block decoded;
        EXPECT_EQ(profile_block::decode(cut.data(), cut.size(), decoded), c.accepted) << c.size;
        EXPECT_EQ(decoded.has_intensity, c.intensity) << c.size;
        if (c.intensity) {
            EXPECT_EQ(
                std::vector<unsigned char>(decoded.intensity.begin(), decoded.intensity.end()),
                frame.intensity);
        }
    }
}

}  // namespace
