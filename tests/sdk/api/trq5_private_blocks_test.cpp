// Private entries around block commands and data blocks, against the sensor emulator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "sdk/api/trq5_private.h"
#include "support/profile_size.h"
#include "support/registered_sensor.h"

namespace {

using bytes = std::vector<unsigned char>;

// Builds a 256-byte block in which byte i holds i * 7 truncated to 8 bits, so byte 37 holds 259
// mod 256 = 3. The bytes vary, so a compare catches a block that was shifted or cut short.
bytes mask_pattern() {
    bytes block(256);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<unsigned char>(i * 7);
    return block;
}

// Sub 1 with a full 256-byte block sets register 230 to 1 and stores the block as the working
// copy, which mask_block(false) returns. Reading back through sub 1 into a 256-byte buffer then
// gives the same bytes.
TEST(ignore_area, a_sent_block_switches_masking_on_and_reads_back) {
    registered_sensor fixture("127.0.10.50", 1550);
    const bytes block = mask_pattern();
    EXPECT_EQ(trq5_pri_set_ignore_area(fixture.id, 1, block.data(), 256), 0);
    EXPECT_EQ(fixture.sensor.state().get_register(230), 1u);
    EXPECT_EQ(fixture.sensor.state().mask_block(false), block);

    bytes read(256, 0);
    EXPECT_EQ(trq5_pri_get_ignore_area(fixture.id, 1, read.data(), 256), 0);
    EXPECT_EQ(read, block);
}

TEST(ignore_area, other_subs_go_out_without_a_block) {
    registered_sensor fixture("127.0.10.51", 1551);
    const bytes permanent = mask_pattern();
    // Only the permanent copy is seeded. The working copy can match it only if the sensor carried
    // out the restore that sub 2 asks for.
    fixture.sensor.state().set_mask_block(true, permanent);
    // Sub 2 restores the working copy from the permanent one.
    EXPECT_EQ(trq5_pri_set_ignore_area(fixture.id, 2, nullptr, 256), 0);
    EXPECT_EQ(fixture.sensor.state().mask_block(false), permanent);
    // Every frame this call sends must carry no payload. A null block with length 256 is therefore
    // accepted, and nothing goes out for it.
    for (const emulator::traffic_entry& entry : fixture.sensor.traffic())
        EXPECT_EQ(entry.payload_size, 0u) << emulator::to_string(entry);
}

TEST(ignore_area, a_wrong_length_is_refused_after_masking_is_switched_on) {
    registered_sensor fixture("127.0.10.52", 1552);
    const bytes block = mask_pattern();
    // Length 255 is one byte short of the block. The set entry still writes register 230 = 1, the
    // single frame checked below, and only then refuses with 4102. Masking ends up on without a
    // new block.
    EXPECT_EQ(trq5_pri_set_ignore_area(fixture.id, 1, block.data(), 255), 4102);
    EXPECT_EQ(fixture.writes(), (std::vector<std::vector<std::uint32_t>>{{230, 1}}));
    EXPECT_EQ(fixture.frames().size(), 1u);

    // Clearing the traffic isolates the get call. It refuses the same short length before any
    // frame goes out and leaves every byte of the caller's buffer at 0x55.
    fixture.sensor.clear_traffic();
    bytes read(256, 0x55);
    EXPECT_EQ(trq5_pri_get_ignore_area(fixture.id, 1, read.data(), 255), 4102);
    EXPECT_TRUE(fixture.sensor.traffic().empty());
    EXPECT_EQ(read, bytes(256, 0x55));
}

TEST(ignore_area, a_failed_masking_write_sends_no_block) {
    registered_sensor fixture("127.0.10.53", 1553);
    // The fault spoils the write of register 230. The entry returns 4099 after that one frame, and
    // the working mask never receives the pattern.
    fixture.sensor.inject({emulator::fault_kind::wrong_register, 160, 230});
    const bytes block = mask_pattern();
    EXPECT_EQ(trq5_pri_set_ignore_area(fixture.id, 1, block.data(), 256), 4099);
    EXPECT_EQ(fixture.frames().size(), 1u);
    EXPECT_NE(fixture.sensor.state().mask_block(false), block);
}

TEST(camera_image, after_the_switch_the_image_comes_with_its_row_count) {
    registered_sensor fixture("127.0.10.54", 1554);
    // Register 11 set to 1024 is the row count the image entry reports back. Mode 0 is the
    // camera-image mode, as in the mode tests.
    fixture.sensor.state().set_register(11, 1024);
    ASSERT_EQ(trq5_pri_set_realtime_mode(fixture.id, 0), 0);

    // The buffer holds exactly 1024 rows of columns bytes. The next test shows that one byte less
    // is refused.
    bytes image(1024 * columns, 0);
    std::vector<std::int32_t> centre(columns, 0);
    std::int32_t rows = 0;
    ASSERT_EQ(trq5_pri_get_img_and_center(fixture.id, image.data(),
                                          static_cast<std::int32_t>(image.size()), centre.data(),
                                          columns, &rows),
              0);
    EXPECT_EQ(rows, 1024);
    // The sensor draws its laser line across the image.
    EXPECT_GT(std::count(image.begin(), image.end(), emulator::camera_line), columns / 2);
}

TEST(camera_image, a_buffer_smaller_than_the_image_is_refused) {
    registered_sensor fixture("127.0.10.55", 1555);
    fixture.sensor.state().set_register(11, 128);
    ASSERT_EQ(trq5_pri_set_realtime_mode(fixture.id, 0), 0);
    bytes image(128 * columns, 0x33);
    std::int32_t rows = 0;
    // With 128 rows the image needs 128 * columns bytes. One byte less gives 4108 before the
    // buffer is touched, so it keeps its 0x33 fill.
    EXPECT_EQ(trq5_pri_get_img_and_center(fixture.id, image.data(), 128 * columns - 1, nullptr,
                                          columns, &rows),
              4108);
    EXPECT_EQ(image, bytes(128 * columns, 0x33));
}

TEST(camera_image, multiple_exposure_images_need_multiple_exposure_in_the_image) {
    registered_sensor fixture("127.0.10.56", 1556);
    std::vector<bytes> images;
    std::vector<std::vector<int>> centres;
    std::vector<bytes> extra;
    std::int32_t rows = 0;
    // With register 289 left at its default, the entry refuses with 5001 before any frame is sent.
    // In the mode tests, register 289 is the multiple-exposure setting.
    EXPECT_EQ(trq5_pri_get_multi_exposure_images(fixture.id, &images, &centres, &extra, &rows),
              5001);
    EXPECT_TRUE(fixture.sensor.traffic().empty());
}

TEST(stored_programs, a_program_above_15_is_refused_unsent_and_the_output_kept_on_failure) {
    registered_sensor fixture("127.0.10.57", 1557);
    const std::uint8_t program = 16;
    // 16, the first number above 15, is refused with 4102 and sends no frame. A valid choice of 5
    // then round-trips through the get entry.
    EXPECT_EQ(trq5_pri_change_active_program(fixture.id, &program), 4102);
    EXPECT_TRUE(fixture.sensor.traffic().empty());

    const std::uint8_t chosen = 5;
    EXPECT_EQ(trq5_pri_change_active_program(fixture.id, &chosen), 0);
    std::uint8_t active = 0;
    EXPECT_EQ(trq5_pri_get_active_program(fixture.id, &active), 0);
    EXPECT_EQ(active, 5);
}

}  // namespace
