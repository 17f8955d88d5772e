// Data requests (write 2 := 1, read 319): profile, camera-image and multiple-exposure blocks,
// and the raw peaks that a scene yields.
#include <cmath>

#include "raw_client.h"

namespace selftest {
namespace {

using emulator_data_blocks = sensor_test;
using emulator::scene;
using emulator::scene_kind;

// This is the default end of a data block. The multiple-exposure block ends with ",end\r\n"
// instead.
constexpr std::string_view terminator = "MESSTP,OK,end\r\n";

// The write's 11-byte reply is taken first, so that what is received up to `end` is only the
// read's answer.
bytes request_block(raw_client& client, std::string_view end = terminator) {
    client.send_frame(160, 2, 1);
    EXPECT_EQ(client.receive(11).size(), 11u);
    client.send_frame(161, 319, 1);
    return client.receive_until(end);
}

TEST(emulator_scene_peaks, EveryValidColumnSitsOnTheSceneThroughTheModel) {
    struct named_scene {
        const char* name;
        scene what;
    };
    scene step{scene_kind::step, -2000, 5000, 1000};
    scene slope{scene_kind::slope, 1000};
    slope.slope = 0.25;
    scene sine{scene_kind::sine, 500};
    sine.amplitude_um = 4000;
    sine.period_um = 8000;
    const named_scene table[] = {
        {"flat", scene{scene_kind::flat, 1234}}, {"step", step}, {"slope", slope}, {"sine", sine}};
    const emulator::laser_model model;
    for (const named_scene& s : table) {
        const auto peaks = emulator::raw_peaks(s.what, model);
        int valid = 0;
        for (int column = 0; column < 2048; ++column) {
            if (peaks[column] == emulator::no_peak) continue;
            ++valid;
            const double distance = peaks[column] / 256.0;
            const double expected = s.what.height_at(model.column_x(distance, column));
            // A raw peak is a distance from z_ref in 1/256 µm, so z_ref − distance is the height
            // seen. The 0.05 µm tolerance is wider than one 1/256 µm step.
            EXPECT_NEAR(model.z_ref - distance, expected, 0.05) << s.name << " column " << column;
        }
        // Every column must see the line, except on the step, where up to 8 of the 2048 may not.
        EXPECT_GE(valid, s.what.kind == scene_kind::step ? 2040 : 2048) << s.name;
    }
    const auto left = emulator::raw_peaks(step, model)[100];
    const auto right = emulator::raw_peaks(step, model)[2000];
    // Left of the edge the height is −2000, so the distance is z_ref + 2000. Right of it the
    // height is −2000 + 5000 = 3000, giving z_ref − 3000. Both are scaled by 256.
    EXPECT_EQ(left, static_cast<std::uint32_t>((model.z_ref + 2000) * 256));
    EXPECT_EQ(right, static_cast<std::uint32_t>((model.z_ref - 3000) * 256));
}

TEST(emulator_scene_peaks, HeightsOutsideTheZRangeSeeNoLine) {
    const emulator::laser_model model;  // Z range -20000 to 20000 µm
    // Each height lies 1 µm past one end of the range.
    for (double height : {20001.0, -20001.0}) {
        const auto peaks = emulator::raw_peaks(scene{scene_kind::flat, height}, model);
        EXPECT_TRUE(std::all_of(peaks.begin(), peaks.end(), [](std::uint32_t p) {
            return p == emulator::no_peak;
        })) << height;
    }
}

TEST_F(emulator_data_blocks, ProfileBlockLayoutWithAndWithoutIntensity) {
    struct case_t {
        std::uint32_t intensity_register;
        std::size_t length;
    };
    auto client = connect();
    for (const case_t c :
         {case_t{0, 15 + 8 + 8192 + 1024 + 15}, case_t{1, 15 + 8 + 8192 + 1024 + 2048 + 15}}) {
        sensor.state().set_register(233, c.intensity_register);
        const bytes block = request_block(*client);
        ASSERT_EQ(block.size(), c.length) << "register 233 = " << c.intensity_register;
        EXPECT_EQ(std::string(block.begin() + 15, block.begin() + 23), "algdat3,");
        const auto peaks = sensor.state().raw_peaks();
        for (int column : {0, 1024, 2047})
            EXPECT_EQ(emulator::get_u32_le(&block[23 + 4 * column]), peaks[column]);
        if (c.intensity_register) {
            // In this block the intensity follows the 1024-byte record: it starts at 15 + 8 + 8192
            // + 1024 = 9239.
            EXPECT_EQ(block[9239 + 5], emulator::column_intensities()[5]);
        }
    }
    // The request's last exchange in the traffic log is the read of 319.
    EXPECT_EQ(sensor.traffic().back().reg, 319u);
}

TEST_F(emulator_data_blocks, ProfileInfoRecordCountsFramesLittleEndian) {
    sensor.state().set_profile_token("algdat2");
    auto client = connect();
    const bytes first = request_block(*client);
    const bytes second = request_block(*client);
    // The token starts at byte 15, so its seventh character, byte 21, shows the token that was
    // set.
    EXPECT_EQ(first[21], '2');
    // Word0 sits right after the peaks at 15 + 8 + 8192 = 8215. It rises by one per request, and
    // the word 8 bytes later is ten times it.
    const std::uint32_t word0 = emulator::get_u32_le(&first[8215]);
    EXPECT_EQ(emulator::get_u32_le(&second[8215]), word0 + 1);
    EXPECT_EQ(emulator::get_u32_le(&second[8215 + 8]), (word0 + 1) * 10) << "encoder";
}

TEST_F(emulator_data_blocks, CameraBlockCarriesImageLineAndCentres) {
    sensor.state().set_register(296, 1);
    sensor.state().set_scene(scene{scene_kind::slope, 0, 0, 0, 0.1});
    const int rows = 1024;
    auto client = connect();
    const bytes block = request_block(*client);
    const std::size_t p = 7;  // one past the header's comma
    // The block is laid out as 7 header bytes, one byte per pixel for 1024 rows of 2048, 6 bytes,
    // a 23-byte header ending in a comma, 8192 bytes of centres, 1024, and the 15-byte terminator.
    ASSERT_EQ(block.size(), p + rows * 2048 + 6 + 23 + 8192 + 1024 + 15);
    EXPECT_EQ(block[p - 1], ',');
    const std::size_t w = p + rows * 2048 + 6;
    EXPECT_EQ(block[w + 22], ',');

    const auto peaks = sensor.state().raw_peaks();
    const auto calibration = sensor.state().calibration();
    for (int column : {10, 1024, 2040}) {
        // Each centre is a signed row in 1/65536 of a row. The calibration must turn it back into
        // the column's raw distance within 0.01 µm.
        const double row =
            static_cast<std::int32_t>(emulator::get_u32_le(&block[w + 23 + 4 * column])) / 65536.0;
        EXPECT_NEAR(calibration.distance(column, row), peaks[column] / 256.0, 0.01) << column;
        const long line_row = std::lround(row);
        EXPECT_EQ(block[p + line_row * 2048 + column], emulator::camera_line);
        // Ten rows away from the line, wrapping modulo the row count, the pixel must be
        // background.
        EXPECT_EQ(block[p + ((line_row + 10) % rows) * 2048 + column], emulator::camera_background);
    }
}

TEST_F(emulator_data_blocks, MultipleExposureBlockHoldsOneFramePerExposure) {
    const int rows = 256;
    sensor.state().set_register(296, 1);
    sensor.state().set_register(289, 1);
    sensor.state().set_register(238, 2);
    sensor.state().set_register(233, 1);
    sensor.state().set_register(11, rows);
    sensor.state().set_scene(scene{scene_kind::flat, 15000});  // within 256 rows of the camera
    auto client = connect();
    const bytes block = request_block(*client, ",end\r\n");
    ASSERT_TRUE(raw_client::ends_with(block, ",end\r\n"));

    const std::size_t image = rows * 2048;
    // The first image starts at byte 24. `at` then skips the image and 29 bytes to reach the
    // centres. After the centres it moves on by the 8192 + 1024 + 2048 + 23 bytes that close the
    // frame. Each later frame is preceded by 4 more bytes.
    std::size_t at = 24;
    for (int frame = 0; frame < 3; ++frame) {
        if (frame > 0) at += 4;
        const std::uint8_t* pixels = &block[at];
        at += image + 29;
        const auto centre = static_cast<std::int32_t>(emulator::get_u32_le(&block[at + 4 * 700]));
        EXPECT_GT(centre, 0) << frame;
        // The centre's rounded row, times 2048, plus column 700 must hit a line pixel in the same
        // frame's image.
        EXPECT_EQ(pixels[std::lround(centre / 65536.0) * 2048 + 700], emulator::camera_line);
        at += 8192 + 1024 + 2048 + 23;
    }
    EXPECT_EQ(at, block.size()) << "the last frame's trailer ends the block";
}

}  // namespace
}  // namespace selftest
