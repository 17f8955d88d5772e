// Byte encoding of the sensor's side: big-endian frames and headers, little-endian records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace emulator {

using bytes = std::vector<std::uint8_t>;

void put_u16_be(bytes& out, std::uint16_t value);
void put_u32_be(bytes& out, std::uint32_t value);
void put_u32_le(bytes& out, std::uint32_t value);
void put_f64_le(bytes& out, double value);
// Most significant byte first, as calibration doubles travel.
void put_f64_be(bytes& out, double value);
void put_text(bytes& out, std::string_view text);
// The text cut or padded with `fill` to exactly `size` bytes.
void put_padded(bytes& out, std::string_view text, std::size_t size, std::uint8_t fill);

std::uint32_t get_u32_be(const std::uint8_t* data);
std::uint32_t get_u32_le(const std::uint8_t* data);
double get_f64_le(const std::uint8_t* data);
double get_f64_be(const std::uint8_t* data);

}  // namespace emulator
