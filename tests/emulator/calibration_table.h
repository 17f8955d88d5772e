// The sensor's per-column polynomials from camera row (pixels) to distance (µm).
#pragma once

#include <optional>
#include <vector>

#include "emulator/wire_bytes.h"

namespace emulator {

class calibration_table {
  public:
    static constexpr int columns = 2048;
    static constexpr int coefficients = 10;  // ninth power first, constant last
    static constexpr int values = columns * coefficients;
    static constexpr int block_values = 32;
    static constexpr int blocks = values / block_values;

    // Every column maps row r to first_distance + r * distance_per_row.
    static calibration_table linear(double first_distance, double distance_per_row);

    // Flat order as stored and sent: coefficient j of column k at j * 2048 + k.
    explicit calibration_table(std::vector<double> flat);

    const std::vector<double>& flat() const { return flat_; }
    double distance(int column, double row) const;
    // The row at which the column's polynomial reaches `distance`, searched in (0, max_row]
    // on the assumption that distance grows with the row; none when it lies outside.
    std::optional<double> row_for_distance(int column, double distance, double max_row) const;

    bytes whole() const;           // 163,840 bytes, big-endian doubles
    bytes block(int index) const;  // 256 bytes, big-endian doubles
    void store_block(int index, const std::uint8_t* payload);

  private:
    std::vector<double> flat_;
};

}  // namespace emulator
