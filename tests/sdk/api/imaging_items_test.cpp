/*
 * Checks how the kit reads and writes the imaging setting items through setting_exchange, each
 * case giving an item address and the value bytes. It also gives the exact frames expected on the
 * wire, the result code and the bytes left in the caller's buffer. A case may also seed registers
 * on the emulated sensor and in the kit's settings image, and make one command on one register
 * fail. Several writes run a shared exposure sequence that exposure_frames builds: the exposure, a
 * refreshed sampling period, a split over multiple exposures and a synchronisation period. run_all
 * plays a list of cases against an emulator at the given address.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "support/setting_exchange.h"

namespace {

using setting_exchange::address;
using setting_exchange::bytes;
using setting_exchange::failing;
using setting_exchange::le;
using setting_exchange::malformed;
using setting_exchange::r;
using setting_exchange::read_item;
using setting_exchange::refused;
using setting_exchange::run_all;
using setting_exchange::sensor_link;
using setting_exchange::setting_case;
using setting_exchange::then;
using setting_exchange::w;
using setting_exchange::write_item;

// Items in this file are addressed with type 16 and 1 plus the item number; one case shows that
// type 30 reaches the same registers.
TRQ5_TARGET_SETTING imaging_item(std::uint8_t item) { return address(16, 1, item); }

// The exposure writer's frames: the exposure, the reads that refresh the frame-rate limit, a
// longer sampling period when one is due, the split over multiple exposures and the
// synchronisation period.
std::vector<setting_exchange::frame> exposure_frames(std::uint32_t exposure_us,
                                                     std::vector<setting_exchange::frame> period,
                                                     std::vector<setting_exchange::frame> split,
                                                     std::uint32_t sync_period) {
    std::vector<setting_exchange::frame> frames =
        then({w(162, exposure_us), r(289), r(144)}, period);
    frames = then(then(frames, {r(238)}), split);
    return then(frames, {r(206), w(260, sync_period)});
}

// The five shares go to registers 261 through 265 in order; unused slots are expected as 2.
std::vector<setting_exchange::frame> split_writes(std::array<std::uint32_t, 5> shares) {
    std::vector<setting_exchange::frame> frames;
    for (std::size_t i = 0; i < shares.size(); ++i)
        frames.push_back(w(261 + static_cast<std::uint32_t>(i), shares[i]));
    return frames;
}

// 1024 rows allow at most 4077 frames per second, a period of 245.3 µs.
const std::map<std::uint32_t, std::uint32_t> rows_1024 = {{11, 1024}};
// Synchronised frames need twice the exposure and 8 µs more.
const std::map<std::uint32_t, std::uint32_t> synchronised_1024 = {{11, 1024}, {206, 2}};
// A sampling period that no exposure below 100 ms has to lengthen, one exposure, no
// synchronisation.
const std::map<std::uint32_t, std::uint32_t> quiet_sensor = {
    {144, 100000}, {238, 1}, {206, 0}, {289, 0}, {162, 100}};

// Copies the base map and lets entries of more replace or add registers, so one sensor setup can
// vary in a single register.
std::map<std::uint32_t, std::uint32_t> with(std::map<std::uint32_t, std::uint32_t> registers,
                                            const std::map<std::uint32_t, std::uint32_t>& more) {
    for (const auto& [reg, value] : more) registers[reg] = value;
    return registers;
}

// The exposure 100 µs of `quiet_sensor` written again.
const std::vector<setting_exchange::frame> renewed_exposure =
    then({r(162)}, exposure_frames(100, {}, {}, 0));

TEST(ImagingItems, ExposureLengthensThePeriodAndSplitsTheExposure) {
    // The split shares are 15/85 % for 2 exposures, 10/20/70 for 3, 5/10/25/60 for 4 and
    // 3/6/12/24/55 for 5, truncated and never below 2. So 25 µs over 2 gives 3.75 -> 3 and 21.25
    // -> 21, and 10 µs over 5 gives 2, 2, 2, 2, 5. With 6 exposures nothing is split. A failed
    // split write is passed over, while a failed count read skips the split but still writes 260.
    const std::vector<setting_case> cases = {
        // 1000 µs + 4 + 4 = 1008 µs a frame: 992 Hz, so at least 1000000 / 992 = 1008 µs.
        {"1000 us lengthens a 500 us period", write_item, imaging_item(33), le(1000),
         exposure_frames(1000, {w(144, 1008)}, {}, 0), 0, le(1000),
         with(quiet_sensor, {{144, 500}}), rows_1024},
        {"1000 us keeps a 2000 us period", write_item, imaging_item(33), le(1000),
         exposure_frames(1000, {}, {}, 0), 0, le(1000), with(quiet_sensor, {{144, 2000}}),
         rows_1024},
        // Synchronised: 2 x 1000 + 8 + 4 = 2012 µs, 497 Hz, 1000000 / 497 = 2012 µs.
        {"synchronised 1000 us", write_item, imaging_item(33), le(1000),
         exposure_frames(1000, {w(144, 2012)}, {}, 2012), 0, le(1000),
         with(quiet_sensor, {{144, 1000}, {206, 2}}), synchronised_1024},
        {"a second of exposure leaves no period to enforce", write_item, imaging_item(33),
         le(1000000), exposure_frames(1000000, {}, {}, 0), 0, le(1000000),
         with(quiet_sensor, {{144, 1000}, {206, 2}}), synchronised_1024},
        {"1000 us over 2 exposures", write_item, imaging_item(33), le(1000),
         exposure_frames(1000, {}, split_writes({150, 850, 2, 2, 2}), 0), 0, le(1000),
         with(quiet_sensor, {{238, 2}}), rows_1024},
        {"1000 us over 3 exposures", write_item, imaging_item(33), le(1000),
         exposure_frames(1000, {}, split_writes({100, 200, 700, 2, 2}), 0), 0, le(1000),
         with(quiet_sensor, {{238, 3}}), rows_1024},
        {"1000 us over 4 exposures", write_item, imaging_item(33), le(1000),
         exposure_frames(1000, {}, split_writes({50, 100, 250, 600, 2}), 0), 0, le(1000),
         with(quiet_sensor, {{238, 4}}), rows_1024},
        {"1000 us over 5 exposures", write_item, imaging_item(33), le(1000),
         exposure_frames(1000, {}, split_writes({30, 60, 120, 240, 550}), 0), 0, le(1000),
         with(quiet_sensor, {{238, 5}}), rows_1024},
        {"25 us over 2 exposures", write_item, imaging_item(33), le(25),
         exposure_frames(25, {}, split_writes({3, 21, 2, 2, 2}), 0), 0, le(25),
         with(quiet_sensor, {{238, 2}}), rows_1024},
        {"no share below 2 us", write_item, imaging_item(33), le(10),
         exposure_frames(10, {}, split_writes({2, 2, 2, 2, 5}), 0), 0, le(10),
         with(quiet_sensor, {{238, 5}}), rows_1024},
        // 2^24 + 1 µs becomes 2^24 in single precision: 0.85 x 16777216 = 14260633.6.
        {"the exposure is split in single precision", write_item, imaging_item(33), le(16777217),
         exposure_frames(16777217, {}, split_writes({2516582, 14260633, 2, 2, 2}), 0), 0,
         le(16777217), with(quiet_sensor, {{238, 2}}), rows_1024},
        {"6 exposures are not split", write_item, imaging_item(33), le(1000),
         exposure_frames(1000, {}, {}, 0), 0, le(1000), with(quiet_sensor, {{238, 6}}), rows_1024},
        {"failed split writes are ignored", write_item, imaging_item(33), le(1000),
         exposure_frames(1000, {}, split_writes({100, 200, 700, 2, 2}), 0), 0, le(1000),
         with(quiet_sensor, {{238, 3}}), rows_1024, failing(write_command, 262)},
        {"a failed count read skips the split", write_item, imaging_item(33), le(1000),
         exposure_frames(1000, {}, {}, 0), 0, le(1000), with(quiet_sensor, {{238, 3}}), rows_1024,
         failing(read_command, 238)},
        {"a failed period read ends it",
         write_item,
         imaging_item(33),
         le(1000),
         {w(162, 1000), r(289), r(144)},
         malformed,
         le(1000),
         quiet_sensor,
         rows_1024,
         failing(read_command, 144)},
        {"a failed exposure write ends it",
         write_item,
         imaging_item(33),
         le(1000),
         {w(162, 1000)},
         malformed,
         le(1000),
         quiet_sensor,
         rows_1024,
         failing(write_command, 162)},
        {"type 30 reaches the same registers", write_item, address(30, 1, 33), le(1000),
         exposure_frames(1000, {}, {}, 0), 0, le(1000), quiet_sensor, rows_1024},
    };
    run_all(cases, "127.0.8.20");
}

// Steps 0 to 16 store the index in 286 and then run the full exposure sequence with the
// microseconds from steps_us. Step 17, beyond the table, is stored with no exposure, and a refused
// 286 stops before any exposure is written.
TEST(ImagingItems, ExposureStepsSetTheirExposure) {
    const std::array<std::uint32_t, 17> steps_us = {2,   5,   10,  25,  50,  100, 150,  200, 300,
                                                    400, 500, 600, 700, 800, 900, 1000, 2000};
    std::vector<setting_case> cases;
    for (std::uint32_t step = 0; step < steps_us.size(); ++step)
        cases.push_back({"step " + std::to_string(step), write_item, imaging_item(6), le(step),
                         then({w(286, step)}, exposure_frames(steps_us[step], {}, {}, 0)), 0,
                         le(step), quiet_sensor, rows_1024});
    cases.push_back({"step 17 is stored without an exposure",
                     write_item,
                     imaging_item(6),
                     le(17),
                     {w(286, 17)},
                     0,
                     le(17),
                     quiet_sensor});
    cases.push_back({"a refused step sets no exposure",
                     write_item,
                     imaging_item(6),
                     le(3),
                     {w(286, 3)},
                     malformed,
                     le(3),
                     quiet_sensor,
                     {},
                     failing(write_command, 286)});
    run_all(cases, "127.0.8.21");
}

// The limit before and after the row count changes: 128 rows and 100 µs take 108 µs a frame
// (9259 Hz), 1024 rows 249.3 µs (4011 Hz, so 249 µs), 512 rows 133.2 µs (7506 Hz).
TEST(ImagingItems, MeasuringRangeLengthensThePeriodWhenTheLimitDrops) {
    // In the second map the kit's settings image supplies the row count and the 100 µs exposure;
    // none of them are read from the sensor.
    const std::map<std::uint32_t, std::uint32_t> rows_128 = {{11, 128}, {162, 100}};
    const std::map<std::uint32_t, std::uint32_t> rows_1024_image = {{11, 1024}, {162, 100}};
    // Indexes 0 to 3 select 1024, 512, 256 and 128 rows, and index 4 gives 4103 with no frame
    // sent. Only the change that lowers the frame-rate limit writes a period to 144, going from
    // 128 to 1024 rows. A read maps the row count back to its index and passes a count outside the
    // table through raw, as 300 shows. A failed read leaves 0 in the buffer.
    const std::vector<setting_case> cases = {
        {"1024 rows after 128",
         write_item,
         imaging_item(3),
         le(0),
         {w(11, 1024), w(144, 249)},
         0,
         le(0),
         {},
         rows_128},
        {"512 rows after 1024",
         write_item,
         imaging_item(3),
         le(1),
         {w(11, 512)},
         0,
         le(1),
         {},
         rows_1024_image},
        {"256 rows",
         write_item,
         imaging_item(3),
         le(2),
         {w(11, 256)},
         0,
         le(2),
         {},
         rows_1024_image},
        {"128 rows after 1024",
         write_item,
         imaging_item(3),
         le(3),
         {w(11, 128)},
         0,
         le(3),
         {},
         rows_1024_image},
        {"index 4", write_item, imaging_item(3), le(4), {}, 4103, le(4), {}, rows_1024_image},
        {"a refused row count ends it",
         write_item,
         imaging_item(3),
         le(0),
         {w(11, 1024)},
         malformed,
         le(0),
         {},
         rows_128,
         failing(write_command, 11)},
        {"read 256 rows", read_item, imaging_item(3), le(77), {r(11)}, 0, le(2), {{11, 256}}},
        {"read 1024 rows", read_item, imaging_item(3), le(77), {r(11)}, 0, le(0), {{11, 1024}}},
        {"read rows outside the table",
         read_item,
         imaging_item(3),
         le(77),
         {r(11)},
         0,
         le(300),
         {{11, 300}}},
        {"a failed read answers 0",
         read_item,
         imaging_item(3),
         le(77),
         {r(11)},
         malformed,
         le(0),
         {{11, 256}},
         {},
         failing(read_command, 11)},
    };
    run_all(cases, "127.0.8.22");
}

TEST(ImagingItems, HdrLevelsSetTheirGainThenRenewTheExposure) {
    // The gain for each HDR level 1 to 9; level 0 turns HDR off and writes 0 to every register.
    const std::array<std::uint32_t, 10> gains = {0, 4, 8, 16, 32, 64, 96, 128, 192, 256};
    // Turning HDR off writes 165 = 0 without reading it first and zeroes 288, 235 and 236, then
    // rewrites the exposure.
    std::vector<setting_case> cases = {
        {"off", write_item, imaging_item(5), le(0),
         then({w(165, 0), w(288, 0), w(235, 0), w(236, 0)}, renewed_exposure), 0, le(0),
         with(quiet_sensor, {{165, 1}}), rows_1024},
    };
    // Each level reads 165 and, finding 0, turns it on. It then stores the level in 288, twice the
    // level in 235 and the level's gain in 236, before the exposure is written again.
    for (std::uint32_t level = 1; level < gains.size(); ++level)
        cases.push_back(
            {"level " + std::to_string(level), write_item, imaging_item(5), le(level),
             then({r(165), w(165, 1), w(288, level), w(235, 2 * level), w(236, gains[level])},
                  renewed_exposure),
             0, le(level), with(quiet_sensor, {{165, 0}}), rows_1024});
    // Level 12 is outside the gain table, so 235 and 236 get 0, and 165 already reads 1 and is not
    // written. The byte 0xFF is taken as level -1 and stored as 0xFFFFFFFF, showing the first byte
    // is read as a signed value. A failed read of 165 ends the write before anything is stored.
    const std::vector<setting_case> more = {
        {"level 12 has no gain; HDR already on", write_item, imaging_item(5), le(12),
         then({r(165), w(288, 12), w(235, 0), w(236, 0)}, renewed_exposure), 0, le(12),
         with(quiet_sensor, {{165, 1}}), rows_1024},
        {"level -1 is stored sign-extended",
         write_item,
         imaging_item(5),
         {0xFF, 0, 0, 0},
         then({r(165), w(288, 0xFFFFFFFF), w(235, 0), w(236, 0)}, renewed_exposure),
         0,
         {0xFF, 0, 0, 0},
         with(quiet_sensor, {{165, 1}}),
         rows_1024},
        {"a failed HDR read ends it",
         write_item,
         imaging_item(5),
         le(2),
         {r(165)},
         malformed,
         le(2),
         quiet_sensor,
         rows_1024,
         failing(read_command, 165)},
        {"read", read_item, imaging_item(5), le(0), {r(288)}, 0, le(4), {{288, 4}}},
    };
    cases.insert(cases.end(), more.begin(), more.end());
    run_all(cases, "127.0.8.23");
}

TEST(ImagingItems, ImagingModeSetsTheExposureCountAndFrames) {
    // Composite mode (1) reads 238 and 149. With both 0 it writes 238 = 1 and 221 = 3, and with
    // 238 = 4 and 149 = 1 it keeps 4 and writes 221 = 1. Standard mode and mode -1 write 238 = 1
    // and 221 = 0 without reading 149. Mode 2 is refused after the count read. In every accepted
    // case the mode goes to 289, where a read also takes it from.
    const std::vector<setting_case> cases = {
        {"composite with no exposures outside batch mode",
         write_item,
         imaging_item(7),
         le(1),
         {r(238), r(149), w(238, 1), w(221, 3), w(289, 1)},
         0,
         le(1),
         {{238, 0}, {149, 0}}},
        {"composite keeps 4 exposures in batch mode",
         write_item,
         imaging_item(7),
         le(1),
         {r(238), r(149), w(238, 4), w(221, 1), w(289, 1)},
         0,
         le(1),
         {{238, 4}, {149, 1}}},
        {"standard",
         write_item,
         imaging_item(7),
         le(0),
         {r(238), w(238, 1), w(221, 0), w(289, 0)},
         0,
         le(0),
         {{238, 4}}},
        {"mode -1 counts as standard, stored sign-extended",
         write_item,
         imaging_item(7),
         {0xFF, 0, 0, 0},
         {r(238), w(238, 1), w(221, 0), w(289, 0xFFFFFFFF)},
         0,
         {0xFF, 0, 0, 0},
         {{238, 4}}},
        {"optimised is refused", write_item, imaging_item(7), le(2), {r(238)}, refused, le(2)},
        {"a failed count write ends it",
         write_item,
         imaging_item(7),
         le(0),
         {r(238), w(238, 1)},
         malformed,
         le(0),
         {},
         {},
         failing(write_command, 238)},
        {"read", read_item, imaging_item(7), le(0), {r(289)}, 0, le(1), {{289, 1}}},
    };
    run_all(cases, "127.0.8.24");
}

TEST(ImagingItems, PeakDetectionTables) {
    // Sensitivity index to threshold; a write puts the same threshold into 150, 298 and 307.
    const std::array<std::uint32_t, 7> thresholds = {130, 110, 90, 70, 50, 30, 20};
    std::vector<setting_case> cases;
    for (std::uint8_t index = 0; index < thresholds.size(); ++index) {
        const std::uint32_t t = thresholds[index];
        cases.push_back({"sensitivity " + std::to_string(index),
                         write_item,
                         imaging_item(15),
                         le(index),
                         {w(150, t), w(298, t), w(307, t)},
                         0,
                         le(index)});
        // A read maps 150 back to its index and writes only the first byte, so the 9s in bytes 1
        // to 3 stay untouched.
        cases.push_back({"sensitivity read " + std::to_string(index),
                         read_item,
                         imaging_item(15),
                         {9, 9, 9, 9},
                         {r(150)},
                         0,
                         {index, 9, 9, 9},
                         {{150, t}}});
    }
    // Index, code written to 152 and to 308.
    const std::array<std::array<std::uint32_t, 3>, 4> selections = {
        {{0, 2, 2}, {1, 0, 0}, {2, 1, 1}, {3, 2, 3}}};
    for (const auto& [index, first, second] : selections)
        cases.push_back({"selection " + std::to_string(index),
                         write_item,
                         imaging_item(17),
                         le(index),
                         {w(152, first), w(308, second)},
                         0,
                         le(index)});
    // Indexes 7 for sensitivity and 4 for selection are refused without traffic, and a failed
    // write to 152 is passed over so 308 is still written. A selection read stops after 308 when
    // it holds 3. Otherwise it also reads 152 and maps 2 to index 0 and 1 to index 2. Code 0 with
    // 152 = 9 returns 9. A failed second read leaves the buffer as it was.
    const std::vector<setting_case> more = {
        {"sensitivity outside the table reads raw",
         read_item,
         imaging_item(15),
         {9, 9, 9, 9},
         {r(150)},
         0,
         {44, 9, 9, 9},  // 300, low byte
         {{150, 300}}},
        {"sensitivity 7", write_item, imaging_item(15), le(7), {}, refused, le(7)},
        {"selection 4", write_item, imaging_item(17), le(4), {}, refused, le(4)},
        {"selection ignores a failed first write",
         write_item,
         imaging_item(17),
         le(1),
         {w(152, 0), w(308, 0)},
         0,
         le(1),
         {},
         {},
         failing(write_command, 152)},
        {"selection read of code 3",
         read_item,
         imaging_item(17),
         le(9),
         {r(308)},
         0,
         le(3),
         {{308, 3}, {152, 2}}},
        {"selection read of code 2",
         read_item,
         imaging_item(17),
         le(9),
         {r(308), r(152)},
         0,
         le(0),
         {{308, 2}, {152, 2}}},
        {"selection read of code 1",
         read_item,
         imaging_item(17),
         le(9),
         {r(308), r(152)},
         0,
         le(2),
         {{308, 1}, {152, 1}}},
        {"selection read outside the table",
         read_item,
         imaging_item(17),
         le(77),
         {r(308), r(152)},
         0,
         le(9),
         {{308, 0}, {152, 9}}},
        {"selection read fails with its second read",
         read_item,
         imaging_item(17),
         le(77),
         {r(308), r(152)},
         malformed,
         le(77),
         {{308, 0}, {152, 0}},
         {},
         failing(read_command, 152)},
    };
    cases.insert(cases.end(), more.begin(), more.end());
    run_all(cases, "127.0.8.25");
}

TEST(ImagingItems, LightAreaCoversTheSpanWithAWindow) {
    // Packs start and end as two little-endian 16-bit values, the layout the item uses in both
    // directions.
    auto area = [](std::uint16_t start, std::uint16_t end) {
        return bytes{static_cast<std::uint8_t>(start), static_cast<std::uint8_t>(start >> 8),
                     static_cast<std::uint8_t>(end), static_cast<std::uint8_t>(end >> 8)};
    };
    // 223 gets the start and 224 a window length in place of the end. The cases fit the smallest
    // of 32, 64, 128, ..., 2048 not below the span: 300 -> 512, 64 -> 64, 65 -> 128, 10 -> 32 and
    // 5000 -> 2048. An end before the start also gets 32. A read returns start and window, so 100
    // and 512 come back, and a failed second read leaves the buffer unchanged.
    const std::vector<setting_case> cases = {
        {"span 300",
         write_item,
         imaging_item(14),
         area(100, 400),
         {w(223, 100), w(224, 512)},
         0,
         area(100, 400)},
        {"span 64",
         write_item,
         imaging_item(14),
         area(0, 64),
         {w(223, 0), w(224, 64)},
         0,
         area(0, 64)},
        {"span 65",
         write_item,
         imaging_item(14),
         area(0, 65),
         {w(223, 0), w(224, 128)},
         0,
         area(0, 65)},
        {"span 10",
         write_item,
         imaging_item(14),
         area(500, 510),
         {w(223, 500), w(224, 32)},
         0,
         area(500, 510)},
        {"end before start",
         write_item,
         imaging_item(14),
         area(500, 10),
         {w(223, 500), w(224, 32)},
         0,
         area(500, 10)},
        {"span 5000",
         write_item,
         imaging_item(14),
         area(0, 5000),
         {w(223, 0), w(224, 2048)},
         0,
         area(0, 5000)},
        {"read",
         read_item,
         imaging_item(14),
         le(0),
         {r(223), r(224)},
         0,
         area(100, 512),
         {{223, 100}, {224, 512}}},
        {"a failed second read leaves the buffer",
         read_item,
         imaging_item(14),
         le(0),
         {r(223), r(224)},
         malformed,
         le(0),
         {{223, 100}, {224, 512}},
         {},
         failing(read_command, 224)},
    };
    run_all(cases, "127.0.8.26");
}

TEST(ImagingItems, PlainRegisters) {
    struct plain_item {
        std::uint8_t item;
        std::uint32_t reg;
        // Whether a failed read writes 0 into the caller's buffer; for the other items the 77
        // placed there survives.
        bool read_failure_answers_zero;
    };
    // Item numbers and the single register each one writes and reads directly.
    const std::vector<plain_item> items = {{9, 238, false}, {16, 183, false}, {32, 161, false},
                                           {35, 211, true}, {36, 212, true},  {37, 199, true}};
    std::vector<setting_case> cases;
    for (const plain_item& p : items) {
        const std::string name = "item " + std::to_string(p.item);
        cases.push_back(
            {name, write_item, imaging_item(p.item), le(600), {w(p.reg, 600)}, 0, le(600)});
        cases.push_back({name + " read",
                         read_item,
                         imaging_item(p.item),
                         le(0),
                         {r(p.reg)},
                         0,
                         le(9),
                         {{p.reg, 9}}});
        cases.push_back({name + " failed read",
                         read_item,
                         imaging_item(p.item),
                         le(77),
                         {r(p.reg)},
                         malformed,
                         p.read_failure_answers_zero ? le(0) : le(77),
                         {},
                         {},
                         failing(read_command, p.reg)});
    }
    // Item 38 writes its value to 304 and then 1 to 303, still writing 303 when 304 fails. A read
    // gives 3 when 304 holds 3 and 0 otherwise, a failed read included. Items 10 and 2 succeed
    // with no traffic and leave the buffer as given.
    const std::vector<setting_case> more = {
        {"transparent objects on",
         write_item,
         imaging_item(38),
         le(3),
         {w(304, 3), w(303, 1)},
         0,
         le(3)},
        {"transparent objects ignore a failed first write",
         write_item,
         imaging_item(38),
         le(0),
         {w(304, 0), w(303, 1)},
         0,
         le(0),
         {},
         {},
         failing(write_command, 304)},
        {"transparent objects read on",
         read_item,
         imaging_item(38),
         le(9),
         {r(304)},
         0,
         le(3),
         {{304, 3}}},
        {"transparent objects read other",
         read_item,
         imaging_item(38),
         le(9),
         {r(304)},
         0,
         le(0),
         {{304, 1}}},
        {"transparent objects failed read",
         read_item,
         imaging_item(38),
         le(9),
         {r(304)},
         malformed,
         le(0),
         {{304, 3}},
         {},
         failing(read_command, 304)},
        {"item 10 is accepted and does nothing", write_item, imaging_item(10), le(5), {}, 0, le(5)},
        {"item 10 read", read_item, imaging_item(10), le(5), {}, 0, le(5)},
        {"item 2 read", read_item, imaging_item(2), le(5), {}, 0, le(5)},
    };
    cases.insert(cases.end(), more.begin(), more.end());
    run_all(cases, "127.0.8.27");
}

// Four-byte values of another size are refused instead of being written as 0.
TEST(ImagingItems, RefusedRequestsSendNothing) {
    const bytes two = {3, 0};
    const bytes five = {3, 0, 0, 0, 0};
    std::vector<setting_case> cases;
    // Each of these items takes exactly four bytes on write; 2 or 5 bytes are refused before any
    // frame and the buffer is left as it was.
    for (std::uint8_t item :
         {2, 3, 5, 6, 7, 9, 12, 13, 14, 15, 16, 17, 32, 33, 34, 35, 36, 37, 38}) {
        const std::string name = "item " + std::to_string(item);
        cases.push_back({name + " 2 bytes", write_item, imaging_item(item), two, {}, refused, two});
        cases.push_back(
            {name + " 5 bytes", write_item, imaging_item(item), five, {}, refused, five});
    }
    // Numbers with no item behind them are refused even with a valid four-byte value.
    for (std::uint8_t item : {0, 1, 4, 8, 18, 31, 39})
        cases.push_back({"item " + std::to_string(item),
                         write_item,
                         imaging_item(item),
                         le(1),
                         {},
                         refused,
                         le(1)});
    for (std::uint8_t item : {3, 5, 7, 14, 15, 16, 33})
        cases.push_back({"item " + std::to_string(item) + " 5-byte read",
                         read_item,
                         imaging_item(item),
                         five,
                         {},
                         refused,
                         five});
    // A read with a buffer shorter than four bytes is refused the same way as one that is too
    // long.
    cases.push_back(
        {"3-byte read", read_item, imaging_item(32), {1, 0, 0}, {}, refused, {1, 0, 0}});
    run_all(cases, "127.0.8.28");
}

TEST(ImagingItems, PointsPerProfileIsKeptInTheKit) {
    sensor_link link("127.0.8.29");
    ASSERT_TRUE(link.open());
    // Code 1 gives 3072, 0 gives 4096, 2 gives 2048 and 3 gives 1024 points, and 4 and 255 fall
    // back to 4096. The cases run in this order so that each expected count differs from the one
    // left by the previous case.
    for (const auto& [code, points] : std::vector<std::pair<std::uint8_t, int>>{
             {1, 3072}, {0, 4096}, {2, 2048}, {4, 4096}, {3, 1024}, {255, 4096}}) {
        SCOPED_TRACE(int{code});
        bytes value = {code, 0, 0, 0};
        EXPECT_EQ(link.cmd.ops.set_setting(1, imaging_item(2), value.data(), 4), 0);
        EXPECT_EQ(link.cmd.ops.points_per_profile, points);
    }
    // The whole item lives in the kit: no frame reaches the sensor for any of the codes.
    EXPECT_TRUE(link.sensor.traffic().empty());
}

}  // namespace
