/*
 * Tests how device_ops turns a setting address (type, category, item) plus a byte buffer into
 * register reads and writes on the sensor. Each setting_case gives a request, the frames the
 * emulator must see in order, the expected result and the buffer afterwards. A case may also carry
 * register presets, camera registers and an injected fault. run_all plays a list of cases against
 * one emulator address. The cases cover refused requests, item writes with their clamps and
 * derived values, the batch-mode sequences, failures partway through, item reads and program
 * changes.
 */
#include "sdk/api/device_ops.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "emulator/sensor_emulator.h"
#include "support/setting_exchange.h"

namespace {

using setting_exchange::address;
using setting_exchange::bytes;
using setting_exchange::le;
using setting_exchange::malformed;
using setting_exchange::r;
using setting_exchange::read_at;
using setting_exchange::read_item;
using setting_exchange::refused;
using setting_exchange::run_all;
using setting_exchange::sensor_link;
using setting_exchange::setting_case;
using setting_exchange::w;
using setting_exchange::write_at;
using setting_exchange::write_item;

// Program changes use this command rather than a register read or write.
constexpr std::uint8_t program_command = 173;
constexpr std::uint32_t program_select_field = 1;         // sub 0, one payload byte
constexpr std::uint32_t program_rewrite_field = 0x10000;  // sub 1, no payload

// Type 16, category 0 with the given item; most cases address this group.
TRQ5_TARGET_SETTING trigger_item(std::uint8_t item) { return address(16, 0, item); }

// Registers 11 = 1024 rows and 162 = 100 µs exposure allow 4011 frames per second, so the
// shortest frame period is 1000000 / 4011 = 249 µs. An exposure of a whole second allows
// none.
const std::map<std::uint32_t, std::uint32_t> fast_camera = {{11, 1024}, {162, 100}};
// An exposure of one second leaves no frame-rate limit, so the period register 260 gets 0 where
// fast_camera gives 249.
const std::map<std::uint32_t, std::uint32_t> one_second_exposure = {{11, 1024}, {162, 1000000}};

TEST(SettingTranslator, RefusedRequestsSendNothing) {
    // Every refused case expects no frame and the buffer unchanged.
    const bytes four = le(5);
    // The refused cases are write depths 0 and 3 and read depths 0, 2 and 3. So are program
    // changes to types 15 and 32, and item access with type 15, 31 or above 127, category 3 or
    // above 127, or item 0, 6, 34 or above 127. Also refused are 3-byte buffers, 5-byte buffers
    // for items 1, 2, 3 and 10, batch mode values 2 and 255, and batch points of 1 and 60001.
    const std::vector<setting_case> cases = {
        {"write at depth 0", write_at(0), trigger_item(4), four, {}, refused, four},
        {"write at depth 3", write_at(3), trigger_item(4), four, {}, refused, four},
        {"read at depth 0", read_at(0), trigger_item(4), four, {}, refused, four},
        {"read at depth 2", read_at(2), trigger_item(4), four, {}, refused, four},
        {"read at depth 3", read_at(3), trigger_item(4), four, {}, refused, four},
        {"program change to type 15", write_at(2), address(15, 0, 0), four, {}, refused, four},
        {"program change to type 32", write_at(2), address(32, 0, 0), four, {}, refused, four},
        {"item write to type 31", write_item, address(31, 0, 4), four, {}, refused, four},
        {"item write to type 15", write_item, address(15, 0, 4), four, {}, refused, four},
        {"type above 127", write_item, address(144, 0, 4), four, {}, refused, four},
        {"category 3", write_item, address(16, 3, 4), four, {}, refused, four},
        {"category above 127", read_item, address(16, 128, 4), four, {}, refused, four},
        {"item 0", write_item, trigger_item(0), four, {}, refused, four},
        {"item 6", write_item, trigger_item(6), four, {}, refused, four},
        {"item 6 read", read_item, trigger_item(6), four, {}, refused, four},
        {"item 34", write_item, trigger_item(34), four, {}, refused, four},
        {"item above 127", write_item, trigger_item(132), four, {}, refused, four},
        {"3-byte write", write_item, trigger_item(4), {1, 2, 3}, {}, refused, {1, 2, 3}},
        {"3-byte read", read_item, trigger_item(4), {1, 2, 3}, {}, refused, {1, 2, 3}},
        {"5-byte trigger mode",
         write_item,
         trigger_item(1),
         {2, 0, 0, 0, 0},
         {},
         refused,
         {2, 0, 0, 0, 0}},
        {"5-byte sampling frequency",
         write_item,
         trigger_item(2),
         {100, 0, 0, 0, 0},
         {},
         refused,
         {100, 0, 0, 0, 0}},
        {"5-byte sampling frequency read",
         read_item,
         trigger_item(2),
         {9, 9, 9, 9, 9},
         {},
         refused,
         {9, 9, 9, 9, 9}},
        {"5-byte batch mode",
         write_item,
         trigger_item(3),
         {1, 0, 0, 0, 0},
         {},
         refused,
         {1, 0, 0, 0, 0}},
        {"5-byte batch points",
         write_item,
         trigger_item(10),
         {100, 0, 0, 0, 0},
         {},
         refused,
         {100, 0, 0, 0, 0}},
        {"5-byte batch points read",
         read_item,
         trigger_item(10),
         {9, 9, 9, 9, 9},
         {},
         refused,
         {9, 9, 9, 9, 9}},
        {"batch mode 255", write_item, trigger_item(3), le(255), {}, refused, le(255)},
        {"batch mode 2", write_item, trigger_item(3), le(2), {}, refused, le(2)},
        {"one batch point", write_item, trigger_item(10), le(1), {}, refused, le(1)},
        {"60001 batch points", write_item, trigger_item(10), le(60001), {}, refused, le(60001)},
    };
    run_all(cases, "127.0.7.1");
}

TEST(SettingTranslator, NullBufferIsRefused) {
    sensor_link link("127.0.7.2");
    ASSERT_TRUE(link.open());
    // Each of these items is tried both ways with a null buffer of claimed size 4, and no frame
    // may reach the sensor.
    for (std::uint8_t item : {1, 2, 3, 4, 10, 32}) {
        EXPECT_EQ(link.cmd.ops.set_setting(1, trigger_item(item), nullptr, 4), refused);
        EXPECT_EQ(link.cmd.ops.get_setting(1, trigger_item(item), nullptr, 4), refused);
    }
    EXPECT_TRUE(link.sensor.traffic().empty());
}

TEST(SettingTranslator, ItemWritesSendTheirRegistersInOrder) {
    // A sampling frequency f becomes a period of 1000000 / f µs in register 144; for example 3000
    // gives 333. The values 0, 5 and 10 all give 100000, so anything under 10 counts as 10.
    // Trigger mode goes to 292 (1 as 0, 7 as 2). Then 287 is read, and 143 is set to 1 outside
    // batch mode, or to 0 or 2 inside it.
    const std::vector<setting_case> cases = {
        {"trigger mode 1 outside batch mode",
         write_item,
         trigger_item(1),
         le(1),
         {w(292, 0), r(287), w(143, 1)},
         0,
         le(1),
         {{287, 0}}},
        {"trigger mode 7 outside batch mode",
         write_item,
         trigger_item(1),
         le(7),
         {w(292, 2), r(287), w(143, 1)},
         0,
         le(7),
         {{287, 0}}},
        {"trigger mode 7 in batch mode",
         write_item,
         trigger_item(1),
         le(7),
         {w(292, 2), r(287), w(143, 2)},
         0,
         le(7),
         {{287, 1}}},
        {"trigger mode 1 in batch mode",
         write_item,
         trigger_item(1),
         le(1),
         {w(292, 0), r(287), w(143, 0)},
         0,
         le(1),
         {{287, 1}}},
        {"sampling frequency 0",
         write_item,
         trigger_item(2),
         le(0),
         {w(144, 100000), r(206), w(260, 0)},
         0,
         le(0)},
        {"sampling frequency 5",
         write_item,
         trigger_item(2),
         le(5),
         {w(144, 100000), r(206), w(260, 0)},
         0,
         le(5)},
        {"sampling frequency 10",
         write_item,
         trigger_item(2),
         le(10),
         {w(144, 100000), r(206), w(260, 0)},
         0,
         le(10)},
        {"sampling frequency 3000",
         write_item,
         trigger_item(2),
         le(3000),
         {w(144, 333), r(206), w(260, 0)},
         0,
         le(3000)},
        {"sampling frequency under synchronisation 2",
         write_item,
         trigger_item(2),
         le(1000),
         {w(144, 1000), r(206), w(260, 249)},
         0,
         le(1000),
         {{206, 2}},
         fast_camera},
        {"sampling frequency with no frame-rate limit",
         write_item,
         trigger_item(2),
         le(1000),
         {w(144, 1000), r(206), w(260, 0)},
         0,
         le(1000),
         {{206, 2}},
         one_second_exposure},
        {"Y interval on", write_item, trigger_item(4), le(1), {w(283, 1)}, 0, le(1)},
        {"Y interval", write_item, trigger_item(5), le(250000), {w(284, 250000)}, 0, le(250000)},
        {"encoder mode 9 is clamped to 3",
         write_item,
         trigger_item(7),
         le(9),
         {w(145, 3)},
         0,
         le(3)},
        {"encoder mode 2", write_item, trigger_item(7), le(2), {w(145, 2)}, 0, le(2)},
        {"encoder interval on 7 becomes 1",
         write_item,
         trigger_item(8),
         le(7),
         {w(282, 1)},
         0,
         le(1)},
        {"encoder interval off", write_item, trigger_item(8), le(0), {w(282, 0)}, 0, le(0)},
        {"encoder interval", write_item, trigger_item(9), le(40), {w(176, 40)}, 0, le(40)},
        {"copy-back leaves bytes beyond the value",
         write_item,
         trigger_item(7),
         {9, 0, 0, 0, 0xEE},
         {w(145, 3)},
         0,
         {3, 0, 0, 0, 0xEE}},
        {"batch points 60000",
         write_item,
         trigger_item(10),
         le(60000),
         {w(293, 60000), w(138, 60000)},
         0,
         le(60000)},
        {"batch points 2", write_item, trigger_item(10), le(2), {w(293, 2), w(138, 2)}, 0, le(2)},
        {"synchronisation mode 6 becomes 0",
         write_item,
         trigger_item(32),
         le(6),
         {w(206, 0), w(260, 0)},
         0,
         le(0)},
        {"synchronisation mode 5, the highest, is kept",
         write_item,
         trigger_item(32),
         le(5),
         {w(206, 5), w(260, 0)},
         0,
         le(5),
         {},
         fast_camera},
        {"synchronisation mode 1",
         write_item,
         trigger_item(32),
         le(1),
         {w(206, 1), w(260, 0)},
         0,
         le(1),
         {},
         fast_camera},
        {"synchronisation mode 2",
         write_item,
         trigger_item(32),
         le(2),
         {w(206, 2), w(260, 249)},
         0,
         le(2),
         {},
         fast_camera},
        {"synchronisation mode 2 with no frame-rate limit",
         write_item,
         trigger_item(32),
         le(2),
         {w(206, 2), w(260, 0)},
         0,
         le(2),
         {},
         one_second_exposure},
        {"encoder time-out", write_item, trigger_item(33), le(2500), {w(309, 2500)}, 0, le(2500)},
        {"type 30 reaches the same register",
         write_item,
         address(30, 0, 33),
         le(2500),
         {w(309, 2500)},
         0,
         le(2500)},
    };
    // Further rules in these cases: encoder mode above 3 becomes 3 and an encoder interval switch
    // of 7 becomes 1, and the adjusted value is copied back into the first four buffer bytes only.
    // Batch points go to both 293 and 138. Synchronisation modes above 5 become 0. The period in
    // 260 is 249 only for mode 2 with fast_camera, and 0 otherwise. Type 30 reaches the same
    // registers as type 16.
    run_all(cases, "127.0.7.3");
}

TEST(SettingTranslator, BatchModeSequences) {
    // Batch on reads trigger mode 292, writes five fixed registers, then reads the batch points in
    // 293 before the row count is known.
    const std::vector<setting_exchange::frame> batch_on_prefix = {
        r(292), w(208, 0), w(149, 1), w(159, 1), w(157, 10), w(194, 5), r(293)};
    // In the tail of the on sequence, 138 gets the row count and 143 a trigger derived from 292.
    // Register 233 copies what 318 held, and 287 = 1 comes last.
    auto batch_on = [&](std::uint32_t rows, std::uint32_t trigger, std::uint32_t content) {
        std::vector<setting_exchange::frame> frames = batch_on_prefix;
        for (const setting_exchange::frame& f :
             {w(138, rows), w(143, trigger), r(318), w(233, content), w(287, 1)})
            frames.push_back(f);
        return frames;
    };
    // Batch off reads 292, sets 143 to 1, reverses 149 and 208, writes 157 = 3000 and ends with
    // 287 = 0.
    const std::vector<setting_exchange::frame> batch_off = {
        r(292), w(143, 1), w(149, 0), w(208, 1), w(159, 1), w(157, 3000), w(287, 0)};
    // A batch point count of 0 or 0xFFFFFFFF gives 2 rows, 500 gives 500 and 3 gives 3. Trigger
    // mode 0 or 1 in 292 becomes 0 in 143, while 2 stays 2. Only the buffer's first byte decides
    // on or off, and the buffer is left unchanged. A failing write or read ends the sequence at
    // that frame with malformed.
    const std::vector<setting_case> cases = {
        {"on with no batch points and trigger mode 1",
         write_item,
         trigger_item(3),
         le(1),
         batch_on(2, 0, 0),
         0,
         le(1),
         {{293, 0}, {292, 1}, {318, 0}}},
        {"on with batch points of -1",
         write_item,
         trigger_item(3),
         le(1),
         batch_on(2, 0, 1),
         0,
         le(1),
         {{293, 0xFFFFFFFF}, {292, 0}, {318, 1}}},
        {"on with 500 points and trigger mode 2",
         write_item,
         trigger_item(3),
         le(1),
         batch_on(500, 2, 1),
         0,
         le(1),
         {{293, 500}, {292, 2}, {318, 1}}},
        {"only the first byte counts",
         write_item,
         trigger_item(3),
         {1, 0xFF, 0xFF, 0xFF},
         batch_on(3, 0, 0),
         0,
         {1, 0xFF, 0xFF, 0xFF},
         {{293, 3}, {292, 0}, {318, 0}}},
        {"off", write_item, trigger_item(3), le(0), batch_off, 0, le(0), {{292, 2}}},
        {"on stops at the first failing write",
         write_item,
         trigger_item(3),
         le(1),
         {r(292), w(208, 0), w(149, 1), w(159, 1)},
         malformed,
         le(1),
         {},
         {},
         setting_exchange::fault_on(emulator::fault_kind::wrong_register, write_command, 159)},
        {"off stops at a failing trigger-mode read",
         write_item,
         trigger_item(3),
         le(0),
         {r(292)},
         malformed,
         le(0),
         {},
         {},
         setting_exchange::fault_on(emulator::fault_kind::wrong_register, read_command, 292)},
    };
    run_all(cases, "127.0.7.4");
}

TEST(SettingTranslator, FailingTransactionsEndTheItem) {
    using emulator::fault_kind;
    // A failure stops the item at that frame: batch points sends no 138, an adjusted encoder mode
    // is not copied back, and trigger mode writes no 143. Synchronisation mode is the exception:
    // its own 206 write may fail and the call still writes the period and returns 0, failing only
    // when the 260 write fails. A failed sampling-frequency read writes 0 into the buffer, while a
    // failed plain read leaves the buffer as it was.
    const std::vector<setting_case> cases = {
        {"batch points: no second write after a failed first",
         write_item,
         trigger_item(10),
         le(100),
         {w(293, 100)},
         malformed,
         le(100),
         {},
         {},
         setting_exchange::fault_on(fault_kind::wrong_register, write_command, 293)},
        {"no copy-back after a failed write",
         write_item,
         trigger_item(7),
         le(9),
         {w(145, 3)},
         malformed,
         le(9),
         {},
         {},
         setting_exchange::fault_on(fault_kind::wrong_register, write_command, 145)},
        {"trigger mode stops at the batch-mode read",
         write_item,
         trigger_item(1),
         le(2),
         {w(292, 2), r(287)},
         malformed,
         le(2),
         {},
         {},
         setting_exchange::fault_on(fault_kind::wrong_register, read_command, 287)},
        {"synchronisation mode ignores its own failed write",
         write_item,
         trigger_item(32),
         le(2),
         {w(206, 2), w(260, 249)},
         0,
         le(2),
         {},
         fast_camera,
         setting_exchange::fault_on(fault_kind::wrong_register, write_command, 206)},
        {"synchronisation mode fails with the period write",
         write_item,
         trigger_item(32),
         le(1),
         {w(206, 1), w(260, 0)},
         malformed,
         le(1),
         {},
         {},
         setting_exchange::fault_on(fault_kind::wrong_register, write_command, 260)},
        {"failed sampling frequency read answers 0",
         read_item,
         trigger_item(2),
         le(77),
         {r(144)},
         malformed,
         le(0),
         {},
         {},
         setting_exchange::fault_on(fault_kind::wrong_register, read_command, 144)},
        {"failed plain read leaves the buffer",
         read_item,
         trigger_item(9),
         le(77),
         {r(176)},
         malformed,
         le(77),
         {},
         {},
         setting_exchange::fault_on(fault_kind::wrong_register, read_command, 176)},
    };
    run_all(cases, "127.0.7.5");
}

TEST(SettingTranslator, ItemReadsConvertTheirRegister) {
    // Reads return the register unchanged, except sampling frequency, which is 1000000 divided by
    // the 144 period: 333 gives 3003, and a zero period gives 1. The batch-mode read fills four
    // bytes and keeps the fifth (0xEE), although 5-byte reads of items 2 and 10 are refused.
    // Encoder time-out has no preset, so its 1000 is whatever the emulator's 309 holds.
    const std::vector<setting_case> cases = {
        {"trigger mode", read_item, trigger_item(1), le(0), {r(292)}, 0, le(2), {{292, 2}}},
        {"sampling frequency",
         read_item,
         trigger_item(2),
         le(0),
         {r(144)},
         0,
         le(3003),
         {{144, 333}}},
        {"sampling frequency of a zero period",
         read_item,
         trigger_item(2),
         le(0),
         {r(144)},
         0,
         le(1),
         {{144, 0}}},
        {"batch mode", read_item, trigger_item(3), le(0), {r(287)}, 0, le(1), {{287, 1}}},
        {"batch mode accepts a 5-byte buffer",
         read_item,
         trigger_item(3),
         {0, 0, 0, 0, 0xEE},
         {r(287)},
         0,
         {1, 0, 0, 0, 0xEE},
         {{287, 1}}},
        {"Y interval on", read_item, trigger_item(4), le(0), {r(283)}, 0, le(1), {{283, 1}}},
        {"Y interval", read_item, trigger_item(5), le(0), {r(284)}, 0, le(1234), {{284, 1234}}},
        {"encoder mode", read_item, trigger_item(7), le(0), {r(145)}, 0, le(3), {{145, 3}}},
        {"encoder interval on", read_item, trigger_item(8), le(0), {r(282)}, 0, le(1), {{282, 1}}},
        {"encoder interval", read_item, trigger_item(9), le(0), {r(176)}, 0, le(64), {{176, 64}}},
        {"batch points", read_item, trigger_item(10), le(0), {r(293)}, 0, le(800), {{293, 800}}},
        {"synchronisation mode",
         read_item,
         trigger_item(32),
         le(0),
         {r(206)},
         0,
         le(2),
         {{206, 2}}},
        {"encoder time-out", read_item, trigger_item(33), le(0), {r(309)}, 0, le(1000)},
        {"type 30 reads the same register",
         read_item,
         address(30, 0, 10),
         le(0),
         {r(293)},
         0,
         le(800),
         {{293, 800}}},
    };
    run_all(cases, "127.0.7.6");
}

TEST(SettingTranslator, ProgramChangeSelectsThenRewrites) {
    using emulator::fault_kind;
    // Neither frame depends on the type, so selecting program 5 or program 15 sends identical
    // frames.
    const setting_exchange::frame select{program_command, program_select_field, 0, 1};
    const setting_exchange::frame rewrite{program_command, program_rewrite_field, 0, 0};
    // A rewrite answered with 0 is refused. A failed select stops before the rewrite, with
    // malformed.
    const std::vector<setting_case> cases = {
        {"program 5", write_at(2), address(21, 0, 0), le(0), {select, rewrite}, 0, le(0)},
        {"type 31 selects program 15",
         write_at(2),
         address(31, 7, 9),
         le(0),
         {select, rewrite},
         0,
         le(0)},
        {"a rewrite answered with 0 is refused",
         write_at(2),
         address(16, 0, 0),
         le(0),
         {select, rewrite},
         refused,
         le(0),
         {},
         {},
         setting_exchange::fault_on(fault_kind::reply_value, program_command, program_rewrite_field,
                                    0)},
        {"a failed select sends no rewrite",
         write_at(2),
         address(16, 0, 0),
         le(0),
         {select},
         malformed,
         le(0),
         {},
         {},
         setting_exchange::fault_on(fault_kind::wrong_register, program_command,
                                    program_select_field)},
    };
    run_all(cases, "127.0.7.7");
}

TEST(SettingTranslator, ProgramChangeSelectsTypeMinus16) {
    sensor_link link("127.0.7.8");
    ASSERT_TRUE(link.open());
    bytes unused = le(0);
    // Depth 2 takes the program-change path. The emulator's active program ends up as type minus
    // 16: 25 gives 9, 31 gives 15 and 16 gives 0.
    for (const auto& [type, program] : {std::pair{25, 9}, {31, 15}, {16, 0}}) {
        SCOPED_TRACE(type);
        ASSERT_EQ(link.cmd.ops.set_setting(2, address(type, 0, 0), unused.data(), 4), 0);
        // The emulator's state is checked rather than frames, since the select frame looks the
        // same for every type.
        EXPECT_EQ(link.sensor.state().active_program(), program);
    }
}

}  // namespace
