// The sensor's calibration table on the wire: 2048 columns of 10 polynomial coefficients as
// big-endian doubles, either in one body (coefficient-major: run j holds coefficient j of
// every column) or in 256-byte blocks of 32 doubles in flat wire order.
#pragma once

#include <cstddef>
#include <vector>

struct calibration_body {
    static constexpr std::size_t columns = 2048;
    static constexpr std::size_t coefficients = 10;
    static constexpr std::size_t table_size = columns * coefficients * 8;  // 163,840 bytes
    static constexpr std::size_t block_values = 32;
    static constexpr std::size_t block_size = block_values * 8;  // 256 bytes

    using table = std::vector<std::vector<double>>;

    // False, leaving `out` untouched, unless the body is exactly table_size bytes; row k of
    // the result holds coefficient j of column k at index j.
    static bool decode_table(const unsigned char* data, std::size_t size, table& out);
    // The 256-byte payload of one block: values[0..31], each most significant byte first.
    static std::vector<unsigned char> encode_block(const double* values);
    // Appends the 32 doubles of one block body; false for a body that is not 256 bytes.
    static bool append_block(const unsigned char* data, std::size_t size, std::vector<double>& out);
};
