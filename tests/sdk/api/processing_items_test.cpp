/*
 * Tests how the processing items under 16 and 2 map onto sensor registers. Plain items pass the
 * value straight to one register. The two reversal items change one bit of 291 by reading it
 * first. Item 14 splits its first two bytes across 190 and 191. Each test builds setting_case
 * lists for run_all on its own loopback address; a case gives the request, the expected frames,
 * the result, the buffer afterwards, and optional register contents and an injected fault.
 */
#include <gtest/gtest.h>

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
using setting_exchange::setting_case;
using setting_exchange::timed_out;
using setting_exchange::w;
using setting_exchange::write_item;

// Every item here is built under 16 and 2; the type-30 case builds its address directly.
TRQ5_TARGET_SETTING processing_item(std::uint8_t item) { return address(16, 2, item); }

TEST(ProcessingItems, PlainRegistersTakeTheValueAsItStands) {
    struct plain_item {
        std::uint8_t item;
        std::uint32_t reg;
    };
    // Item and register numbers do not follow each other; for example, item 12 is register 192 and
    // item 2 is register 285.
    const std::vector<plain_item> items = {{2, 285},  {5, 185},  {10, 186},
                                           {11, 187}, {12, 192}, {13, 193}};
    std::vector<setting_case> cases;
    // Each item gets a write of 600 and a read where the sensor holds 9, so the read proves the
    // buffer's zero was replaced.
    for (const plain_item& p : items) {
        const std::string name = "item " + std::to_string(p.item);
        cases.push_back(
            {name, write_item, processing_item(p.item), le(600), {w(p.reg, 600)}, 0, le(600)});
        cases.push_back({name + " read",
                         read_item,
                         processing_item(p.item),
                         le(0),
                         {r(p.reg)},
                         0,
                         le(9),
                         {{p.reg, 9}}});
    }
    // Address type 30 with item 11 writes the same register 187 as type 16 does.
    cases.push_back({"type 30 reaches the same register",
                     write_item,
                     address(30, 2, 11),
                     le(3),
                     {w(187, 3)},
                     0,
                     le(3)});
    // A failed read returns malformed and leaves 77 in place.
    cases.push_back({"a failed read leaves the buffer",
                     read_item,
                     processing_item(12),
                     le(77),
                     {r(192)},
                     malformed,
                     le(77),
                     {},
                     {},
                     failing(read_command, 192)});
    run_all(cases, "127.0.8.10");
}

// Register 291: bit 0 left-right, bit 1 up-down.
TEST(ProcessingItems, ReversalChangesOnlyItsBit) {
    // Only a byte-0 value of 1 means on: 2 counts as off, and in {1, 1, 0, 0} only the first byte
    // is used. Setting a bit ORs it into what was read, for example 2 becomes 3 and 0xF0 becomes
    // 0xF1. Reads put one bit into byte 0 and leave bytes 1 to 3 at 9. A silent sensor returns
    // timed_out with 0 in byte 0, even though 291 holds 3.
    const std::vector<setting_case> cases = {
        {"left-right on",
         write_item,
         processing_item(6),
         le(1),
         {r(291), w(291, 3)},
         0,
         le(1),
         {{291, 2}}},
        {"left-right off keeps up-down",
         write_item,
         processing_item(6),
         le(0),
         {r(291), w(291, 2)},
         0,
         le(0),
         {{291, 7}}},
        {"up-down off keeps left-right",
         write_item,
         processing_item(7),
         le(0),
         {r(291), w(291, 1)},
         0,
         le(0),
         {{291, 7}}},
        {"up-down on",
         write_item,
         processing_item(7),
         le(1),
         {r(291), w(291, 2)},
         0,
         le(1),
         {{291, 0}}},
        {"on keeps the bits above",
         write_item,
         processing_item(6),
         le(1),
         {r(291), w(291, 0xF1)},
         0,
         le(1),
         {{291, 0xF0}}},
        {"2 counts as off",
         write_item,
         processing_item(6),
         le(2),
         {r(291), w(291, 2)},
         0,
         le(2),
         {{291, 3}}},
        {"only the first byte counts",
         write_item,
         processing_item(7),
         {1, 1, 0, 0},
         {r(291), w(291, 3)},
         0,
         {1, 1, 0, 0},
         {{291, 1}}},
        {"a failed read writes nothing",
         write_item,
         processing_item(6),
         le(1),
         {r(291)},
         malformed,
         le(1),
         {},
         {},
         failing(read_command, 291)},
        {"left-right read",
         read_item,
         processing_item(6),
         {9, 9, 9, 9},
         {r(291)},
         0,
         {1, 9, 9, 9},
         {{291, 1}}},
        {"left-right read of up-down only",
         read_item,
         processing_item(6),
         {9, 9, 9, 9},
         {r(291)},
         0,
         {0, 9, 9, 9},
         {{291, 2}}},
        {"up-down read",
         read_item,
         processing_item(7),
         {9, 9, 9, 9},
         {r(291)},
         0,
         {1, 9, 9, 9},
         {{291, 2}}},
        {"a silent sensor reads as off",
         read_item,
         processing_item(7),
         {9, 9, 9, 9},
         {r(291)},
         timed_out,
         {0, 9, 9, 9},
         {{291, 3}},
         {},
         setting_exchange::fault_on(emulator::fault_kind::no_reply, read_command, 291)},
    };
    run_all(cases, "127.0.8.11");
}

