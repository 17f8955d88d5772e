// The sensor's mask areas: one shape per 16-byte record, 16 records in the 256-byte block that
// travels whole in both directions. On the wire every column is 8 more than on the camera
// image page, which shows the image without its first 8 columns.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct ShapeRecord {
    std::uint16_t type = 0;  // 0 empty slot, 1 rectangle, 2 triangle; 1 to 9 are kept
    std::uint16_t x1 = 0;
    std::uint16_t y1 = 0;
    std::uint16_t x2 = 0;
    std::uint16_t y2 = 0;
    std::uint16_t x3 = 0;
    std::uint16_t y3 = 0;
    std::uint16_t reserved = 0;

    bool operator==(const ShapeRecord& other) const;
};

constexpr int shapeRecordSize = 16;
constexpr int ignoreAreaBlockSize = 256;
constexpr int ignoreAreaSlots = ignoreAreaBlockSize / shapeRecordSize;
using IgnoreAreaBlock = std::array<unsigned char, ignoreAreaBlockSize>;

// Copies the record into / out of slot `index` of a block of `length` bytes, little-endian:
// 0, or 2 with nothing copied for a short block or an index outside it.
int putShape(int index, unsigned char* buffer, int length, const ShapeRecord& record);
int getShape(int index, const unsigned char* buffer, int length, ShapeRecord& record);

// The panel's list as the sensor takes it: columns + 8, slots after the last shape zero, shapes
// beyond the 16th left out.
IgnoreAreaBlock encodeIgnoreAreas(const std::vector<ShapeRecord>& shapes);
// Every slot of types 1 to 9 in slot order, columns - 8 (modulo 2^16).
std::vector<ShapeRecord> decodeIgnoreAreas(const IgnoreAreaBlock& block);
