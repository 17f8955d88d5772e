// The sensor's memory of measured batches and its batch read pointer.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>

#include "emulator/wire_bytes.h"

namespace emulator {

constexpr std::uint32_t batch_header_size = 29;

// The 29-byte big-endian header sent ahead of a batch block.
struct batch_header {
    std::uint32_t current_batch_no = 0;
    std::uint16_t current_batch_profiles = 0;
    std::uint32_t oldest_batch_no = 0;
    std::uint16_t oldest_batch_profiles = 0;
    std::uint32_t batch_no = 0;
    std::uint16_t batch_profiles = 0;
    std::uint16_t top_profile_no = 0;
    std::uint16_t profile_count = 0;
    std::uint8_t committed = 0;
    std::uint8_t has_intensity = 0;
    std::uint16_t point_count = 4096;
    std::uint16_t warning_count = 0;

    bytes encode() const;
};

struct batch_plan {
    std::uint32_t number = 0;  // 0: one above the newest batch
    std::uint16_t profiles = 10;
    bool committed = true;  // measurement of the batch finished
    bool has_intensity = false;
    std::uint16_t warning_count = 0;
    // A trigger that replaces the batch while it is read: the block read that follows its first
    // `replaced_after_blocks` blocks finds a batch one number above, of the same plan, in its
    // place, read from profile `replacement_read_from` on. 0: never replaced. Register 294
    // stays as it was.
    std::uint16_t replaced_after_blocks = 0;
    std::uint16_t replacement_read_from = 0;
};

// Answers of a positioning request (command 161 on (profile << 16) | 277).
constexpr std::uint32_t position_accepted = 0;
constexpr std::uint32_t position_at_end = 2;  // the batch holds no profile at that position yet
constexpr std::uint32_t position_refused = 1;

class batch_memory {
  public:
    // Adds a batch and returns its number (by default one above every number given so far);
    // keeps at most `capacity` batches, dropping the oldest.
    std::uint32_t add(const batch_plan& plan);
    bool append(std::uint32_t number, std::uint16_t more);
    bool commit(std::uint32_t number);
    void clear();
    // Back to the first profile of the oldest batch.
    void rewind();
    std::uint32_t position(std::uint32_t number, std::uint16_t profile);
    // Header of the next block of at most `limit` profiles from the read pointer, which moves on
    // past them. At the end of a finished batch the pointer moves to the next newer batch.
    batch_header next_block(std::uint16_t limit);

    std::size_t size() const { return batches_.size(); }
    void set_capacity(std::size_t batches) { capacity_ = std::max<std::size_t>(batches, 1); }
    const batch_plan* find(std::uint32_t number) const;

  private:
    batch_plan* find_mutable(std::uint32_t number);
    void replace_when_due();

    std::deque<batch_plan> batches_;  // oldest first
    std::size_t capacity_ = 64;
    std::uint32_t last_number_ = 0;
    std::uint32_t read_batch_ = 0;  // 0: the oldest batch
    std::uint32_t read_profile_ = 0;
    std::uint32_t counted_batch_ = 0;  // the batch whose blocks read are counted
    std::uint16_t blocks_read_ = 0;
};

}  // namespace emulator
