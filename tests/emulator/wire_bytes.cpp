/*
 * Appends integers, doubles and text to a byte vector and reads them back from raw pointers, in
 * either byte order. Doubles go through their 64-bit pattern, copied into an integer and shifted
 * out byte by byte, so the host's byte order never changes the output. The readers take no length:
 * each needs 4 or 8 readable bytes at data.
 */
#include "emulator/wire_bytes.h"

#include <cstring>

namespace emulator {

void put_u16_be(bytes& out, std::uint16_t value) {
    // For 0x1234 this pushes 0x12, then 0x34.
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

void put_u32_be(bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void put_u32_le(bytes& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// memcpy between equally sized objects copies the bits without the undefined behaviour of a
// pointer cast.
static std::uint64_t bits_of(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

static double double_of(std::uint64_t bits) {
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void put_f64_le(bytes& out, double value) {
    const std::uint64_t bits = bits_of(value);
    for (int shift = 0; shift < 64; shift += 8)
        out.push_back(static_cast<std::uint8_t>(bits >> shift));
}

void put_f64_be(bytes& out, double value) {
    const std::uint64_t bits = bits_of(value);
    for (int shift = 56; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(bits >> shift));
}

void put_text(bytes& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

void put_padded(bytes& out, std::string_view text, std::size_t size, std::uint8_t fill) {
    // substr caps the kept text at size, so a longer text is cut; "abc" with size 5 gives a, b, c
    // and two fill bytes.
    const std::string_view kept = text.substr(0, size);
    put_text(out, kept);
    out.insert(out.end(), size - kept.size(), fill);
}

std::uint32_t get_u32_be(const std::uint8_t* data) {
    return std::uint32_t{data[0]} << 24 | std::uint32_t{data[1]} << 16 |
           std::uint32_t{data[2]} << 8 | data[3];
}

std::uint32_t get_u32_le(const std::uint8_t* data) {
    return std::uint32_t{data[3]} << 24 | std::uint32_t{data[2]} << 16 |
           std::uint32_t{data[1]} << 8 | data[0];
}

double get_f64_le(const std::uint8_t* data) {
    std::uint64_t bits = 0;
    // Starts from the last byte, so it ends up the most significant.
    for (int i = 7; i >= 0; --i) bits = bits << 8 | data[i];
    return double_of(bits);
}

double get_f64_be(const std::uint8_t* data) {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = bits << 8 | data[i];
    return double_of(bits);
}

}  // namespace emulator
