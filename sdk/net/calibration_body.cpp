/*
 * Converts calibration coefficients between big-endian doubles on the wire and host doubles. It
 * handles the whole table at once or one 32-value block at a time.
 */
#include "sdk/net/calibration_body.h"

#include "sdk/net/byte_order.h"

bool calibration_body::decode_table(const unsigned char* data, std::size_t size, table& out) {
    if (size != table_size) return false;
    // Replaces any previous contents with 2048 rows of ten zeros before filling them.
    out.assign(columns, std::vector<double>(coefficients, 0.0));
    for (std::size_t j = 0; j < coefficients; ++j)
        for (std::size_t k = 0; k < columns; ++k)
            out[k][j] = byte_order::read_double_be(data + 8 * (j * columns + k));
    return true;
}

std::vector<unsigned char> calibration_body::encode_block(const double* values) {
    std::vector<unsigned char> payload(block_size);
    for (std::size_t i = 0; i < block_values; ++i)
        byte_order::write_double_be(values[i], payload.data() + 8 * i);
    return payload;
}

bool calibration_body::append_block(const unsigned char* data, std::size_t size,
                                    std::vector<double>& out) {
    if (size != block_size) return false;
    for (std::size_t i = 0; i < block_values; ++i)
        out.push_back(byte_order::read_double_be(data + 8 * i));
    return true;
}