// Byte 0 is the process count, byte 1 the recover count; both are unsigned.
TEST(ProcessingItems, InvalidDataCountsUseOneByteEach) {
    // 250 is written as 250, not as a negative count, and bytes 2 and 3 are ignored. A failed
    // first transfer stops before 191, so a failed first read leaves the buffer whole, while a
    // failed second read keeps byte 0, which is already filled.
    const std::vector<setting_case> cases = {
        {"3 and 250",
         write_item,
         processing_item(14),
         {3, 250, 7, 7},
         {w(190, 3), w(191, 250)},
         0,
         {3, 250, 7, 7}},
        {"a failed first write skips the second",
         write_item,
         processing_item(14),
         {3, 250, 0, 0},
         {w(190, 3)},
         malformed,
         {3, 250, 0, 0},
         {},
         {},
         failing(write_command, 190)},
        {"read",
         read_item,
         processing_item(14),
         {9, 9, 9, 9},
         {r(190), r(191)},
         0,
         {3, 250, 9, 9},
         {{190, 3}, {191, 250}}},
        {"a failed first read skips the second",
         read_item,
         processing_item(14),
         {9, 9, 9, 9},
         {r(190)},
         malformed,
         {9, 9, 9, 9},
         {{190, 3}, {191, 250}},
         {},
         failing(read_command, 190)},
        {"a failed second read keeps the first",
         read_item,
         processing_item(14),
         {9, 9, 9, 9},
         {r(190), r(191)},
         malformed,
         {3, 9, 9, 9},
         {{190, 3}, {191, 250}},
         {},
         failing(read_command, 191)},
    };
    run_all(cases, "127.0.8.12");
}

TEST(ProcessingItems, RefusedRequestsSendNothing) {
    // An 8-byte buffer is refused for plain, reversal and count items alike, and 3 bytes is
    // refused for a plain item.
    const bytes eight = {1, 0, 0, 0, 0, 0, 0, 0};
    std::vector<setting_case> cases = {
        {"8-byte write", write_item, processing_item(12), eight, {}, refused, eight},
        {"8-byte read", read_item, processing_item(12), eight, {}, refused, eight},
        {"8-byte reversal", write_item, processing_item(6), eight, {}, refused, eight},
        {"8-byte reversal read", read_item, processing_item(7), eight, {}, refused, eight},
        {"8-byte counts", write_item, processing_item(14), eight, {}, refused, eight},
        {"3-byte write", write_item, processing_item(5), {1, 0, 0}, {}, refused, {1, 0, 0}},
    };
    // These items lie between and beyond the mapped ones, so even a normal 4-byte write to them is
    // refused without a frame.
    for (std::uint8_t item : {0, 1, 3, 4, 8, 9, 15, 40})
        cases.push_back({"item " + std::to_string(item),
                         write_item,
                         processing_item(item),
                         le(1),
                         {},
                         refused,
                         le(1)});
    run_all(cases, "127.0.8.13");
}

}  // namespace
