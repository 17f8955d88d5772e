// One positioned read of the sensor's batch memory into a caller's flat arrays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include "corvane/trq5_records.h"
#include "corvane/trq5_result_codes.h"

class device_ops;

class batch_reader {
  public:
    static constexpr std::size_t unlimited = std::numeric_limits<std::size_t>::max();

    // Request modes.
    static constexpr std::uint8_t from_start = 0;
    static constexpr std::uint8_t from_position = 2;
    static constexpr std::uint8_t where_it_stands = 5;

    // With `accept_position_end` a position at or past the batch's profiles so far still
    // reads (and finds what the sensor has there).
    batch_reader(device_ops& ops, bool accept_position_end);

    // Positions the sensor's read pointer, reads one block and copies heights, intensities
    // (only when the sensor sent them) and one header per profile into the arrays that are
    // not null. A block of more than `capacity` profiles fails with 4099; on any failure the
    // arrays are left untouched.
    int read(const TRQ5_BATCH_REQUEST& request, TRQ5_BATCH_RESPONSE* response,
             TRQ5_PROFILE_INFO* info, TRQ5_PROFILE_HEADER* headers, std::int32_t* heights,
             std::uint8_t* intensities, std::size_t capacity = unlimited);

  private:
    int position(const TRQ5_BATCH_REQUEST& request);

    device_ops& ops;
    bool accept_position_end;
};
