/*
 * Checks camera_block::decode against blocks the emulator builds from one known frame: a full
 * block with and without intensity, blocks cut short by settings or by the expected length, a
 * blanked separator, truncations at each section edge, and a block with no leading comma. The
 * decode helper gives the decoder a zero-filled image buffer, so each test can tell whether the
 * image was copied. valid_rows and expected_length are checked on their own at the end.
 */
#include "sdk/net/camera_block.h"

#include <gtest/gtest.h>

#include <vector>

#include "emulator/data_blocks.h"

namespace {

// 128 rows is the smallest count valid_rows accepts; with 2048 columns the image is 262144 bytes.
constexpr std::uint32_t rows = 128;
constexpr std::uint32_t image_columns = 2048;
constexpr std::size_t image_length = std::size_t{rows} * image_columns;
// With this header, w below works out to 7 + 262144 + 6 = 262157; the tests place the centre
// section's comma at w + 22 and its 4-byte centres from w + 23.
constexpr std::size_t header = 7;  // "imgdat,"
// Start of the centre section's lead-in: header, image and the 6-byte gap.
constexpr std::size_t w = header + image_length + 6;

emulator::camera_frame test_frame() {
    emulator::camera_frame frame;
    frame.rows = rows;
    frame.image.assign(image_length, emulator::camera_background);
    // Every 97th byte carries the low byte of its index, so a shifted or partial copy stands out
    // against the background; i = 194 stores 194, i = 291 stores 35.
    for (std::size_t i = 0; i < image_length; i += 97)
        frame.image[i] = static_cast<unsigned char>(i);
    // Centres are signed: column 0 gives -262144, column 3 gives -65533 and column 4 gives 4, so
    // the first four columns check that negative values decode.
    for (std::uint32_t column = 0; column < image_columns; ++column)
        frame.centres.push_back(static_cast<std::int32_t>(column * 65536 + column) - 4 * 65536);
    return frame;
}

emulator::bytes test_intensity() {
    emulator::bytes intensity;
    for (std::uint32_t column = 0; column < image_columns; ++column)
        intensity.push_back(static_cast<unsigned char>(column % 251 + 1));
    return intensity;
}

struct decoded {
    camera_block::status status;
    camera_block block;
    std::vector<unsigned char> image;
};

decoded decode(const emulator::bytes& data, std::uint64_t expected, bool want_centres,
               std::uint32_t n = image_columns) {
    // The image buffer starts zeroed so a test can see whether decode wrote it; the status starts
    // as image_only but decode's return replaces it.
    decoded out{camera_block::status::image_only, {}, std::vector<unsigned char>(image_length, 0)};
    out.status = camera_block::decode(data.data(), data.size(), image_length, expected, n,
                                      want_centres, out.image.data(), out.block);
    return out;
}

TEST(CameraBlock, DecodesImageCentresAndIntensity) {
    const emulator::camera_frame frame = test_frame();
    for (const bool with_intensity : {false, true}) {
        const emulator::bytes intensity = with_intensity ? test_intensity() : emulator::bytes{};
        const emulator::bytes block = emulator::camera_block(frame, {}, intensity);
        const decoded out =
            decode(block, camera_block::expected_length(rows, with_intensity), true);
        ASSERT_EQ(out.status, camera_block::status::centres) << with_intensity;
        EXPECT_TRUE(out.block.image_copied);
        EXPECT_EQ(out.image, frame.image);
        EXPECT_EQ(out.block.centres, frame.centres);
        const emulator::bytes expected_intensity =
            with_intensity ? intensity : emulator::bytes(image_columns, 0);
        EXPECT_EQ(out.block.intensity, expected_intensity) << with_intensity;
    }
}

TEST(CameraBlock, StopsAfterTheImageWhenNoCentresAreWantedOrExpected) {
    const emulator::camera_frame frame = test_frame();
    const emulator::bytes block = emulator::camera_block(frame, {}, {});
    struct stop_case {
        const char* name;
        bool want_centres;
        std::uint64_t expected;
    };
    // Either no centres are wanted, or the expected length is too short for a centre section: w +
    // 4·2048 = 270349 bytes, or ten bytes before w. Both cases still copy the whole image.
    const stop_case cases[] = {
        {"no centre buffer", false, camera_block::expected_length(rows, false)},
        {"expected length leaves exactly 4n", true, w + 4 * image_columns},
        {"expected length ends before the gap", true, w - 10},
    };
    for (const stop_case& c : cases) {
        const decoded out = decode(block, c.expected, c.want_centres);
        EXPECT_EQ(out.status, camera_block::status::image_only) << c.name;
        EXPECT_EQ(out.image, frame.image) << c.name;
        EXPECT_TRUE(out.block.centres.empty()) << c.name;
    }
}

TEST(CameraBlock, RefusesACentreSectionWithoutItsCommaAfterCopyingTheImage) {
    const emulator::camera_frame frame = test_frame();
    emulator::bytes block = emulator::camera_block(frame, {}, {});
    // The centre section's comma sits 22 bytes into its lead-in; blanking it makes the block
    // malformed after the image has already been copied.
    ASSERT_EQ(block[w + 22], ',');
    block[w + 22] = ' ';
    const decoded out = decode(block, camera_block::expected_length(rows, false), true);
    EXPECT_EQ(out.status, camera_block::status::malformed);
    EXPECT_EQ(out.image, frame.image);
}

TEST(CameraBlock, NeverReadsPastTheEndOfAShortBlock) {
    const emulator::camera_frame frame = test_frame();
    const emulator::bytes full = emulator::camera_block(frame, {}, test_intensity());
    struct cut_case {
        std::size_t size;
        bool image_copied;
        camera_block::status status;
    };
    // Cuts run down from the length at which the centres end, w + 23 + 8192. One byte short, or
    // stopping before the comma, is malformed with the image kept; cutting inside the image leaves
    // the buffer zero.
    const cut_case cases[] = {
        {w + 23 + 4 * image_columns, true, camera_block::status::centres},  // ends with the centres
        {w + 23 + 4 * image_columns - 1, true, camera_block::status::malformed},
        {w + 22, true, camera_block::status::malformed},
        {header + image_length, true, camera_block::status::malformed},
        {header + image_length - 1, false, camera_block::status::malformed},
        {header, false, camera_block::status::malformed},
    };
    for (const cut_case& c : cases) {
        const emulator::bytes cut(full.begin(), full.begin() + c.size);
        // The expected length still claims intensity, so only the bytes actually present limit the
        // read.
        const decoded out = decode(cut, camera_block::expected_length(rows, true), true);
        EXPECT_EQ(out.status, c.status) << c.size;
        EXPECT_EQ(out.block.image_copied, c.image_copied) << c.size;
        if (c.image_copied) {
            EXPECT_EQ(out.image, frame.image) << c.size;
        } else {
            EXPECT_EQ(out.image, std::vector<unsigned char>(image_length, 0)) << c.size;
        }
        if (c.status == camera_block::status::centres) {
            EXPECT_EQ(out.block.centres, frame.centres);
            EXPECT_EQ(out.block.intensity, emulator::bytes(image_columns, 0));
        }
    }
}

TEST(CameraBlock, TakesTheImageFromTheStartWhenTheBlockHasNoComma) {
    // The bytes run from 50 to 89, which leaves out the comma (44), so there is no header and the
    // image is read from offset 0.
    emulator::bytes block(image_length + 40);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<unsigned char>(i % 40 + 50);
    const decoded out = decode(block, camera_block::expected_length(rows, false), false);
    EXPECT_EQ(out.status, camera_block::status::image_only);
    EXPECT_EQ(out.image, emulator::bytes(block.begin(), block.begin() + image_length));
}

TEST(CameraBlock, AcceptsOnlyTheCamerasRowCounts) {
    for (std::uint32_t r : {128u, 256u, 512u, 1024u}) EXPECT_TRUE(camera_block::valid_rows(r)) << r;
    for (std::uint32_t r : {0u, 1u, 127u, 129u, 768u, 2048u, 0xFFFFFFFFu})
        EXPECT_FALSE(camera_block::valid_rows(r)) << r;
}

TEST(CameraBlock, ExpectsAnImageBlockOfRowsTimesColumnsPlusItsSections) {
    // 1024·2048 + 9216 = 2106368 and 512·2048 + 11264 = 1059840; the second length adds 2048 bytes
    // for the intensity section.
    EXPECT_EQ(camera_block::expected_length(1024, false), 1024u * 2048u + 9216u);
    EXPECT_EQ(camera_block::expected_length(512, true), 512u * 2048u + 11264u);
    // A corrupt register must not wrap the 32-bit size into something small.
    EXPECT_EQ(camera_block::expected_length(0xFFFFFFFFu, false),
              std::uint64_t{0xFFFFFFFFu} * 2048u + 9216u);
}

}  // namespace
