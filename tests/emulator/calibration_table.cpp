/*
 * Holds a sensor calibration as one flat vector of coefficients, coefficient row j of column k at
 * j*columns+k, and gives a column's distance as a polynomial in the row. linear builds a table
 * whose only nonzero entries are coefficient rows 8 and 9. row_for_distance inverts distance by
 * bisection, while whole, block and store_block move the table, or one fixed-size block of it, to
 * and from big-endian doubles.
 */
#include "emulator/calibration_table.h"

#include <cmath>

namespace emulator {

calibration_table calibration_table::linear(double first_distance, double distance_per_row) {
    std::vector<double> flat(values, 0.0);
    for (int k = 0; k < columns; ++k) {
        flat[8 * columns + k] = distance_per_row;
        flat[9 * columns + k] = first_distance;
    }
    return calibration_table(std::move(flat));
}

calibration_table::calibration_table(std::vector<double> flat) : flat_(std::move(flat)) {
    // A shorter vector is padded with zeros and a longer one cut to values entries, so every later
    // index stays in range.
    flat_.resize(values, 0.0);
}

double calibration_table::distance(int column, double row) const {
    double sum = 0.0;
    for (int j = 0; j < coefficients; ++j)
        sum += flat_[j * columns + column] * std::pow(row, coefficients - 1 - j);
    return sum;
}

std::optional<double> calibration_table::row_for_distance(int column, double target,
                                                          double max_row) const {
    // Bisection assumes distance rises with the row between low and high, and targets outside the
    // two ends give nullopt; 80 halvings shrink the interval by 2^-80, below double precision for
    // any ordinary max_row.
    double low = 1e-9;
    double high = max_row;
    if (target < distance(column, low) || target > distance(column, high)) return std::nullopt;
    for (int step = 0; step < 80; ++step) {
        const double middle = (low + high) / 2;
        (distance(column, middle) < target ? low : high) = middle;
    }
    return (low + high) / 2;
}

bytes calibration_table::whole() const {
    bytes out;
    out.reserve(values * 8);
    for (double value : flat_) put_f64_be(out, value);
    return out;
}

bytes calibration_table::block(int index) const {
    bytes out;
    out.reserve(block_values * 8);
    // Block index picks the contiguous run starting at index*block_values, e.g. index 2 starts at
    // 2*block_values.
    for (int i = 0; i < block_values; ++i) put_f64_be(out, flat_[index * block_values + i]);
    return out;
}

void calibration_table::store_block(int index, const std::uint8_t* payload) {
    for (int i = 0; i < block_values; ++i)
        flat_[index * block_values + i] = get_f64_be(payload + 8 * i);
}

}  // namespace emulator
