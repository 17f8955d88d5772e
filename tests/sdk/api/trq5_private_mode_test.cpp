// The switch between profile mode and camera-image mode, against the sensor emulator.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/api/trq5_private.h"
#include "support/registered_sensor.h"

namespace {

using frame_list = std::vector<std::vector<std::uint32_t>>;

// One switch scenario. The four register values seed the checks the switch reads before writing
// anything. Mode 1 is profile mode and mode 0 is camera-image mode.
struct mode_case {
    std::string name;
    std::uint32_t batch_mode;      // register 287
    std::uint32_t ready;           // register 143
    std::uint32_t busy;            // register 149
    std::uint32_t multi_exposure;  // register 289
    int mode;
    int expected;
    frame_list writes;  // (register, value)
};

// Profile mode writes 194 = 5 then 296 = 0, and camera mode writes 194 = 0 then 296 = 1. With
// register 289 set, register 221 follows with 1 or 3. Batch mode 1, not-ready and busy each refuse
// with 5001 and no writes, while batch mode 2 passes. Mode 2 is refused with 4102 only after the
// checks.
const mode_case mode_cases[] = {
    {"profile_mode", 0, 1, 0, 0, 1, 0, {{194, 5}, {296, 0}}},
    {"camera_image_mode", 0, 1, 0, 0, 0, 0, {{194, 0}, {296, 1}}},
    {"profile_mode_with_multiple_exposure", 0, 1, 0, 1, 1, 0, {{194, 5}, {296, 0}, {221, 1}}},
    {"camera_image_mode_with_multiple_exposure", 0, 1, 0, 1, 0, 0, {{194, 0}, {296, 1}, {221, 3}}},
    {"refused_in_batch_mode", 1, 1, 0, 0, 0, 5001, {}},
    {"batch_mode_two_is_not_refused", 2, 1, 0, 0, 1, 0, {{194, 5}, {296, 0}}},
    {"refused_while_not_ready", 0, 0, 0, 0, 0, 5001, {}},
    {"refused_while_busy", 0, 1, 1, 0, 1, 5001, {}},
    {"unknown_mode_writes_nothing", 0, 1, 0, 1, 2, 4102, {}},
};

class mode_switch : public ::testing::TestWithParam<mode_case> {};

TEST_P(mode_switch, checks_the_sensor_then_writes_the_mode) {
    const mode_case& c = GetParam();
    registered_sensor fixture("127.0.10.1", 1501);
    fixture.sensor.state().set_register(287, c.batch_mode);
    fixture.sensor.state().set_register(143, c.ready);
    fixture.sensor.state().set_register(149, c.busy);
    fixture.sensor.state().set_register(289, c.multi_exposure);

    EXPECT_EQ(trq5_pri_set_realtime_mode(fixture.id, c.mode), c.expected);
    EXPECT_EQ(fixture.writes(), c.writes);
    if (c.expected == 0) {
        // On success register 296 holds the inverse of the mode: 0 for profile mode, 1 for camera
        // image.
        EXPECT_EQ(fixture.sensor.state().get_register(296), c.mode == 1 ? 0u : 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(cases, mode_switch, ::testing::ValuesIn(mode_cases),
                         [](const auto& info) { return info.param.name; });

TEST(mode_switch_sequence, reads_the_three_checks_before_an_unknown_mode_is_refused) {
    registered_sensor fixture("127.0.10.2", 1502);
    // Even mode 2 goes through the reads of 287, 143 and 149, in that order, before it is refused.
    // The mode value is judged only after the sensor checks pass.
    EXPECT_EQ(trq5_pri_set_realtime_mode(fixture.id, 2), 4102);
    const frame_list expected{{161, 287, 0}, {161, 143, 0}, {161, 149, 0}};
    frame_list reads = fixture.frames();
    for (auto& frame : reads) frame[2] = 0;  // a read carries the previous reply's value
    EXPECT_EQ(reads, expected);
}

TEST(mode_switch_sequence, a_failed_write_ends_the_switch_with_its_code) {
    registered_sensor fixture("127.0.10.3", 1503);
    // The fault spoils the first write, to register 194. Its 4099 ends the switch, so register 296
    // is never written.
    fixture.sensor.inject({emulator::fault_kind::wrong_register, 160, 194});
    EXPECT_EQ(trq5_pri_set_realtime_mode(fixture.id, 0), 4099);
    EXPECT_EQ(fixture.writes(), (frame_list{{194, 0}}));
}

TEST(mode_switch_sequence, a_failed_check_read_ends_the_switch_with_its_code) {
    registered_sensor fixture("127.0.10.4", 1504);
    // A failed read of register 143 returns its 4099 before any write goes out.
    fixture.sensor.inject({emulator::fault_kind::wrong_register, 161, 143});
    EXPECT_EQ(trq5_pri_set_realtime_mode(fixture.id, 1), 4099);
    EXPECT_TRUE(fixture.writes().empty());
}

TEST(mode_switch_sequence, stops_a_running_measurement_first_and_forgets_it) {
    registered_sensor fixture("127.0.10.5", 1505);
    // With the measuring flag set, the switch first writes 1 to register 142 and clears the flag.
    // It then runs its checks, and batch mode 1 still makes it refuse with 5001.
    fixture.device()->cmd.measuring_flag = true;
    fixture.sensor.state().set_register(287, 1);

    EXPECT_EQ(trq5_pri_set_realtime_mode(fixture.id, 1), 5001);
    EXPECT_FALSE(fixture.device()->cmd.measuring_flag);
    const frame_list frames = fixture.frames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front(), (std::vector<std::uint32_t>{160, 142, 1}));

    // Stopped once: the next switch finds nothing running.
    fixture.sensor.clear_traffic();
    EXPECT_EQ(trq5_pri_set_realtime_mode(fixture.id, 1), 5001);
    // No write at all goes out this time, so register 142 is not written again.
    EXPECT_TRUE(fixture.writes().empty());
}

}  // namespace
