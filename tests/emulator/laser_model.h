// The sensor's description of its head: the 82-byte record it sends with block command 176.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "emulator/wire_bytes.h"

namespace emulator {

struct laser_model {
    static constexpr std::size_t record_size = 82;

    std::array<char, 4> magic{'T', 'R', '-', 'H'};
    std::string head_model = "CV-LP2048";  // at most 16 characters travel
    std::string model_name = "CVL100";     // at most 16 characters travel
    // X of a column is (x_a d² + x_b d + x_c)(column - 1024) for the column's distance d (µm).
    double x_a = 0.0;
    double x_b = 0.0002;
    double x_c = 0.0;
    double gap_slope = 3.0;
    std::int32_t z_max = 20000;  // µm
    std::int32_t z_min = -20000;
    std::int32_t z_ref = 100000;  // height = z_ref - distance

    // Packed little-endian record ending in CR LF.
    bytes encode() const;
    // Reads a record (at least record_size bytes), e.g. one written with block command 175.
    static laser_model decode(const std::uint8_t* record);

    double column_x(double distance, int column) const;
};

}  // namespace emulator
