/*
 * Checks category-1 setting items, the sensor's network address, mask and gateway, through
 * setting_exchange cases run against the emulated sensor. A four-byte address is packed most
 * significant byte first into its register, and then 170 := 1 applies it. If the first write
 * fails, the apply is never sent. Reads unpack the register into the caller's bytes. Unknown
 * items, reading the apply item and three-byte buffers are refused with no frame sent.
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

// Category 1 with 0 in the middle field; a case below shows that the middle field does not change
// the register.
TRQ5_TARGET_SETTING device_item(std::uint8_t item) { return address(1, 0, item); }

// Address bytes are most significant first; 170 := 1 applies them.
TEST(DeviceItems, WritesPackTheAddressThenApplyIt) {
    const bytes address_bytes = {10, 0, 0, 2};
    const bytes mask_bytes = {255, 255, 254, 0};
    const bytes gateway_bytes = {192, 168, 1, 254};
    // Address, mask and gateway go to 167, 169 and 168 and are each followed by the apply; item 7
    // sends only the apply.
    const std::vector<setting_case> cases = {
        {"address 10.0.0.2",
         write_item,
         device_item(4),
         address_bytes,
         {w(167, 0x0A000002), w(170, 1)},
         0,
         address_bytes},
        {"mask 255.255.254.0",
         write_item,
         device_item(5),
         mask_bytes,
         {w(169, 0xFFFFFE00), w(170, 1)},
         0,
         mask_bytes},
        {"gateway 192.168.1.254",
         write_item,
         device_item(6),
         gateway_bytes,
         {w(168, 0xC0A801FE), w(170, 1)},
         0,
         gateway_bytes},
        {"apply alone", write_item, device_item(7), gateway_bytes, {w(170, 1)}, 0, gateway_bytes},
        {"the category is not read",
         write_item,
         address(1, 9, 4),
         address_bytes,
         {w(167, 0x0A000002), w(170, 1)},
         0,
         address_bytes},
        {"a refused address is not applied",
         write_item,
         device_item(4),
         address_bytes,
         {w(167, 0x0A000002)},
         malformed,
         address_bytes,
         {},
         {},
         failing(write_command, 167)},
        {"a failed apply is reported",
         write_item,
         device_item(6),
         gateway_bytes,
         {w(168, 0xC0A801FE), w(170, 1)},
         malformed,
         gateway_bytes,
         {},
         {},
         failing(write_command, 170)},
    };
    run_all(cases, "127.0.8.1");
}

TEST(DeviceItems, ReadsUnpackTheRegister) {
    const std::vector<setting_case> cases = {
        {"address",
         read_item,
         device_item(4),
         le(0),
         {r(167)},
         0,
         {10, 0, 0, 2},
         {{167, 0x0A000002}}},
        {"mask",
         read_item,
         device_item(5),
         le(0),
         {r(169)},
         0,
         {255, 255, 254, 0},
         {{169, 0xFFFFFE00}}},
        {"gateway",
         read_item,
         device_item(6),
         le(0),
         {r(168)},
         0,
         {192, 168, 1, 254},
         {{168, 0xC0A801FE}}},
        {"a silent sensor leaves 0.0.0.0",
         read_item,
         device_item(5),
         {1, 2, 3, 4},
         {r(169)},
         timed_out,
         {0, 0, 0, 0},
         {{169, 0xFFFFFE00}},
         {},
         setting_exchange::fault_on(emulator::fault_kind::no_reply, read_command, 169)},
    };
    run_all(cases, "127.0.8.2");
}

TEST(DeviceItems, RefusedRequestsSendNothing) {
    const bytes four = {10, 0, 0, 2};
    // Item 7 can only be written, items 3 and 8 are unknown, and every item needs four bytes.
    const std::vector<setting_case> cases = {
        {"apply is not readable", read_item, device_item(7), four, {}, refused, four},
        {"item 8", write_item, device_item(8), four, {}, refused, four},
        {"item 3", write_item, device_item(3), four, {}, refused, four},
        {"3-byte address", write_item, device_item(4), {10, 0, 0}, {}, refused, {10, 0, 0}},
        {"3-byte apply", write_item, device_item(7), {1, 0, 0}, {}, refused, {1, 0, 0}},
        {"3-byte read", read_item, device_item(4), {1, 2, 3}, {}, refused, {1, 2, 3}},
    };
    run_all(cases, "127.0.8.3");
}

}  // namespace
