/*
 * Checks that the imaging items under address 16 and 1 turn a percent into sensor drive counts and
 * back, with the scale set by the high voltage given to the command channel. Each scale case
 * writes a percent and checks the exact register frames, and that the caller's buffer is
 * unchanged. It then reads the last written register and checks the percent that comes back. The
 * other tests pass setting_case tables to run_all, covering failures on the power registers and
 * the control modes of item 11.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/setting_exchange.h"

namespace {

using setting_exchange::address;
using setting_exchange::bytes;
using setting_exchange::failing;
using setting_exchange::frames_of;
using setting_exchange::le;
using setting_exchange::malformed;
using setting_exchange::r;
using setting_exchange::read_item;
using setting_exchange::run_all;
using setting_exchange::sensor_link;
using setting_exchange::setting_case;
using setting_exchange::w;
using setting_exchange::write_item;

// Every item tested here is built under 16 and 1, so items 11, 12, 13 and 34 share that prefix.
TRQ5_TARGET_SETTING imaging_item(std::uint8_t item) { return address(16, 1, item); }

// Drive counts are volts / 5 x 65535 in single precision: 1.0 V is 13107 counts, 3.3 V
// 43253.1 and 4.9 V 64224.3, so one percent is 301.461 counts below 3.3 V and 511.173 below
// 4.9 V. Counts are truncated after adding the low end; the laser power adds 0.9 first.
struct scale_case {
    std::string name;
    // The top of the drive range in volts, copied into scale_max before each write; 3.3 gives
    // 301.461 counts per percent and 4.9 gives 511.173.
    double high_volts;
    std::uint8_t item;
    std::uint32_t percent;
    // The exact frames the write must send; the read-back expects one read of the register in the
    // last of them.
    std::vector<setting_exchange::frame> frames;
    // Often one below the percent written, because counts are truncated on the way in and divided
    // again on the way out.
    std::uint32_t percent_read;
};

TEST(LaserPowerItems, PercentMapsOntoDriveCountsAndBack) {
    const std::vector<scale_case> cases = {
        // 50 x 301.461 = 15073.05; 15073 / 30146.1 = 0.49999 reads as 49.
        {"upper limit 50 % at 3.3 V", 3.3, 12, 50, {w(175, 28180)}, 49},
        // 0 reads as 1.
        {"upper limit 0 % at 3.3 V", 3.3, 12, 0, {w(175, 13107)}, 1},
        // 30146.1 -> 30146: 43253 is not above 43253.1.
        {"upper limit 100 % at 3.3 V", 3.3, 12, 100, {w(175, 43253)}, 99},
        // 30447.6 -> 43554 is above the range: 43253.1 - 1 -> 43252.
        {"upper limit 101 % at 3.3 V", 3.3, 12, 101, {w(175, 43252)}, 99},
        {"upper limit 250 % at 3.3 V", 3.3, 12, 250, {w(175, 43252)}, 99},
        // 49 x 301.461 = 14771.59.
        {"lower limit 49 % at 3.3 V", 3.3, 13, 49, {w(174, 27878)}, 48},
        // 25558.65 -> 25558; 25558 / 51117.3 = 0.49999.
        {"lower limit 50 % at 4.9 V", 4.9, 13, 50, {w(174, 38665)}, 49},
        // 51117.3 -> 64224, not above 64224.3.
        {"lower limit 100 % at 4.9 V", 4.9, 13, 100, {w(174, 64224)}, 99},
        {"lower limit 101 % at 4.9 V", 4.9, 13, 101, {w(174, 64223)}, 99},
        // 14771.59 + 0.9 -> 14772; 14772 / 30146.1 = 0.49001.
        {"power 49 % at 3.3 V", 3.3, 34, 49, {w(157, 10), w(158, 27879)}, 49},
        // 25558.65 + 0.9 -> 25559; 25559 / 51117.3 = 0.50001: the nudge keeps 50.
        {"power 50 % at 4.9 V", 4.9, 34, 50, {w(157, 10), w(158, 38666)}, 50},
        // 51117.3 + 0.9 -> 64225 is above 64224.3: 64223.
        {"power 100 % at 4.9 V", 4.9, 34, 100, {w(157, 10), w(158, 64223)}, 99},
        {"power 0 % at 4.9 V", 4.9, 34, 0, {w(157, 10), w(158, 13107)}, 1},
    };
    // Each case opens its own link, so the registers and traffic of one case cannot leak into the
    // next.
    for (const scale_case& c : cases) {
        SCOPED_TRACE(c.name);
        sensor_link link("127.0.8.40");
        ASSERT_TRUE(link.open());
        link.cmd.scale_max = c.high_volts;
        bytes value = le(c.percent);
        EXPECT_EQ(link.cmd.ops.set_setting(1, imaging_item(c.item), value.data(), 4), 0);
        EXPECT_EQ(frames_of(link.sensor.traffic()), c.frames);
        // The write must leave the caller's four bytes as given, even when the percent is clamped,
        // as with 101 and 250.
        EXPECT_EQ(value, le(c.percent));

        link.sensor.clear_traffic();
        // Starting from zero lets the check prove the read filled the buffer; even a 0 % write
        // reads back as 1, so a leftover zero cannot pass.
        bytes read_back = le(0);
        EXPECT_EQ(link.cmd.ops.get_setting(1, imaging_item(c.item), read_back.data(), 4), 0);
        // Power is written through 157 and then 158 but is read through 158 alone, so only the
        // last frame's register is read.
        EXPECT_EQ(frames_of(link.sensor.traffic()),
                  std::vector<setting_exchange::frame>{r(c.frames.back().reg)});
        // For example, 50 % at 3.3 V is stored as 28180: 28180 - 13107 = 15073, and 15073 /
        // 30146.1 = 0.49999, which reads back as 49.
        EXPECT_EQ(read_back, le(c.percent_read));
    }
}

TEST(LaserPowerItems, FailuresOfThePowerRegisters) {
    // A failure on 157 still lets 158 be written, and the call returns 0. A failure on 158 returns
    // malformed. A failed read of 175 leaves 77 in the buffer, even though the sensor holds 28180.
    const std::vector<setting_case> cases = {
        {"power ignores a failed first write",
         write_item,
         imaging_item(34),
         le(49),
         {w(157, 10), w(158, 27879)},
         0,
         le(49),
         {},
         {},
         failing(write_command, 157)},
        {"power reports a failed second write",
         write_item,
         imaging_item(34),
         le(49),
         {w(157, 10), w(158, 27879)},
         malformed,
         le(49),
         {},
         {},
         failing(write_command, 158)},
        {"a failed limit read leaves the buffer",
         read_item,
         imaging_item(12),
         le(77),
         {r(175)},
         malformed,
         le(77),
         {{175, 28180}},
         {},
         failing(read_command, 175)},
    };
    run_all(cases, "127.0.8.41");
}

TEST(LaserPowerItems, ControlModes) {
    // Mode 0 and the unknown mode 7 both produce this same ten-frame list, which includes 10 into
    // 174 and 65534 into 175.
    const std::vector<setting_exchange::frame> automatic = {
        w(153, 180), w(155, 30),   w(156, 1), w(174, 10), w(175, 65534),
        w(212, 2),   w(211, 2000), w(213, 0), w(214, 3),  w(290, 0)};
    // Lock re-applies the exposure (100 µs, no period change, one exposure, no
    // synchronisation) and the power: 28180 counts read as 49 %, written as 27879.
    const std::vector<setting_exchange::frame> lock = {
        w(156, 0), r(162),    w(162, 100), r(289),     r(144),        r(238),
        r(206),    w(260, 0), r(158),      w(157, 10), w(158, 27879), w(290, 2)};
    // These are the registers that lock reads. 162 holding 100 is why lock writes 100 back to 162,
    // and 158 holding 28180 is the power it re-applies.
    const std::map<std::uint32_t, std::uint32_t> locked_sensor = {
        {162, 100}, {144, 100000}, {238, 1}, {206, 0}, {289, 0}, {158, 28180}};
    // A single-byte buffer is enough to pick manual. A failed write or read stops the sequence at
    // the failing frame. A read fills only byte 0 from 290 and leaves the other bytes at 9.
    const std::vector<setting_case> cases = {
        {"manual",
         write_item,
         imaging_item(11),
         le(1),
         {w(153, 180), w(155, 30), w(156, 1), w(290, 1)},
         0,
         le(1)},
        {"manual from one byte",
         write_item,
         imaging_item(11),
         {1},
         {w(153, 180), w(155, 30), w(156, 1), w(290, 1)},
         0,
         {1}},
        {"automatic", write_item, imaging_item(11), le(0), automatic, 0, le(0)},
        {"an unknown mode is automatic", write_item, imaging_item(11), le(7), automatic, 0, le(7)},
        {"lock", write_item, imaging_item(11), le(2), lock, 0, le(2), locked_sensor, {{11, 1024}}},
        {"a failed write ends manual",
         write_item,
         imaging_item(11),
         le(1),
         {w(153, 180), w(155, 30)},
         malformed,
         le(1),
         {},
         {},
         failing(write_command, 155)},
        {"a failed exposure read ends lock",
         write_item,
         imaging_item(11),
         le(2),
         {w(156, 0), r(162)},
         malformed,
         le(2),
         locked_sensor,
         {},
         failing(read_command, 162)},
        {"read", read_item, imaging_item(11), {9, 9, 9, 9}, {r(290)}, 0, {2, 9, 9, 9}, {{290, 2}}},
    };
    run_all(cases, "127.0.8.42");
}

}  // namespace
