// The client's setting wrappers against an emulated sensor: what each one makes the sensor see
// and what the caller's value holds afterwards. The register traffic of each item is the
// kit's item writer's. Addresses 127.0.22.1 to 127.0.22.149, one per case.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/client/client_direction.h"
#include "client_traffic.h"
#include "support/client_fixture.h"
#include "support/setting_exchange.h"

namespace {

using setting_exchange::address;
using setting_exchange::bytes;
using setting_exchange::failing;
using setting_exchange::frame;
using setting_exchange::malformed;
using setting_exchange::r;
using setting_exchange::refused;
using setting_exchange::run;
using setting_exchange::w;

using clientDirection::read;
using clientDirection::write;
// Result of batchOn when the batch control write fails. It comes before any further frame.
constexpr int transfer_failed = 3090;
// Batch control, sub 1: the batch position register 277 with the sub in the high half.
constexpr std::uint32_t batch_control_register = (1u << 16) | 277u;

// A call's result and the caller's value afterwards, as gtest prints it.
struct outcome {
    // The call's return code.
    int result;
    // The caller's value after the call, as gtest prints it. Every value type then compares as a
    // string.
    std::string value;

    // Lets EXPECT_EQ compare two outcomes.
    bool operator==(const outcome& other) const {
        return result == other.result && value == other.value;
    }
};

// gtest finds this by argument-dependent lookup and prints failing outcomes with it.
void PrintTo(const outcome& o, std::ostream* out) {
    *out << "result " << o.result << ", value " << o.value;
}

// Prints the expected value with the same gtest printer the actual value goes through, so the two
// texts match when the values do.
template <typename Value>
outcome gives(int result, const Value& value) {
    return {result, testing::PrintToString(value)};
}

using access = std::function<outcome(LinelaserClient&)>;

// Builds a case's call for a wrapper of the form (direction, pointer to value). The value is
// captured by copy, the wrapper writes into that copy, and the copy is printed after the call.
template <typename Value>
access call(int (LinelaserClient::*wrapper)(int, Value*), int set, Value value) {
    // mutable, because the wrapper writes into the captured value through its address.
    return [=](LinelaserClient& client) mutable {
        const int result = (client.*wrapper)(set, &value);
        return gives(result, value);
    };
}

// The same for the limit wrappers. Their extra selector picks the upper or lower limit, and any
// other selector reads the current exposure or power.
access call_limit(int (LinelaserClient::*wrapper)(int, int, std::uint16_t*), int set, int selector,
                  std::uint16_t value) {
    return [=](LinelaserClient& client) mutable {
        const int result = (client.*wrapper)(set, selector, &value);
        return gives(result, value);
    };
}

// Both counts in one text, e.g. 250/200.
std::string counts_text(std::uint16_t process, std::uint16_t recover) {
    return std::to_string(process) + "/" + std::to_string(recover);
}

// invalidDataCounts takes two pointers, so both counts go into one outcome text.
access call_counts(int set, std::uint16_t process, std::uint16_t recover) {
    return [=](LinelaserClient& client) mutable {
        const int result = client.invalidDataCounts(set, &process, &recover);
        return outcome{result, counts_text(process, recover)};
    };
}

using address_bytes = std::array<std::uint8_t, 4>;

// netAddress takes the four bytes through a plain pointer. The array is printed after the call.
access call_net(int set, int selector, address_bytes bytes) {
    return [=](LinelaserClient& client) mutable {
        const int result = client.netAddress(set, selector, bytes.data());
        return gives(result, bytes);
    };
}

// One table row. frames lists the frames the sensor must receive, and expected is the return and
// the value. presets and fault are optional. address is filled in by all_cases.
struct wrapper_case {
    std::string name;
    access run;
    std::vector<frame> frames;  // what the sensor receives, heartbeat reads left out
    outcome expected;
    std::vector<register_preset> presets = {};
    std::optional<emulator::fault> fault = {};
    std::string address = {};
};

// Prints a case by its name only, instead of dumping the whole row.
void PrintTo(const wrapper_case& c, std::ostream* out) { *out << c.name; }

class SettingWrappers : public testing::TestWithParam<wrapper_case> {};

// Connects, clears the traffic, and only then arms the fault, so connect runs unharmed. The test
// checks the outcome first, then the exact list of frames.
TEST_P(SettingWrappers, SendsItsItemAndConvertsTheValue) {
    const wrapper_case& c = GetParam();
    client_fixture fixture(c.address.c_str(), c.presets);
    ASSERT_EQ(fixture.connect(), 0);
    fixture.sensor.clear_traffic();
    if (c.fault) fixture.sensor.inject(*c.fault);

    EXPECT_EQ(c.run(fixture.client), c.expected);
    EXPECT_EQ(sensor_frames(fixture), c.frames);
}

const address_bytes lan_address = {192, 168, 1, 10};
const address_bytes lan_mask = {255, 255, 255, 0};
const address_bytes lan_gateway = {192, 168, 1, 254};

// 1 % of the laser drive is 301.461 counts above 13107 (1.0 V of 5 V over 65535 counts) with
// the 3.3 V top of this firmware; counts are truncated.
constexpr std::uint32_t limit_counts_50_percent = 28180;  // 13107 + 15073.05
// 49 x 301.461 is 14771.589. 13107 plus that is 27878.589, truncated to 27878.
constexpr std::uint32_t limit_counts_49_percent = 27878;  // 13107 + 14771.59

// Conversions these rows pin down: the batch start timeout travels in ms (3 s is 3000, 5000 reads
// as 5). The sampling rate travels as a period (2000 Hz is 500 µs). The minimum input time is
// counted in 20 ns ticks (100 ns is 5). A batch size of 1 is refused without traffic. The batch
// control register puts sub 1 in the high half: 65536 + 277 is 65813.
std::vector<wrapper_case> trigger_encoder_batch_cases() {
    using C = LinelaserClient;
    return {
        {"batchStartTimeout_write_in_seconds",
         call(&C::batchStartTimeout, write, 3),
         {w(310, 3000)},
         gives(0, 3)},
        {"batchStartTimeout_read",
         call(&C::batchStartTimeout, read, 0),
         {r(310)},
         gives(0, 5),
         {{310, 5000}}},
        {"encoderTimeout_write_1_sends_2",
         call(&C::encoderTimeout, write, 1),
         {w(309, 2)},
         gives(0, 1)},
        {"encoderTimeout_write_40",
         call(&C::encoderTimeout, write, 40),
         {w(309, 40)},
         gives(0, 40)},
        {"encoderTimeout_read_starting_from_1",
         call(&C::encoderTimeout, read, 1),
         {r(309)},
         gives(0, 1500),
         {{309, 1500}}},
        {"triggerMethod_write_1_sends_2",
         call(&C::triggerMethod, write, 1),
         {w(292, 2), r(287), w(143, 1)},
         gives(0, 1)},
        {"triggerMethod_read_non_zero_byte_is_1",
         call(&C::triggerMethod, read, 0),
         {r(292)},
         gives(0, 1),
         {{292, 2}}},
        {"triggerMethod_read_looks_at_byte_0_only",
         call(&C::triggerMethod, read, 1),
         {r(292)},
         gives(0, 0),
         {{292, 0x200}}},
        {"triggerMethod_failed_read_leaves_the_value",
         call(&C::triggerMethod, read, 1),
         {r(292)},
         gives(malformed, 1),
         {},
         failing(read_command, 292)},
        {"encoderMode_write", call(&C::encoderMode, write, 2), {w(145, 2)}, gives(0, 2)},
        {"encoderMode_read_zero_extended",
         call(&C::encoderMode, read, 0),
         {r(145)},
         gives(0, 200),
         {{145, 200}}},
        {"encoderIntervalOn_write_true",
         call(&C::encoderIntervalOn, write, true),
         {w(282, 1)},
         gives(0, true)},
        {"encoderIntervalOn_write_false",
         call(&C::encoderIntervalOn, write, false),
         {w(282, 0)},
         gives(0, false)},
        {"encoderIntervalOn_read_1",
         call(&C::encoderIntervalOn, read, false),
         {r(282)},
         gives(0, true),
         {{282, 1}}},
        {"encoderIntervalOn_read_2_is_off",
         call(&C::encoderIntervalOn, read, true),
         {r(282)},
         gives(0, false),
         {{282, 2}}},
        {"encoderInterval_write",
         call(&C::encoderInterval, write, 250),
         {w(176, 250)},
         gives(0, 250)},
        {"encoderInterval_read_all_32_bits",
         call(&C::encoderInterval, read, 0),
         {r(176)},
         gives(0, 0x12345),
         {{176, 0x12345}}},
        // A rate in Hz: the sensor keeps the period in µs.
        {"samplingPeriod_write_2000_hz",
         call(&C::samplingPeriod, write, 2000),
         {w(144, 500), r(206), w(260, 0)},
         gives(0, 2000)},
        {"samplingPeriod_read",
         call(&C::samplingPeriod, read, 0),
         {r(144)},
         gives(0, 2000),
         {{144, 500}}},
        {"yIntervalOn_write_true", call(&C::yIntervalOn, write, true), {w(283, 1)}, gives(0, true)},
        {"yIntervalOn_read",
         call(&C::yIntervalOn, read, false),
         {r(283)},
         gives(0, true),
         {{283, 1}}},
        // 0.009 x 100000 is 899.99999... in binary: the nearest unit, not the truncated one.
        {"yInterval_write_rounds_to_nearest",
         call(&C::yInterval, write, 0.009),
         {w(284, 900)},
         gives(0, 0.009)},
        {"yInterval_write_small",
         call(&C::yInterval, write, 0.0001234),
         {w(284, 12)},
         gives(0, 0.0001234)},
        {"yInterval_read",
         call(&C::yInterval, read, 0.0),
         {r(284)},
         gives(0, 12 / 100000.0),
         {{284, 12}}},
        {"yInterval_read_unsigned",
         call(&C::yInterval, read, 0.0),
         {r(284)},
         gives(0, 2147483648.0 / 100000.0),
         {{284, 0x80000000u}}},
        {"yInterval_failed_read_leaves_the_value",
         call(&C::yInterval, read, 1.5),
         {r(284)},
         gives(malformed, 1.5),
         {},
         failing(read_command, 284)},
        // The batch control command, then the kit's way into batch mode.
        {"batchOn_write_true",
         call(&C::batchOn, write, true),
         {w(batch_control_register, 0), r(292), w(208, 0), w(149, 1), w(159, 1), w(157, 10),
          w(194, 5), r(293), w(138, 100), w(143, 0), r(318), w(233, 0), w(287, 1)},
         gives(0, true)},
        {"batchOn_write_false",
         call(&C::batchOn, write, false),
         {w(batch_control_register, 0), r(292), w(143, 1), w(149, 0), w(208, 1), w(159, 1),
          w(157, 3000), w(287, 0)},
         gives(0, false)},
        {"batchOn_failed_control_writes_nothing",
         call(&C::batchOn, write, true),
         {w(batch_control_register, 0)},
         gives(transfer_failed, true),
         {},
         failing(write_command, batch_control_register)},
        {"batchOn_read", call(&C::batchOn, read, false), {r(287)}, gives(0, true), {{287, 1}}},
        {"batchSize_write_2", call(&C::batchSize, write, 2), {w(293, 2), w(138, 2)}, gives(0, 2)},
        {"batchSize_write_1_is_refused", call(&C::batchSize, write, 1), {}, gives(refused, 1)},
        {"batchSize_read_from_1_is_refused",
         call(&C::batchSize, read, 1),
         {},
         gives(refused, 1),
         {{293, 500}}},
        {"batchSize_read", call(&C::batchSize, read, 0), {r(293)}, gives(0, 500), {{293, 500}}},
        {"batchModel_write_true",
         call(&C::batchModel, write, true),
         {w(318, 1), w(233, 1)},
         gives(0, true)},
        {"batchModel_read",
         call(&C::batchModel, read, false),
         {r(318)},
         gives(0, true),
         {{318, 1}}},
        {"syncMode_write", call(&C::syncMode, write, 1), {w(206, 1), w(260, 0)}, gives(0, 1)},
        {"syncMode_read_zero_extended",
         call(&C::syncMode, read, 0),
         {r(206)},
         gives(0, 200),
         {{206, 200}}},
        // The sensor counts 20 ns ticks, at least one.
        {"encoderMinInputTime_write_0_sends_1",
         call(&C::encoderMinInputTime, write, 0),
         {w(146, 1)},
         gives(0, 0)},
        {"encoderMinInputTime_write_100_ns",
         call(&C::encoderMinInputTime, write, 100),
         {w(146, 5)},
         gives(0, 100)},
        {"encoderMinInputTime_read",
         call(&C::encoderMinInputTime, read, 0),
         {r(146)},
         gives(0, 100),
         {{146, 5}}},
        {"terminalMinInputTime_write_0_sends_1",
         call(&C::terminalMinInputTime, write, 0),
         {w(205, 1)},
         gives(0, 0)},
        {"terminalMinInputTime_write_7",
         call(&C::terminalMinInputTime, write, 7),
         {w(205, 7)},
         gives(0, 7)},
        {"terminalMinInputTime_read_starting_from_0",
         call(&C::terminalMinInputTime, read, 0),
         {r(205)},
         gives(0, 9),
         {{205, 9}}},
    };
}

// Rows where the read is reinterpreted: hdrRange 0xFE reads as -2. cmosGain 0x103 reads as its low
// byte, 3. A threshold byte of 200 outside the table reads as 200 - 256 = -56. A cmosThreshold
// write of 2 sends 90 to registers 150, 298 and 307.
std::vector<wrapper_case> imaging_cases() {
    using C = LinelaserClient;
    return {
        {"cmosZRange_write_half", call(&C::cmosZRange, write, 1), {w(11, 512)}, gives(0, 1)},
        {"cmosZRange_read", call(&C::cmosZRange, read, 0), {r(11)}, gives(0, 2), {{11, 256}}},
        {"hdrRange_read_sign_extended",
         call(&C::hdrRange, read, 0),
         {r(288)},
         gives(0, -2),
         {{288, 0xFE}}},
        {"cmosGain_write", call(&C::cmosGain, write, 2), {w(161, 2)}, gives(0, 2)},
        {"cmosGain_read_byte_0",
         call(&C::cmosGain, read, 0),
         {r(161)},
         gives(0, 3),
         {{161, 0x103}}},
        {"cmosGain_failed_read_leaves_the_value",
         call(&C::cmosGain, read, 7),
         {r(161)},
         gives(malformed, 7),
         {},
         failing(read_command, 161)},
        {"exposureTime_write_step_beyond_the_table",
         call(&C::exposureTime, write, 20),
         {w(286, 20)},
         gives(0, 20)},
        {"exposureTime_read", call(&C::exposureTime, read, 0), {r(286)}, gives(0, 5), {{286, 5}}},
        {"laserExposureTime_read",
         call(&C::laserExposureTime, read, 0),
         {r(162)},
         gives(0, 1500),
         {{162, 1500}}},
        {"laserPowerControl_write_manual",
         call(&C::laserPowerControl, write, 1),
         {w(153, 180), w(155, 30), w(156, 1), w(290, 1)},
         gives(0, 1)},
        {"laserPowerControl_read",
         call(&C::laserPowerControl, read, 0),
         {r(290)},
         gives(0, 2),
         {{290, 2}}},
        {"cmosThreshold_write",
         call(&C::cmosThreshold, write, 2),
         {w(150, 90), w(298, 90), w(307, 90)},
         gives(0, 2)},
        {"cmosThreshold_read",
         call(&C::cmosThreshold, read, 0),
         {r(150)},
         gives(0, 2),
         {{150, 90}}},
        // A threshold outside the table comes back as the byte itself.
        {"cmosThreshold_reads_byte_200_as_minus_56",
         call(&C::cmosThreshold, read, 0),
         {r(150)},
         gives(0, -56),
         {{150, 200}}},
        {"autoCompleteNum_write",
         call(&C::autoCompleteNum, write, std::uint8_t{200}),
         {w(183, 200)},
         gives(0, std::uint8_t{200})},
        {"autoCompleteNum_read",
         call(&C::autoCompleteNum, read, std::uint8_t{0}),
         {r(183)},
         gives(0, std::uint8_t{200}),
         {{183, 200}}},
        {"peakSelection_write",
         call(&C::peakSelection, write, 3),
         {w(152, 2), w(308, 3)},
         gives(0, 3)},
        {"peakSelection_read", call(&C::peakSelection, read, 0), {r(308)}, gives(0, 3), {{308, 3}}},
        {"imagingMode_write_standard",
         call(&C::imagingMode, write, 0),
         {r(238), w(238, 1), w(221, 0), w(289, 0)},
         gives(0, 0)},
        {"imagingMode_read", call(&C::imagingMode, read, 0), {r(289)}, gives(0, 1), {{289, 1}}},
        {"manyTimes_write",
         call(&C::manyTimes, write, std::uint8_t{4}),
         {w(238, 4)},
         gives(0, std::uint8_t{4})},
        {"manyTimes_read",
         call(&C::manyTimes, read, std::uint8_t{0}),
         {r(238)},
         gives(0, std::uint8_t{3}),
         {{238, 3}}},
        {"laserExposureLimit_upper",
         call_limit(&C::laserExposureLimit, write, 1, 1500),
         {w(211, 1500)},
         gives(0, std::uint16_t{1500})},
        {"laserExposureLimit_lower_any_non_zero_set_writes",
         call_limit(&C::laserExposureLimit, 2, 0, 40),
         {w(212, 40)},
         gives(0, std::uint16_t{40})},
        {"laserExposureLimit_other_selector_reads_the_exposure",
         call_limit(&C::laserExposureLimit, read, 7, 0),
         {r(162)},
         gives(0, std::uint16_t{800}),
         {{162, 800}}},
        {"laserExposureLimit_read_low_16_bits",
         call_limit(&C::laserExposureLimit, read, 1, 0),
         {r(211)},
         gives(0, std::uint16_t{0x2345}),
         {{211, 0x12345}}},
        {"laserPowerLimit_upper",
         call_limit(&C::laserPowerLimit, write, 1, 50),
         {w(175, limit_counts_50_percent)},
         gives(0, std::uint16_t{50})},
        {"laserPowerLimit_lower",
         call_limit(&C::laserPowerLimit, write, 0, 49),
         {w(174, limit_counts_49_percent)},
         gives(0, std::uint16_t{49})},
        // 15073 / 30146.1 = 0.49999: the scale reads 49.
        {"laserPowerLimit_read_upper",
         call_limit(&C::laserPowerLimit, read, 1, 0),
         {r(175)},
         gives(0, std::uint16_t{49}),
         {{175, limit_counts_50_percent}}},
        {"laserPowerLimit_other_selector_reads_the_power",
         call_limit(&C::laserPowerLimit, read, -1, 0),
         {r(158)},
         gives(0, std::uint16_t{48}),
         {{158, limit_counts_49_percent}}},
        {"powerConsumptionMode_write_true",
         call(&C::powerConsumptionMode, write, true),
         {w(199, 1)},
         gives(0, true)},
        {"powerConsumptionMode_read",
         call(&C::powerConsumptionMode, read, false),
         {r(199)},
         gives(0, true),
         {{199, 1}}},
        {"transparency_write_true_sends_3",
         call(&C::transparency, write, true),
         {w(304, 3), w(303, 1)},
         gives(0, true)},
        {"transparency_write_false",
         call(&C::transparency, write, false),
         {w(304, 0), w(303, 1)},
         gives(0, false)},
        {"transparency_read",
         call(&C::transparency, read, false),
         {r(304)},
         gives(0, true),
         {{304, 3}}},
    };
}

// Register 291 holds both reversals and is written read-modify-write. Bit 0 is left-right, so 2
// becomes 3. Bit 1 is up-down, so 3 becomes 1. Filters read the low 16 bits (0x10005 is 5).
// invalidDataMode 0xFF reads as -1. netAddress selectors 0, 1 and 2 use 167, 169 and 168, and any
// other selector is refused with no traffic.
std::vector<wrapper_case> processing_and_network_cases() {
    using C = LinelaserClient;
    return {
        {"filterXAverage_write",
         call(&C::filterXAverage, write, std::uint16_t{300}),
         {w(187, 300)},
         gives(0, std::uint16_t{300})},
        {"filterXAverage_read_low_16_bits",
         call(&C::filterXAverage, read, std::uint16_t{0}),
         {r(187)},
         gives(0, std::uint16_t{5}),
         {{187, 0x10005}}},
        {"filterXMedian_write",
         call(&C::filterXMedian, write, std::uint16_t{7}),
         {w(186, 7)},
         gives(0, std::uint16_t{7})},
        {"filterYAverage_write",
         call(&C::filterYAverage, write, std::uint16_t{64}),
         {w(193, 64)},
         gives(0, std::uint16_t{64})},
        {"filterYMedian_write",
         call(&C::filterYMedian, write, std::uint16_t{9}),
         {w(192, 9)},
         gives(0, std::uint16_t{9})},
        {"invalidDataCounts_write",
         call_counts(write, 250, 200),
         {w(190, 250), w(191, 200)},
         {0, counts_text(250, 200)}},
        // Only the low byte of each count travels: 300 is 0x12C.
        {"invalidDataCounts_write_low_bytes",
         call_counts(write, 300, 1),
         {w(190, 0x2C), w(191, 1)},
         {0, counts_text(300, 1)}},
        {"invalidDataCounts_read_zero_extended",
         call_counts(read, 0, 0),
         {r(190), r(191)},
         {0, counts_text(250, 200)},
         {{190, 250}, {191, 200}}},
        {"invalidDataMode_write", call(&C::invalidDataMode, write, 2), {w(185, 2)}, gives(0, 2)},
        {"invalidDataMode_read_sign_extended",
         call(&C::invalidDataMode, read, 0),
         {r(185)},
         gives(0, -1),
         {{185, 0xFF}}},
        {"reversalLeftRight_write_true",
         call(&C::reversalLeftRight, write, true),
         {r(291), w(291, 3)},
         gives(0, true),
         {{291, 2}}},
        {"reversalLeftRight_read",
         call(&C::reversalLeftRight, read, false),
         {r(291)},
         gives(0, true),
         {{291, 1}}},
        {"reversalUpDown_write_false",
         call(&C::reversalUpDown, write, false),
         {r(291), w(291, 1)},
         gives(0, false),
         {{291, 3}}},
        {"reversalUpDown_read",
         call(&C::reversalUpDown, read, false),
         {r(291)},
         gives(0, true),
         {{291, 2}}},
        // The sensor packs the dotted numbers most significant first; 170 := 1 applies them,
        // once for the address item and once more for item 7.
        {"netAddress_write_address",
         call_net(write, 0, lan_address),
         {w(167, 0xC0A8010A), w(170, 1), w(170, 1)},
         gives(0, lan_address)},
        {"netAddress_write_mask",
         call_net(write, 1, lan_mask),
         {w(169, 0xFFFFFF00), w(170, 1), w(170, 1)},
         gives(0, lan_mask)},
        {"netAddress_write_gateway",
         call_net(write, 2, lan_gateway),
         {w(168, 0xC0A801FE), w(170, 1), w(170, 1)},
         gives(0, lan_gateway)},
        {"netAddress_selector_3_is_refused",
         call_net(write, 3, lan_address),
         {},
         gives(refused, lan_address)},
        {"netAddress_selector_minus_1_is_refused",
         call_net(read, -1, lan_address),
         {},
         gives(refused, lan_address)},
        {"netAddress_failed_address_is_not_applied",
         call_net(write, 0, lan_address),
         {w(167, 0xC0A8010A)},
         gives(malformed, lan_address),
         {},
         failing(write_command, 167)},
        {"netAddress_read",
         call_net(read, 0, {}),
         {r(167)},
         gives(0, address_bytes{10, 0, 0, 2}),
         {{167, 0x0A000002}}},
    };
}

// Every case on an address of its own.
std::vector<wrapper_case> all_cases() {
    // The groups are joined in a fixed order, so each case always gets the same address part.
    std::vector<wrapper_case> cases;
    for (auto group :
         {trigger_encoder_batch_cases(), imaging_cases(), processing_and_network_cases()})
        cases.insert(cases.end(), group.begin(), group.end());
    // Address parts count from 1, one per case. They must stay at 149 or below, since 150 onwards
    // belongs to the register access tests.
    for (std::size_t i = 0; i < cases.size(); ++i)
        cases[i].address = accessor_test_address(static_cast<int>(i) + 1);
    return cases;
}

// gtest builds the test names from the case names. These must therefore be unique and consist only
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, SettingWrappers, testing::ValuesIn(all_cases()),
                         [](const testing::TestParamInfo<wrapper_case>& info) {
                             return info.param.name;
                         });

// Rebuilds the table and checks that its count, and with it the highest address part, stays within
// 1 to 149.
TEST(SettingWrapperTable, FitsItsAddressBlock) { EXPECT_LE(all_cases().size(), 149u); }

}  // namespace
