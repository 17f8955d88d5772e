// How the pages' values become the four bytes of a setting item (one little-endian word) and
// back. Byte 0 is the word's low byte.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

namespace settingConversions {

// The item's four bytes, byte 0 first.
using ItemBytes = std::array<std::uint8_t, 4>;

constexpr std::uint32_t wordOf(ItemBytes bytes) {
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}
constexpr ItemBytes bytesOf(std::uint32_t word) {
    return {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
            static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 24)};
}

// Lengths along the profile and the scan travel in 0.00001 mm.
constexpr double unitsPerMm = 100000.0;
// A height as the kit delivers it (signed units) in mm.
constexpr double mmOfHeight(std::int32_t units) { return units / unitsPerMm; }

// Page value to word.
constexpr std::uint32_t asIs(int value) { return static_cast<std::uint32_t>(value); }
template <typename Unsigned>
constexpr std::uint32_t zeroExtended(Unsigned value) {
    return value;
}
constexpr std::uint32_t oneOrZero(bool on) { return on ? 1 : 0; }
constexpr std::uint32_t threeOrZero(bool on) { return on ? 3 : 0; }
// The sensor knows 2 where the pages offer 1.
constexpr std::uint32_t oneBecomesTwo(int value) { return asIs(value == 1 ? 2 : value); }
// The sensor needs at least 1.
constexpr std::uint32_t zeroBecomesOne(int value) { return asIs(value == 0 ? 1 : value); }
// The nearest unit: truncation would make 0.009 mm 899.
inline int unitsOfMm(double mm) { return static_cast<int>(std::lround(mm * unitsPerMm)); }
inline std::uint32_t mmAsUnits(double mm) { return asIs(unitsOfMm(mm)); }

// Word to page value.
constexpr int whole(std::uint32_t word) { return static_cast<int>(word); }
constexpr std::uint8_t firstByte(std::uint32_t word) { return static_cast<std::uint8_t>(word); }
constexpr int firstByteZeroExtended(std::uint32_t word) { return firstByte(word); }
constexpr int firstByteSignExtended(std::uint32_t word) {
    return static_cast<std::int8_t>(firstByte(word));
}
constexpr bool firstByteIsOne(std::uint32_t word) { return firstByte(word) == 1; }
// 1 or true when byte 0 is not 0.
template <typename Flag>
constexpr Flag firstByteSet(std::uint32_t word) {
    return firstByte(word) != 0 ? 1 : 0;
}
constexpr std::uint16_t low16(std::uint32_t word) { return static_cast<std::uint16_t>(word); }
constexpr double mmOfUnits(std::uint32_t units) { return units / unitsPerMm; }

}  // namespace settingConversions
