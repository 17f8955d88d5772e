/*
 * Checks two byte layouts. An 82-byte little-endian image of the sensor's laser_model record is
 * built by hand, copied into tr_laser_reg::laser_model and read back field by field. A default
 * record is compared with the expected bytes one by one. TRQ5_2_EXTEND is filled by field name in
 * C, and the resulting bytes are checked at fixed offsets and widths, so the C view of the header
 * and the stored layout cannot drift apart.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "corvane/laser_model.h"
#include "corvane/trq5_extend.h"

// Defined in trq5_extend_from_c.c; C linkage lets this C++ file call it by its unmangled name.
extern "C" void trq5_extend_fill_from_c(TRQ5_2_EXTEND* block);

namespace {

// Writes the low byte first, so put_le(w, 68, 80000, 4) stores 80 38 01 00.
void put_le(std::vector<unsigned char>& bytes, std::size_t offset, std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}

// Rebuilds the value from the highest byte down. A 4-byte value is sign-extended through int32_t,
// so F9 FF FF FF reads as -7, while 1-byte values stay unsigned.
std::int64_t get_le(const unsigned char* bytes, std::size_t offset, int size) {
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[offset + i];
    if (size == 4) return static_cast<std::int32_t>(value);
    return static_cast<std::int64_t>(value);
}

// memcpy takes the double's bit pattern without aliasing the object, so put_le can write it as
// eight little-endian bytes.
std::uint64_t double_bits(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST(LaserModelRecord, DecodesTheSensorsLittleEndianBytes) {
    // Layout: tag at 0, head model at 4 to 19, model name at 20 to 35, four doubles at 36 to 67,
    // three int32 at 68 to 79, and CR LF at 80 and 81.
    std::vector<unsigned char> wire(82, 0);
    std::memcpy(wire.data(), "TR-H", 4);
    std::memcpy(wire.data() + 4, "HEAD-0123456789A", 16);
    std::memcpy(wire.data() + 20, "MODEL-X", 7);
    put_le(wire, 36, double_bits(1.5e-6), 8);
    put_le(wire, 44, double_bits(-0.25), 8);
    put_le(wire, 52, double_bits(12.0), 8);
    put_le(wire, 60, double_bits(3.5), 8);
    put_le(wire, 68, 80000, 4);
    // -20000 is written as its two's-complement 32-bit pattern and read back through the signed
    // z_min.
    put_le(wire, 72, static_cast<std::uint32_t>(-20000), 4);
    put_le(wire, 76, 120000, 4);
    wire[80] = 0x0D;
    wire[81] = 0x0A;

    tr_laser_reg::laser_model record;
    std::memcpy(&record, wire.data(), sizeof record);
    // head_model fills all 16 bytes with no terminator, so it is read with an explicit length.
    EXPECT_EQ(std::string(record.head_model, 16), "HEAD-0123456789A");
    // STREQ is safe here only because the zero-filled wire leaves a terminator after "MODEL-X"
    // inside the field.
    EXPECT_STREQ(record.model_name, "MODEL-X");
    // Packed fields are read by value: a reference to them may be misaligned.
    EXPECT_EQ(double{record.x_a}, 1.5e-6);
    EXPECT_EQ(double{record.x_b}, -0.25);
    EXPECT_EQ(double{record.x_c}, 12.0);
    EXPECT_EQ(double{record.gap_slope}, 3.5);
    EXPECT_EQ(std::int32_t{record.z_max}, 80000);
    EXPECT_EQ(std::int32_t{record.z_min}, -20000);
    EXPECT_EQ(std::int32_t{record.z_ref}, 120000);
}

TEST(LaserModelRecord, DefaultHoldsTagAndLineEndOnly) {
    const tr_laser_reg::laser_model record;
    unsigned char bytes[82];
    std::memcpy(bytes, &record, sizeof bytes);
    for (std::size_t i = 0; i < sizeof bytes; ++i) {
        unsigned char expected = 0;
        if (i < 4) expected = static_cast<unsigned char>("TR-H"[i]);
        if (i == 80) expected = 0x0D;
        if (i == 81) expected = 0x0A;
        EXPECT_EQ(bytes[i], expected) << "byte " << i;
    }
}

TEST(ExtendBlock, CViewMatchesTheStoredByteLayout) {
    TRQ5_2_EXTEND block{};
    trq5_extend_fill_from_c(&block);
    unsigned char bytes[sizeof(TRQ5_2_EXTEND)];
    std::memcpy(bytes, &block, sizeof bytes);
    const struct {
        std::size_t offset;
        int size;
        std::int64_t value;
    } fields[] = {
        {0, 1, 1},        {4, 4, 2},   {8, 4, 10},  {12, 4, 500},
        {16, 4, 3},       {20, 4, 40}, {24, 4, -7}, {16404, 4, 0x01020304},
        {16408, 4, 4096},
    };
    for (const auto& f : fields) {
        EXPECT_EQ(get_le(bytes, f.offset, f.size), f.value) << "offset " << f.offset;
    }
}

}  // namespace
