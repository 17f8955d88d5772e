// The batch data block that follows a batch header: a 15-byte lead-in, one fixed-size record
// per profile and the 15-byte terminator "MESSTP,OK,end\r\n".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

class batch_block {
  public:
    static constexpr std::size_t columns = 2048;
    static constexpr std::size_t lead_in_size = 15;
    static constexpr std::size_t terminator_size = 15;
    static constexpr std::size_t plain_record_size = 9232;
    static constexpr std::size_t intensity_record_size = 11280;

    static std::size_t record_size(bool has_intensity);
    static std::size_t expected_length(std::size_t profiles, bool has_intensity);

    // The block when `length` bytes hold exactly `profiles` records and the caller has room
    // for that many profiles. The data must outlive the returned view.
    static std::optional<batch_block> open(const unsigned char* data, std::size_t length,
                                           std::size_t profiles, bool has_intensity,
                                           std::size_t capacity);

    std::size_t profiles() const { return profile_count; }
    bool has_intensity() const { return with_intensity; }
    // The profile's raw peaks (little-endian on the wire), `columns` values.
    void copy_peaks(std::size_t profile, std::uint32_t* out) const;
    // `columns` intensity bytes, or null when the block carries none.
    const unsigned char* intensity(std::size_t profile) const;
    // The profile's information block (info_block_size bytes).
    const unsigned char* info_block(std::size_t profile) const;

  private:
    batch_block(const unsigned char* data, std::size_t profiles, bool has_intensity);
    const unsigned char* record(std::size_t profile) const;

    const unsigned char* bytes;
    std::size_t profile_count;
    bool with_intensity;
};
