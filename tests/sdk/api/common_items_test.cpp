/*
 * Checks category-2 setting items, written and read through setting_exchange cases that are run
 * against the emulated sensor. Each case gives the item, the caller's buffer, the frames the
 * sensor must see, the expected result and the buffer afterwards, with optional register presets
 * and injected faults. The items convert values between the caller's units and register units: a
 * tick count, a plain copy, a pair of writes, and a delay stored times 1000. Unknown items and
 * 3-byte buffers must be refused before any frame is sent.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "opened_device.h"
#include "support/setting_exchange.h"

namespace {

using setting_exchange::address;
using setting_exchange::failing;
using setting_exchange::le;
using setting_exchange::malformed;
using setting_exchange::r;
using setting_exchange::read_item;
using setting_exchange::refused;
using setting_exchange::run_all;
using setting_exchange::setting_case;
using setting_exchange::w;
using setting_exchange::write_item;

// Category 2 with 0 in the middle field; a later case shows that the middle field does not change
// which register is written.
TRQ5_TARGET_SETTING common_item(std::uint8_t item) { return address(2, 0, item); }

// Writes convert the value for the sensor and leave the caller's buffer as it was.
TEST(CommonItems, WritesConvertTheValue) {
    // Item 7 gives ticks by truncating division that never goes below one: 100 and 119 ns give 5,
    // while 0 and 19 ns give 1.
    const std::vector<setting_case> cases = {
        {"encoder input 0 ns is one tick",
         write_item,
         common_item(7),
         le(0),
         {w(146, 1)},
         0,
         le(0)},
        {"encoder input 19 ns is one tick",
         write_item,
         common_item(7),
         le(19),
         {w(146, 1)},
         0,
         le(19)},
        {"encoder input 100 ns is 5 ticks",
         write_item,
         common_item(7),
         le(100),
         {w(146, 5)},
         0,
         le(100)},
        {"encoder input 119 ns truncates to 5 ticks",
         write_item,
         common_item(7),
         le(119),
         {w(146, 5)},
         0,
         le(119)},
        {"terminal input time", write_item, common_item(8), le(250), {w(205, 250)}, 0, le(250)},
        {"batch content sets the intensity section too",
         write_item,
         common_item(11),
         le(1),
         {w(318, 1), w(233, 1)},
         0,
         le(1)},
        {"batch content ignores a failed first write",
         write_item,
         common_item(11),
         le(1),
         {w(318, 1), w(233, 1)},
         0,
         le(1),
         {},
         {},
         failing(write_command, 318)},
        {"batch content reports a failed second write",
         write_item,
         common_item(11),
         le(0),
         {w(318, 0), w(233, 0)},
         malformed,
         le(0),
         {},
         {},
         failing(write_command, 233)},
        {"batch start time-out 3", write_item, common_item(32), le(3), {w(310, 3000)}, 0, le(3)},
        {"batch start time-out 0", write_item, common_item(32), le(0), {w(310, 0)}, 0, le(0)},
        {"batch start time-out past 32 bits is refused unsent",
         write_item,
         common_item(32),
         le(4294968),  // 4294968000 would wrap to 704
         {},
         TRQ5_ERR_OUT_OF_RANGE,
         le(4294968)},
        {"the category is not read",
         write_item,
         address(2, 5, 8),
         le(250),
         {w(205, 250)},
         0,
         le(250)},
    };
    run_all(cases, "127.0.8.4");
}

TEST(CommonItems, ReadsConvertTheRegister) {
    // A tick count of 5 reads back as 100 ns, and 3999 in register 310 reads back as 3, since the
    // division truncates.
    const std::vector<setting_case> cases = {
        {"encoder input time", read_item, common_item(7), le(0), {r(146)}, 0, le(100), {{146, 5}}},
        {"a failed encoder read leaves the buffer",
         read_item,
         common_item(7),
         le(77),
         {r(146)},
         malformed,
         le(77),
         {{146, 5}},
         {},
         failing(read_command, 146)},
        {"terminal input time", read_item, common_item(8), le(0), {r(205)}, 0, le(40), {{205, 40}}},
        {"batch content", read_item, common_item(11), le(0), {r(318)}, 0, le(1), {{318, 1}}},
        {"batch start time-out truncates",
         read_item,
         common_item(32),
         le(0),
         {r(310)},
         0,
         le(3),
         {{310, 3999}}},
        {"a failed time-out read leaves the buffer",
         read_item,
         common_item(32),
         le(77),
         {r(310)},
         malformed,
         le(77),
         {{310, 3999}},
         {},
         failing(read_command, 310)},
    };
    run_all(cases, "127.0.8.5");
}

// Register 310 holds the delay times 1000 in 32 bits: every delay that fits is written and read
// back through the kit's entry points, a longer one is refused and the register keeps its value.
TEST(CommonItems, BatchStartTimeOutIsWrittenOnlyWhenItFitsItsRegister) {
    constexpr std::uint32_t held = 7000;  // what register 310 holds before each write
    const struct {
        std::uint32_t ms;
        int result;
        std::uint32_t register_after;
    } cases[] = {
        {0, TRQ5_OK, 0},
        {1, TRQ5_OK, 1000},
        {4294967, TRQ5_OK, 4294967000u},
        {4294968, TRQ5_ERR_OUT_OF_RANGE, held},
        {99999999, TRQ5_ERR_OUT_OF_RANGE, held},
    };
    opened_device link("127.0.8.17");
    link.open_quietly();
    const TRQ5_TARGET_SETTING item = common_item(32);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ms);
        // Presetting the register before each write shows whether a refused write left it alone.
        link.sensor.state().set_register(310, held);
        std::uint32_t value = c.ms;
        EXPECT_EQ(TRQ5_SetSetting(link.id, 1, item, &value, sizeof value, nullptr), c.result);
        EXPECT_EQ(link.sensor.state().get_register(310), c.register_after);
        std::uint32_t read_back = 0;
        ASSERT_EQ(TRQ5_GetSetting(link.id, 1, item, &read_back, sizeof read_back), TRQ5_OK);
        // The read divides by 1000, so 4294967000 comes back as 4294967 and the preset 7000 as 7.
        EXPECT_EQ(read_back, c.register_after / 1000);
    }
}

TEST(CommonItems, RefusedRequestsSendNothing) {
    // Items 6, 9 and 33, and buffers of three bytes, are refused with no frame sent and the buffer
    // left as it was.
    const std::vector<setting_case> cases = {
        {"item 6", write_item, common_item(6), le(1), {}, refused, le(1)},
        {"item 6 read", read_item, common_item(6), le(1), {}, refused, le(1)},
        {"item 9", write_item, common_item(9), le(1), {}, refused, le(1)},
        {"item 33", read_item, common_item(33), le(1), {}, refused, le(1)},
        {"3-byte value", write_item, common_item(8), {1, 0, 0}, {}, refused, {1, 0, 0}},
        {"3-byte read", read_item, common_item(32), {1, 0, 0}, {}, refused, {1, 0, 0}},
    };
    run_all(cases, "127.0.8.6");
}

}  // namespace
