// Batch headers and batch blocks written byte by byte, the way the sensor sends them, so tests
// and benchmarks feed the kit's parsers without going through the kit's own encoders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace batch_wire {

using bytes = std::vector<unsigned char>;

// Appends the low `size` bytes of value, most significant first, and drops any higher bits; 0x0102
// with size 2 gives 01 02.
inline void put_be(bytes& out, std::uint64_t value, int size) {
    for (int i = size - 1; i >= 0; --i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// Appends the same bytes least significant first, so 0x0102 with size 2 gives 02 01.
inline void put_le(bytes& out, std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

struct header_fields {
    std::uint32_t current_batch_no = 0;
    std::uint16_t current_batch_profiles = 0;
    std::uint32_t oldest_batch_no = 0;
    std::uint16_t oldest_batch_profiles = 0;
    std::uint32_t batch_no = 0;
    std::uint16_t batch_profiles = 0;
    std::uint16_t top_profile_no = 0;
    std::uint16_t profile_count = 0;
    std::uint8_t reserved = 0;
    std::uint8_t committed = 0;
    std::uint8_t has_intensity = 0;
    std::uint16_t point_count = 0;
    std::uint16_t warning_count = 0;
};

// Writes the fields in declaration order, each big-endian at its width: 4+2+4+2+4+2+2+2+1+1+1+2+2
// makes a 29-byte header.
inline bytes header(const header_fields& h) {
    bytes out;
    put_be(out, h.current_batch_no, 4);
    put_be(out, h.current_batch_profiles, 2);
    put_be(out, h.oldest_batch_no, 4);
    put_be(out, h.oldest_batch_profiles, 2);
    put_be(out, h.batch_no, 4);
    put_be(out, h.batch_profiles, 2);
    put_be(out, h.top_profile_no, 2);
    put_be(out, h.profile_count, 2);
    put_be(out, h.reserved, 1);
    put_be(out, h.committed, 1);
    put_be(out, h.has_intensity, 1);
    put_be(out, h.point_count, 2);
    put_be(out, h.warning_count, 2);
    return out;
}

// The default profile holds this many zero peaks and zero intensity bytes.
constexpr std::size_t columns = 2048;

struct profile {
    std::vector<std::uint32_t> peaks = std::vector<std::uint32_t>(columns, 0);
    std::vector<unsigned char> intensity = std::vector<unsigned char>(columns, 0);
    std::uint32_t word0 = 0;
    std::uint32_t word1 = 0;
    std::uint32_t encoder = 0;
    std::uint64_t timestamp = 0;
};

// The 1024-byte information block: the record's fields little-endian, the time stamp's high
// half first, the rest filled with a pattern nobody should read.
inline void put_info_block(bytes& out, const profile& p) {
    put_le(out, p.word0, 4);
    put_le(out, p.word1, 4);
    put_le(out, p.encoder, 4);
    // A time stamp of 0x0000000100000002 writes 1 and then 2, each as four little-endian bytes.
    put_le(out, p.timestamp >> 32, 4);
    put_le(out, p.timestamp & 0xFFFFFFFFu, 4);
    // The five fields fill 20 bytes, so 1004 filler bytes bring the block to 1024.
    for (int i = 20; i < 1024; ++i) out.push_back(0xA5);
}

// A record of default width takes 8+8192+2048+1024+8 = 11280 bytes with intensities and 9232
// without.
inline void put_record(bytes& out, const profile& p, bool with_intensity) {
    for (int i = 0; i < 8; ++i) out.push_back(0xEE);
    for (std::uint32_t peak : p.peaks) put_le(out, peak, 4);
    if (with_intensity) out.insert(out.end(), p.intensity.begin(), p.intensity.end());
    put_info_block(out, p);
    for (int i = 0; i < 8; ++i) out.push_back(0xEE);
}

inline bytes block(const std::vector<profile>& profiles, bool with_intensity) {
    static const char lead_in[] = "MESSTA,OK,beg\r\n";
    static const char terminator[] = "MESSTP,OK,end\r\n";
    // The 15 leaves out the string's closing null, so no null byte goes on the wire; with no
    // profiles the block is only these 15 bytes and the 15 of the terminator.
    bytes out(lead_in, lead_in + 15);
    for (const profile& p : profiles) put_record(out, p, with_intensity);
    out.insert(out.end(), terminator, terminator + 15);
    return out;
}

}  // namespace batch_wire
