// Turns one received batch block into heights, intensities and per-profile lists, running every
// profile through the device's profile processor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "corvane/trq5_records.h"
#include "corvane/trq5_result_codes.h"
#include "sdk/net/batch_header.h"
#include "sdk/algo/profile_processor.h"

// Where a batch read delivers; heights and intensities are appended, the per-profile lists
// are resized to the read's profile count.
struct batch_outputs {
    std::vector<unsigned char>& heights;  // i32 little-endian per point, 0.00001 mm
    std::vector<unsigned char>& intensities;
    std::vector<std::uint32_t>& word0s;
    std::vector<std::uint32_t>& encoders;
    std::vector<std::uint64_t>& timestamps;
};

class batch_block_reader {
  public:
    static constexpr int code_malformed = TRQ5_ERR_MALFORMED;
    static constexpr std::size_t unlimited = std::numeric_limits<std::size_t>::max();

    batch_block_reader(profile_processor& processor, int points_per_profile);

    // Fills the response and the profile info from the header and converts the block that the
    // header announces. A block of another length than its profiles need, or with more
    // profiles than `capacity`, fails with TRQ5_ERR_MALFORMED and writes nothing.
    int read(const batch_header& header, const std::vector<unsigned char>& block,
             std::size_t capacity, const batch_outputs& out, TRQ5_PROFILE_INFO* info,
             TRQ5_BATCH_RESPONSE* response);

    // Whether the last read's warning count exceeded what its profile count allows.
    bool warned() const { return warning; }

    // The warning count that a read of `profiles` profiles may reach without a warning.
    static int warning_threshold(int profiles);

  private:
    profile_processor& processor;
    int points_per_profile;
    bool warning = false;
};
