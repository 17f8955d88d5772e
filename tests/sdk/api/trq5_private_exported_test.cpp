// The two exported private entries: IO-measurement arming against the sensor emulator, and
// the adder.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "corvane/trq5_api.h"
#include "support/registered_sensor.h"
#include "support/time_limit.h"

namespace {

using frame_list = std::vector<std::vector<std::uint32_t>>;

// The counter register that the arming entry polls for a new frame. Each case starts it at 500.
constexpr std::uint32_t frame_counter = 294;

// One arming scenario. counter_reads scripts the values the emulator returns on successive reads
// of the counter, and writes lists the expected (register, value) writes in order.
struct arm_case {
    std::string name;
    std::vector<std::uint32_t> counter_reads;  // empty: the counter stands still
    int timeout_ms;
    // Non-zero leaves register 336 at 15 after the wait. Zero adds a disarming write of 12.
    int keep;
    int expected;
    frame_list writes;  // (register, value)
};

// In the first case the reads are 500, 500, 501. The first read gives the start value, and the
// frame shows on the third, so exactly three reads happen. The time-out cases script nothing and
// return 4100.
const arm_case arm_cases[] = {
    {"a_frame_keeps_the_sensor_armed", {500, 500, 501}, 3000, 1, 0, {{336, 15}}},
    {"a_frame_then_disarmed", {500, 501}, 3000, 0, 0, {{336, 15}, {336, 12}}},
    {"a_time_out_keeps_the_sensor_armed", {}, 100, 1, 4100, {{336, 15}}},
    {"a_time_out_still_disarms", {}, 100, 0, 4100, {{336, 15}, {336, 12}}},
};

class io_measure_arming : public ::testing::TestWithParam<arm_case> {};

TEST_P(io_measure_arming, waits_for_the_counter_and_leaves_the_io_mode_as_asked) {
    const arm_case& c = GetParam();
    registered_sensor fixture("127.0.10.40", 1540);
    fixture.sensor.state().set_register(frame_counter, 500);
    fixture.sensor.state().script_reads(frame_counter, c.counter_reads);

    // The call must return within the limit the helper derives from timeout_ms, whether a frame
    // arrives or not.
    const time_limit limit = time_limit::for_timeout(c.timeout_ms);
    EXPECT_EQ(trq5_pri_startiomeasure(fixture.id, c.timeout_ms, c.keep), c.expected);
    EXPECT_TRUE(limit.kept());
    // The counter is read once to start from and then polled: a frame is reported at the
    // read that sees it; a time-out comes after at least one poll.
    const std::size_t counter_reads = fixture.reads_of(frame_counter);
    if (c.counter_reads.empty()) {
        EXPECT_GE(counter_reads, 2u);
    } else {
        EXPECT_EQ(counter_reads, c.counter_reads.size());
    }
    EXPECT_EQ(fixture.writes(), c.writes);
    // The register ends at the last value written: 15 when kept armed, 12 when disarmed.
    EXPECT_EQ(fixture.sensor.state().get_register(336), c.writes.back()[1]);
}

INSTANTIATE_TEST_SUITE_P(cases, io_measure_arming, ::testing::ValuesIn(arm_cases),
                         [](const auto& info) { return info.param.name; });

TEST(io_measure_arming_failures, a_failed_arming_write_gives_3090_and_no_wait) {
    registered_sensor fixture("127.0.10.41", 1541);
    fixture.sensor.inject({emulator::fault_kind::wrong_register, 160, 336});
    // When the arming write to register 336 fails, 3090 comes back after that single frame. The
    // counter is never read and no disarming write follows.
    EXPECT_EQ(trq5_pri_startiomeasure(fixture.id, 100, 0), 3090);
    EXPECT_EQ(fixture.frames().size(), 1u);
}

TEST(io_measure_arming_failures, an_unreadable_counter_gives_1001_and_still_disarms) {
    registered_sensor fixture("127.0.10.42", 1542);
    fixture.sensor.inject({emulator::fault_kind::wrong_register, 161, frame_counter});
    // A failed counter read still leads to the disarming write of 12 before 1001 is returned.
    EXPECT_EQ(trq5_pri_startiomeasure(fixture.id, 100, 0), 1001);
    EXPECT_EQ(fixture.writes(), (frame_list{{336, 15}, {336, 12}}));
}

TEST(io_measure_arming_failures, no_device_gives_4097) {
    // No fixture registers 1549, so no device exists under that id.
    EXPECT_EQ(trq5_pri_startiomeasure(1549, 100, 0), 4097);
}

struct add_case {
    int a;
    int b;
    int sum;
};

class test_add : public ::testing::TestWithParam<add_case> {};

TEST_P(test_add, adds_with_32_bit_wrapping_whatever_the_id) {
    // The id plays no part: 0, an unregistered id and a negative id all give the same sum.
    for (const int id : {0, 1549, -7})
        EXPECT_EQ(trq5_test_add(id, GetParam().a, GetParam().b), GetParam().sum);
}

// INT_MAX + 1 gives INT_MIN and INT_MIN - 1 gives INT_MAX, so the sum wraps modulo 2^32.
INSTANTIATE_TEST_SUITE_P(sums, test_add,
                         ::testing::Values(add_case{2, 3, 5}, add_case{-4, 1, -3},
                                           add_case{INT_MAX, 1, INT_MIN},
                                           add_case{INT_MIN, -1, INT_MAX}, add_case{-1, -1, -2}));

}  // namespace
