/*
 * Checks that multi_exposure_block::decode splits a block built by emulator::multi_exposure_block
 * back into per-frame images, centre arrays and optional intensity rows, and that it refuses short
 * blocks and row or frame counts that do not fit the block. Frames come from test_frames and
 * intensity from test_intensity. They are encoded by the emulator and decoded with the same rows,
 * frame count and intensity flag that a caller would take from the sensor's registers.
 */
#include "sdk/net/multi_exposure_block.h"

#include <gtest/gtest.h>

#include <vector>

#include "emulator/data_blocks.h"

namespace {

// Each frame is 128 rows of 2048 columns, so each image holds 262144 bytes and each frame carries
// 2048 centres.
constexpr std::uint32_t rows = 128;
constexpr std::uint32_t image_columns = 2048;

// Frame index f enters both the image bytes and the centres, so a decoder that mixed up frames
// would fail the comparison.
std::vector<emulator::camera_frame> test_frames(std::uint32_t count) {
    std::vector<emulator::camera_frame> frames(count);
    for (std::uint32_t f = 0; f < count; ++f) {
        frames[f].rows = rows;
        frames[f].image.resize(std::size_t{rows} * image_columns);
        for (std::size_t i = 0; i < frames[f].image.size(); ++i)
            frames[f].image[i] = static_cast<unsigned char>((i * 31 + f * 17) % 256);
        for (std::uint32_t column = 0; column < image_columns; ++column)
            frames[f].centres.push_back(static_cast<std::int32_t>(f * 1000000 + column * 65536) -
                                        7);
    }
    return frames;
}

// Values run from 2 to 254 and wrap every 253 columns, so column 253 gives 2 again. No column is 0
// or 1.
emulator::bytes test_intensity() {
    emulator::bytes intensity;
    for (std::uint32_t column = 0; column < image_columns; ++column)
        intensity.push_back(static_cast<unsigned char>(column % 253 + 2));
    return intensity;
}

TEST(MultiExposureBlock, SplitsEveryFrameIntoImageCentresAndIntensity) {
    // Runs every check once without intensity rows and once with them. The decode flag must match
    // how the block was built.
    for (const bool with_intensity : {false, true}) {
        const std::vector<emulator::camera_frame> frames = test_frames(3);
        const emulator::bytes intensity = with_intensity ? test_intensity() : emulator::bytes{};
        const emulator::bytes block = emulator::multi_exposure_block(frames, {}, intensity);
        multi_exposure_block out;
        ASSERT_TRUE(
            multi_exposure_block::decode(block.data(), block.size(), rows, 3, with_intensity, out));
        ASSERT_EQ(out.images.size(), 3u);
        ASSERT_EQ(out.centres.size(), 3u);
        // Without intensity the decoder leaves intensities empty instead of filling it with empty
        // rows.
        ASSERT_EQ(out.intensities.size(), with_intensity ? 3u : 0u);
        for (std::size_t f = 0; f < 3; ++f) {
            EXPECT_EQ(out.images[f], frames[f].image) << f;
            EXPECT_EQ(out.centres[f], frames[f].centres) << f;
            if (with_intensity) {
                EXPECT_EQ(out.intensities[f], intensity) << f;
            }
        }
    }
}

TEST(MultiExposureBlock, RefusesABlockShorterThanItsFrames) {
    for (const bool with_intensity : {false, true}) {
        const emulator::bytes intensity = with_intensity ? test_intensity() : emulator::bytes{};
        const emulator::bytes block = emulator::multi_exposure_block(test_frames(2), {}, intensity);
        const std::uint64_t required = multi_exposure_block::required_size(rows, 2, with_intensity);
        // Only the last frame's trailer and the terminator lie beyond the last section.
        ASSERT_EQ(block.size(), required + 23);
        // The exact required size is accepted even though the trailer and terminator are missing.
        // One byte less is refused, and so is 1000 bytes, which is far below one frame.
        for (const std::uint64_t size : {required, required - 1, std::uint64_t{1000}}) {
            const emulator::bytes cut(block.begin(), block.begin() + size);
            multi_exposure_block out;
            EXPECT_EQ(
                multi_exposure_block::decode(cut.data(), cut.size(), rows, 2, with_intensity, out),
                size == required)
                << size << " " << with_intensity;
        }
    }
}

TEST(MultiExposureBlock, RefusesRegisterValuesThatWouldSizeItsBuffers) {
    const emulator::bytes block = emulator::multi_exposure_block(test_frames(2), {}, {});
    struct bad_case {
        std::uint32_t rows;
        std::uint32_t frames;
    };
    // Cases are zero frames, 18 frames against the two encoded, 100 rows against the 128 encoded,
    // zero rows, and both counts at their 32-bit maximum, whose product cannot fit any block.
    const bad_case cases[] = {{rows, 0}, {rows, 18}, {100, 2}, {0, 2}, {0xFFFFFFFFu, 0xFFFFFFFFu}};
    for (const bad_case& c : cases) {
        multi_exposure_block out;
        EXPECT_FALSE(
            multi_exposure_block::decode(block.data(), block.size(), c.rows, c.frames, false, out))
            << c.rows << " x " << c.frames;
        // A refused decode leaves out without images.
        EXPECT_TRUE(out.images.empty());
    }
}

}  // namespace
