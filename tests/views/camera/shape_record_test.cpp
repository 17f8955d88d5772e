// The mask-area block: records little-endian, columns + 8 on the wire, the scan that keeps
// types 1 to 9 wherever they lie, and the slot checks.
#include "views/camera/shape_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "mask_slot_bytes.h"

namespace {

using mask_slot_bytes::slot;
using mask_slot_bytes::wire;

// Starts from a value-initialised block and has the helper write each (slot index, wire bytes)
// pair into its slot; slots not listed keep their initial bytes.
IgnoreAreaBlock ignore_block_with(const std::vector<std::pair<int, wire>>& filled) {
    return mask_slot_bytes::with_slots(IgnoreAreaBlock{}, filled);
}

// Slot i is the 16 bytes starting at byte 16 * i, so slot 1 is bytes 16 to 31.
wire slot_of(const IgnoreAreaBlock& block, int index) {
    return wire(block.begin() + 16 * index, block.begin() + 16 * index + 16);
}

TEST(IgnoreAreaBlock, SendingAddsEightToEveryColumnAndZeroesTheRest) {
    // Fields 1, 3 and 5 are columns and gain 8 in 16 bits: 65531 + 8 = 65539 wraps to 3, 65535
    // goes to 7, and the zero in field 5 is sent as 8.
    const struct {
        const char* name;
        ShapeRecord shape;
        wire sent;
    } cases[] = {
        {"rectangle at column 100",
         {1, 100, 20, 300, 40, 0, 0, 0},
         slot({1, 108, 20, 308, 40, 8, 0, 0})},
        {"type 5 keeps its fields", {5, 1, 2, 3, 4, 5, 6, 7}, slot({5, 9, 2, 11, 4, 13, 6, 7})},
        {"column 65531 wraps to 3",
         {2, 65531, 1, 65535, 2, 0, 3, 0},
         slot({2, 3, 1, 7, 2, 8, 3, 0})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Two copies fill slots 0 and 1; bytes 32 onward, slots 2 to 15, must stay zero.
        const IgnoreAreaBlock block = encodeIgnoreAreas({c.shape, c.shape});
        EXPECT_EQ(slot_of(block, 0), c.sent);
        EXPECT_EQ(slot_of(block, 1), c.sent);
        EXPECT_TRUE(
            std::all_of(block.begin() + 32, block.end(), [](std::uint8_t b) { return b == 0; }));
    }
    // Beyond the 16th shape nothing is sent.
    const IgnoreAreaBlock full = encodeIgnoreAreas(std::vector<ShapeRecord>(17, cases[0].shape));
    // Slot 15 is the last slot and holds the 16th copy.
    EXPECT_EQ(slot_of(full, 15), cases[0].sent);
}

TEST(IgnoreAreaBlock, ReceivingSubtractsEightAndKeepsTypesOneToNineWhereverTheyLie) {
    const IgnoreAreaBlock block = ignore_block_with({
        {0, slot({1, 108, 20, 3, 40, 0, 0, 0})},
        {2, slot({10, 50, 50, 50, 50, 0, 0, 0})},  // type 10: skipped
        {5, slot({5, 9, 2, 11, 4, 13, 6, 7})},
        {9, slot({0, 99, 99, 99, 99, 0, 0, 0})},  // empty slot
    });
    const std::vector<ShapeRecord> shapes = decodeIgnoreAreas(block);
    // Only slots 0 and 5 yield shapes, and they come back in slot order.
    ASSERT_EQ(shapes.size(), 2u);
    // Slot 0's column 3 and zero field 5 come back as 3 - 8 = 65531 and 0 - 8 = 65528, wrapping in
    // 16 bits.
    EXPECT_EQ(shapes[0], (ShapeRecord{1, 100, 20, 65531, 40, 65528, 0, 0}));
    EXPECT_EQ(shapes[1], (ShapeRecord{5, 1, 2, 3, 4, 5, 6, 7}));
    // And back unchanged.
    EXPECT_EQ(slot_of(encodeIgnoreAreas(shapes), 1), slot({5, 9, 2, 11, 4, 13, 6, 7}));
}

TEST(IgnoreAreaBlock, PutAndGetRefuseABadIndexOrAShortBuffer) {
    const ShapeRecord shape{1, 2, 3, 4, 5, 6, 7, 8};
    // Indexes 16 and -1 lie outside the 16 slots; lengths 15 and 31 are one byte short of the 16
    // and 32 bytes that slots 0 and 1 need.
    const struct {
        int index;
        int length;
    } refused[] = {{16, 256}, {-1, 256}, {0, 15}, {1, 31}};
    for (const auto& c : refused) {
        SCOPED_TRACE("index " + std::to_string(c.index) + ", length " + std::to_string(c.length));
        // Prefilled with 0xEE so that any write by a refused call would show.
        std::vector<std::uint8_t> buffer(512, 0xEE);
        EXPECT_EQ(putShape(c.index, buffer.data(), c.length, shape), 2);
        EXPECT_TRUE(
            std::all_of(buffer.begin(), buffer.end(), [](std::uint8_t b) { return b == 0xEE; }));
        // The nines show whether a refused get leaves its output untouched.
        ShapeRecord out{9, 9, 9, 9, 9, 9, 9, 9};
        EXPECT_EQ(getShape(c.index, buffer.data(), c.length, out), 2);
        EXPECT_EQ(out, (ShapeRecord{9, 9, 9, 9, 9, 9, 9, 9}));
    }
    std::vector<std::uint8_t> buffer(32, 0);
    ASSERT_EQ(putShape(1, buffer.data(), 32, shape), 0);
    // putShape writes the fields as given, without the +8 that encodeIgnoreAreas adds to the
    // columns.
    EXPECT_EQ(wire(buffer.begin() + 16, buffer.end()), slot({1, 2, 3, 4, 5, 6, 7, 8}));
    ShapeRecord out;
    ASSERT_EQ(getShape(1, buffer.data(), 32, out), 0);
    EXPECT_EQ(out, shape);
}

}  // namespace
