// Private entries around register transactions and the register image, against the sensor
// emulator.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "emulator/sensor_emulator.h"
#include "sdk/api/frame_rate_choices.h"
#include "sdk/api/trq5_private.h"
#include "support/detached_call.h"
#include "support/registered_sensor.h"

namespace {

using frame_list = std::vector<std::vector<std::uint32_t>>;

// No fixture registers this id, so every entry called with it finds no device.
constexpr int never_opened = 1599;

// One entry called with the unopened id, paired with the result expected when the device is
// absent.
struct absent_case {
    std::string name;
    std::function<int()> call;
    int expected;
};

// Output targets for the absent-id calls. They serve only as valid pointers, and their values are
// never checked.
std::int32_t scratch_int = 0;
std::uint32_t scratch_word = 0;
std::uint16_t scratch_half = 0;

// Most entries give 4097 for the absent id, but get_real_max_hz and take_warning give 0. Several
// calls pass null buffers and still get 4097.
const absent_case absent_cases[] = {
    {"get_reg", [] { return trq5_pri_get_reg(never_opened, 1, &scratch_word); }, 4097},
    {"set_reg", [] { return trq5_pri_set_reg(never_opened, 1, 1); }, 4097},
    {"get_cached_reg", [] { return trq5_pri_get_cached_reg(never_opened, 1, &scratch_int); }, 4097},
    {"get_io_status",
     [] { return trq5_pri_get_io_status(never_opened, &scratch_half, &scratch_word); }, 4097},
    {"set_online", [] { return trq5_pri_set_online(never_opened, true); }, 4097},
    {"set_realtime_mode", [] { return trq5_pri_set_realtime_mode(never_opened, 1); }, 4097},
    {"get_firmware_versions",
     [] { return trq5_pri_get_firmware_versions(never_opened, 1, &scratch_int, &scratch_int); },
     4097},
    {"get_real_max_hz", [] { return trq5_pri_get_real_max_hz(never_opened); }, 0},
    {"take_warning", [] { return trq5_pri_take_warning(never_opened); }, 0},
    {"write_batch_control", [] { return trq5_pri_write_batch_control(never_opened, 1); }, 4097},
    {"set_batch_dist", [] { return trq5_pri_set_batch_dist(never_opened, 1, 0); }, 4097},
    {"read_user_regs", [] { return trq5_pri_read_user_regs(never_opened); }, 4097},
    {"heartbeat", [] { return trq5_pri_heartbeat(never_opened, &scratch_int); }, 4097},
    {"check_alive", [] { return trq5_pri_check_alive(never_opened); }, 4097},
    {"reconnect", [] { return trq5_pri_reconnect(never_opened); }, 4097},
    {"send_raw", [] { return trq5_pri_send_raw(never_opened, {0xA1}); }, 4097},
    {"flush_input", [] { return trq5_pri_flush_input(never_opened); }, 4097},
    {"get_outline", [] { return trq5_pri_get_outline(never_opened, nullptr, 4096); }, 4097},
    {"get_img_and_center",
     [] { return trq5_pri_get_img_and_center(never_opened, nullptr, 0, nullptr, 0, nullptr); },
     4097},
    {"set_ignore_area", [] { return trq5_pri_set_ignore_area(never_opened, 2, nullptr, 256); },
     4097},
    {"get_ignore_area", [] { return trq5_pri_get_ignore_area(never_opened, 1, nullptr, 256); },
     4097},
    {"read_model_info", [] { return trq5_pri_read_model_info(never_opened, nullptr); }, 4097},
    {"rewrite_temporary_setting", [] { return trq5_pri_rewrite_temporary_setting(never_opened); },
     4097},
    {"read_calib_array", [] { return trq5_pri_read_calib_array(never_opened, nullptr, 1); }, 4097},
};

class unregistered_id : public ::testing::TestWithParam<absent_case> {};

TEST_P(unregistered_id, gives_its_absent_result_and_sends_nothing) {
    // Another device is open under another id: it must hear nothing.
    registered_sensor bystander("127.0.10.10", 1510);
    EXPECT_EQ(GetParam().call(), GetParam().expected);
    EXPECT_TRUE(bystander.sensor.traffic().empty());
    EXPECT_TRUE(bystander.device());
}

INSTANTIATE_TEST_SUITE_P(entries, unregistered_id, ::testing::ValuesIn(absent_cases),
                         [](const auto& info) { return info.param.name; });

TEST(unregistered_id_counts, the_point_counts_are_the_full_profile_and_camera_width) {
    // Without a device the counts fall back to 4096 profile points and 2048 camera columns.
    const point_counts counts = trq5_pri_get_point_counts(never_opened);
    EXPECT_EQ(counts.profile_points, 4096);
    EXPECT_EQ(counts.camera_columns, 2048);
}

TEST(unregistered_id_counts, frequency_choices_appends_nothing) {
    std::vector<int> rates{42};
    // The entry returns 0 and appends nothing, so the 42 already in the list stays alone.
    EXPECT_EQ(frequency_choices(never_opened, &rates), 0);
    EXPECT_EQ(rates, std::vector<int>{42});
}

TEST(register_entries, a_write_reaches_the_sensor_and_a_read_returns_its_value) {
    registered_sensor fixture("127.0.10.11", 1511);
    EXPECT_EQ(trq5_pri_set_reg(fixture.id, 400, 1234), 0);
    EXPECT_EQ(fixture.sensor.state().get_register(400), 1234u);

    // 0xDEADBEEF has its top bit set, so any narrowing or sign loss on the way back would show.
    fixture.sensor.state().set_register(401, 0xDEADBEEF);
    std::uint32_t value = 0;
    EXPECT_EQ(trq5_pri_get_reg(fixture.id, 401, &value), 0);
    EXPECT_EQ(value, 0xDEADBEEFu);
    // The read also lands in the register image, which the cached read returns unsent.
    fixture.sensor.clear_traffic();
    std::int32_t cached = 0;
    // The cached entry writes a signed int. The cast back compares the same 32 bits.
    EXPECT_EQ(trq5_pri_get_cached_reg(fixture.id, 401, &cached), 0);
    EXPECT_EQ(static_cast<std::uint32_t>(cached), 0xDEADBEEFu);
    EXPECT_TRUE(fixture.sensor.traffic().empty());
}

TEST(register_entries, a_failed_read_passes_its_code_on_and_keeps_the_output) {
    registered_sensor fixture("127.0.10.12", 1512);
    fixture.sensor.inject({emulator::fault_kind::wrong_register, 161, 401});
    std::uint32_t value = 77;
    // The fault spoils the read reply. The entry passes 4099 on and leaves value at 77.
    EXPECT_EQ(trq5_pri_get_reg(fixture.id, 401, &value), 4099);
    EXPECT_EQ(value, 77u);
}

TEST(register_entries, a_cached_read_outside_the_image_gives_all_ones) {
    registered_sensor fixture("127.0.10.13", 1513);
    std::int32_t value = 0;
    // Register 65535 and register -1 both lie outside the image. The cached read still returns 0
    // and yields -1, all bits set.
    EXPECT_EQ(trq5_pri_get_cached_reg(fixture.id, 65535, &value), 0);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(trq5_pri_get_cached_reg(fixture.id, -1, &value), 0);
    EXPECT_EQ(value, -1);
}

TEST(register_entries, the_online_switch_writes_272_and_ignores_the_reply) {
    registered_sensor fixture("127.0.10.14", 1514);
    // Even with a fault on writes of register 272, both calls return 0 because the reply is not
    // checked. Both writes still go out, in order.
    fixture.sensor.inject({emulator::fault_kind::wrong_register, 160, 272});
    EXPECT_EQ(trq5_pri_set_online(fixture.id, false), 0);
    EXPECT_EQ(trq5_pri_set_online(fixture.id, true), 0);
    EXPECT_EQ(fixture.writes(), (frame_list{{272, 0}, {272, 1}}));
}

TEST(register_entries, the_online_switch_waits_for_a_profile_on_its_way) {
    registered_sensor fixture("127.0.10.23", 1523);
    emulator::scene step;
    step.kind = emulator::scene_kind::step;
    step.height_um = 1000.0;
    step.step_um = 2500.0;
    // A step scene of 1000 µm height at 2500 µm. Register 401 is seeded so that a read after the
    // race shows register traffic still pairs correctly.
    fixture.sensor.state().set_scene(step);
    fixture.sensor.state().set_register(401, 0x5EED);
    // With the sensor's model and calibration the profile shows the step.
    laserclient_cmd& link = fixture.device()->cmd;
    ASSERT_EQ(link.read_user_regs(), 0);
    ASSERT_EQ(link.refresh_laser_model(), 0);
    ASSERT_EQ(link.refresh_calibration(), 0);
    std::vector<int> unraced(4096);
    ASSERT_EQ(trq5_pri_get_outline(fixture.id, unraced.data(), 4096), 0);
    // Outline values are in 0.01 µm: 100000 is 1000 µm at point 1000, and 350000 is 3500 µm at
    // point 3000.
    ASSERT_NEAR(unraced[1000], 100000, 2);  // 0.01 µm
    ASSERT_NEAR(unraced[3000], 350000, 2);
    fixture.sensor.clear_traffic();

    // The sensor holds the block back long enough for a write beside the read to go out first.
    fixture.sensor.inject({emulator::fault_kind::delayed_reply, 161, 319, 0, 300});
    // Shared ownership keeps the buffer alive for the detached call even if the test ends before
    // that call does.
    const auto raced = std::make_shared<std::vector<int>>(4096);
    std::future<int> read = detached_call(
        [id = fixture.id, raced] { return trq5_pri_get_outline(id, raced->data(), 4096); });
    // The outline entry sends two frames: the write of register 2 = 1 and then the read of
    // register 319. The second frame, which the fault holds back, is the one checked here.
    ASSERT_TRUE(fixture.sensor.wait_traffic(2, 5000)) << "no data request";
    ASSERT_EQ(fixture.frames()[1], (std::vector<std::uint32_t>{161, 319, 1}));

    // The online write goes out while the outline read is still waiting. The outline must still
    // match the unraced one, and the later read of 401 must return its own value. The only writes
    // are the outline's write and the online write.
    EXPECT_EQ(trq5_pri_set_online(fixture.id, true), 0);
    ASSERT_EQ(read.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(read.get(), 0);
    EXPECT_EQ(*raced, unraced);
    std::uint32_t value = 0;
    EXPECT_EQ(trq5_pri_get_reg(fixture.id, 401, &value), 0);
    EXPECT_EQ(value, 0x5EEDu);
    EXPECT_EQ(fixture.writes(), (frame_list{{2, 1}, {272, 1}}));
}

TEST(register_entries, firmware_versions_come_from_the_image_and_flag_0_leaves_b) {
    registered_sensor fixture("127.0.10.15", 1515);
    trq5_settings& image = fixture.device()->cmd.settings;
    image.set_regvals(134, 1282);
    image.set_regvals(135, 1300);
    image.set_regvals(166, 4158);
    std::int32_t a = 0;
    std::int32_t b = -5;
    // Versions come from the register image with no traffic. Flag 0 sets a from register 134 and
    // leaves b at -5. Flag 3 sets a from register 135 and b from register 166.
    EXPECT_EQ(trq5_pri_get_firmware_versions(fixture.id, 0, &a, &b), 0);
    EXPECT_EQ(a, 1282);
    EXPECT_EQ(b, -5);
    EXPECT_EQ(trq5_pri_get_firmware_versions(fixture.id, 3, &a, &b), 0);
    EXPECT_EQ(a, 1300);
    EXPECT_EQ(b, 4158);
    EXPECT_TRUE(fixture.sensor.traffic().empty());
}

TEST(register_entries, point_counts_follow_the_extension_block) {
    registered_sensor fixture("127.0.10.16", 1516);
    trq5_settings& image = fixture.device()->cmd.settings;
    point_counts counts = trq5_pri_get_point_counts(fixture.id);
    EXPECT_EQ(counts.profile_points, 4096);
    EXPECT_EQ(counts.camera_columns, 2048);

    // Enabling the extension block with x_binning 2 cuts the profile points to 4096 / 4 = 1024.
    // The camera columns stay at 2048.
    image.get_sdk_extend()->enable = 1;
    image.get_sdk_extend()->x_binning = 2;  // every 4th point
    counts = trq5_pri_get_point_counts(fixture.id);
    EXPECT_EQ(counts.profile_points, 1024);
    EXPECT_EQ(counts.camera_columns, 2048);
}

TEST(register_entries, the_point_counts_read_as_one_word_put_the_profile_low) {
    registered_sensor fixture("127.0.10.17", 1517);
    const point_counts counts = trq5_pri_get_point_counts(fixture.id);
    std::uint64_t word = 0;
    static_assert(sizeof word == sizeof counts);
    std::memcpy(&word, &counts, sizeof word);
    // Copied into one 64-bit word, the counts read as 2048 in the upper half and 4096 in the lower
    // half.
    EXPECT_EQ(word, (std::uint64_t{2048} << 32) | 4096u);
}

TEST(register_entries, a_pending_warning_is_taken_once) {
    registered_sensor fixture("127.0.10.18", 1518);
    // Taking the warning returns it and resets it, so 6001 comes back once and the next take gives
    // 0.
    EXPECT_EQ(trq5_pri_take_warning(fixture.id), 0);
    fixture.device()->cmd.warning = 6001;
    EXPECT_EQ(trq5_pri_take_warning(fixture.id), 6001);
    EXPECT_EQ(trq5_pri_take_warning(fixture.id), 0);
}

TEST(register_entries, batch_control_and_position_reach_the_batch_register) {
    registered_sensor fixture("127.0.10.19", 1519);
    EXPECT_EQ(trq5_pri_write_batch_control(fixture.id, 1), 0);
    // Batch control 1 becomes a write to register 277 with 1 in the upper 16 bits of the register
    // number, and the value written is 0.
    EXPECT_EQ(fixture.writes(), (frame_list{{(1u << 16) + 277, 0}}));
    // An unknown batch is refused by the sensor.
    EXPECT_EQ(trq5_pri_set_batch_dist(fixture.id, 9, 0), 5002);
}

struct io_case {
    std::uint16_t word;
    std::uint32_t value;
};

class io_status : public ::testing::TestWithParam<io_case> {};

// The word and value must come back exactly as the emulator set them, so no byte swap may happen.
// Cases such as 0x0012 and 0x01020304 would change under a swap. Only one frame goes out: the read
// of register 300.
TEST_P(io_status, comes_from_the_raw_reply_unswapped) {
    registered_sensor fixture("127.0.10.20", 1520);
    fixture.sensor.state().set_io_status(GetParam().word, GetParam().value);
    std::uint16_t word = 0;
    std::uint32_t value = 0;
    EXPECT_EQ(trq5_pri_get_io_status(fixture.id, &word, &value), 0);
    EXPECT_EQ(word, GetParam().word);
    EXPECT_EQ(value, GetParam().value);
    ASSERT_EQ(fixture.frames().size(), 1u);
    EXPECT_EQ(fixture.frames()[0][0], 161u);
    EXPECT_EQ(fixture.frames()[0][1], 300u);
}

INSTANTIATE_TEST_SUITE_P(words, io_status,
                         ::testing::Values(io_case{0xFF00, 0}, io_case{0x0012, 0x01020304},
                                           io_case{0xBF01, 0xFFFFFFFF}, io_case{0x00FF, 0x80}));

TEST(io_status_reply_length, a_short_reply_gives_4099_and_leaves_the_outputs) {
    registered_sensor fixture("127.0.10.21", 1521);
    // Short enough that the wait for the missing byte stays cheap.
    fixture.device()->cmd.set_timeout(300);
    ASSERT_EQ(trq5_pri_reconnect(fixture.id), 0);
    fixture.sensor.inject({emulator::fault_kind::short_reply, 161, 300, 10});
    std::uint16_t word = 1;
    std::uint32_t value = 2;
    // The shortened reply to the read of register 300 gives 4099. Neither output is written, so
    // they keep 1 and 2.
    EXPECT_EQ(trq5_pri_get_io_status(fixture.id, &word, &value), 4099);
    EXPECT_EQ(word, 1);
    EXPECT_EQ(value, 2u);
}

struct rate_case {
    std::string name;
    int max_hz;
    std::vector<int> expected;
};

// The list holds every rate up to and including the maximum. 7800 stops at 7700, because 8000 lies
// above it, and 5 adds nothing.
const rate_case rate_cases[] = {
    {"below_the_lowest", 5, {}},
    {"exactly_the_lowest", 10, {10}},
    {"between_two_rates",
     7800,
     {10, 20, 50, 100, 200, 500, 1000, 2000, 3000, 3500, 4000, 5000, 6000, 7000, 7700}},
    {"the_highest", 23000, {10,   20,   50,   100,  200,  500,  1000,  2000,  3000,  3500,  4000,
                            5000, 6000, 7000, 7700, 8000, 9000, 10000, 12000, 14000, 20000, 23000}},
};

class rate_list : public ::testing::TestWithParam<rate_case> {};

TEST_P(rate_list, holds_the_rates_up_to_the_maximum_after_what_was_there) {
    // The leading -1 shows the rates are appended after what the list already holds.
    std::vector<int> rates{-1};
    frame_rate_choices::append_up_to(GetParam().max_hz, rates);
    std::vector<int> expected{-1};
    expected.insert(expected.end(), GetParam().expected.begin(), GetParam().expected.end());
    EXPECT_EQ(rates, expected);
}

INSTANTIATE_TEST_SUITE_P(maxima, rate_list, ::testing::ValuesIn(rate_cases),
                         [](const auto& info) { return info.param.name; });

TEST(rate_list_of_a_device, follows_the_rows_and_exposure_in_the_register_image) {
    registered_sensor fixture("127.0.10.22", 1522);
    trq5_settings& image = fixture.device()->cmd.settings;
    image.set_regvals(162, 10);  // a short exposure: the rows decide

    // 512 rows: 7739 frames/s less 4 µs per frame, about 7506 Hz.
    image.set_regvals(11, 512);
    std::vector<int> rates;
    // About 7506 Hz keeps 7000 but drops 7700.
    EXPECT_EQ(frequency_choices(fixture.id, &rates), 0);
    EXPECT_EQ(rates, (std::vector<int>{10, 20, 50, 100, 200, 500, 1000, 2000, 3000, 3500, 4000,
                                       5000, 6000, 7000}));

    // An exposure of two seconds: no rate at all.
    image.set_regvals(162, 2000000);
    rates.clear();
    // A two-second exposure allows at most 0.5 frames per second, below the lowest rate of 10. The
    // list stays empty, and no traffic is sent, since only the register image is read.
    EXPECT_EQ(frequency_choices(fixture.id, &rates), 0);
    EXPECT_TRUE(rates.empty());
    EXPECT_TRUE(fixture.sensor.traffic().empty());
}

}  // namespace
